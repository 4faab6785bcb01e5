#pragma once
// How much the main program reads of the files a layout names, and which failures it reports.
// The layout file itself is read up to the profile-file limit of the platform (IniFileMaxBytes).

#include <exception>
#include <string>

namespace reading {

// A name list is read again for every composed photo; 4 MB hold some 40,000 lines of a name and a caption.
constexpr long long kMaxNameListBytes = 4LL << 20;
// Above the largest picture the decoders take (100,000,000 pixels; 400 MB as a 32-bit BMP), so no usable
// background is refused; an endless or absurd file is refused before it is read.
constexpr long long kMaxBackgroundBytes = 512LL << 20;

// True for a file refused before its content was looked at: too large, no regular file (a FIFO or a
// device), or no memory left to hold it. Other failures (a file that cannot be opened or decoded) pass
// silently where the program's rules say so.
bool IsRefusal(const std::exception& Error);

}  // namespace reading
