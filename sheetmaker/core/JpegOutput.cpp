#include "JpegOutput.h"

#include <cstdio>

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
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return true;
    unsigned char head[200];
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // Only the first FF E0 pair counts, found at positions 0..193, and only within the bytes read.
        for (size_t p = 0; p <= 193 && p + 1 < got; ++p) {
            if (head[p] != 0xFF || head[p + 1] != 0xE0) continue;
            if (p + 7 < got && head[p + 4] == 'J' && head[p + 5] == 'F' && head[p + 6] == 'I' &&
                head[p + 7] == 'F') {
                if (std::fseek(file, static_cast<long>(p + 11), SEEK_SET) == 0)
                    std::fwrite(density, 1, sizeof density, file);
            }
            break;
        }
    }
    std::fclose(file);
    return true;
}

}  // namespace jpegout
