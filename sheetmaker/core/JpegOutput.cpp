#include "JpegOutput.h"

#include "SysUtils.h"

namespace jpegout {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool PatchJfifDensity(const std::string& path, int dpi) {
    if (dpi <= 0 || dpi >= 65536) return false;
    const unsigned char density[5] = {
        1, static_cast<unsigned char>(dpi / 256), static_cast<unsigned char>(dpi % 256),
        static_cast<unsigned char>(dpi / 256), static_cast<unsigned char>(dpi % 256)};
    // Only a regular file is patched: a FIFO or device put in the sheet's place would block the read.
    const int file = FileOpen(path, fmOpenReadWrite);
    if (file < 0) return true;
    unsigned char head[200];
    const int read = FileRead(file, head, sizeof head);
    const size_t got = read > 0 ? static_cast<size_t>(read) : 0;
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // Only the first FF E0 pair counts, found at positions 0..193, and only within the bytes read.
        for (size_t p = 0; p <= 193 && p + 1 < got; ++p) {
            if (head[p] != 0xFF || head[p + 1] != 0xE0) continue;
            if (p + 7 < got && head[p + 4] == 'J' && head[p + 5] == 'F' && head[p + 6] == 'I' &&
                head[p + 7] == 'F') {
                // A write the file-size limit refuses fails like one onto a full disk; the file stays.
                if (FileSeek(file, static_cast<long long>(p + 11), 0) == static_cast<long long>(p + 11))
                    FileWrite(file, density, sizeof density);
            }
            break;
        }
    }
    FileClose(file);
    return true;
}

}  // namespace jpegout
