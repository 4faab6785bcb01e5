// The window style "Aqua Graphite", carried by the program itself.
#pragma once

namespace designer {

constexpr const char* kAquaGraphiteName = "Aqua Graphite";

// A style sheet of a dark graphite look with aqua accents.
const char* AquaGraphiteStyleSheet();

}  // namespace designer
