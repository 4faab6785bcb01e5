#pragma once
// The settings of the C library's allocator that the programs run with. Each program makes them first
// thing in its main, before any thread starts, so that every heap follows them; a test that depends on
// them makes them itself.

void UseProgramAllocatorSettings();
