// Inputs shared by the designer's tests.
#pragma once

#include <string>

#include "DesignerInputs.h"

// The window's start state: defaults of every input, nothing typed.
designer::DesignerInputs StartInputs();

// The worked example: L-size paper with four slots, decimal mode, rounding.
designer::DesignerInputs WorkedExampleInputs();

// Bytes of a file in the fixture folder.
std::string FixtureBytes(const std::string& name);

// Bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
