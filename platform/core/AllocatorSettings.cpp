#include "AllocatorSettings.h"

#include <malloc.h>

void UseProgramAllocatorSettings() {
    // Picture-sized blocks are mapped on their own and go back to the system when freed. With the
    // allocator's moving threshold, blocks of pictures freed by the threads that prepare photos stay in
    // those threads' heaps, and the process keeps several photos' worth of memory it no longer uses.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Every thread that allocates may otherwise get a heap of its own, each reserving 64 MB of address
    // space: with the toolkit's threads and the helpers that is several hundred megabytes a limited
    // address space lacks. The helpers allocate little besides pictures, which are mapped on their own.
    mallopt(M_ARENA_MAX, 2);
}
