#include "JpegOutput.h"

#include <algorithm>

namespace jpegout {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {
constexpr size_t kHeadBytes = 200;

// False for a dpi outside 1..65535.
bool DensityBytes(int dpi, unsigned char (&density)[5]) {
    if (dpi <= 0 || dpi >= 65536) return false;
    density[0] = 1;
    density[1] = density[3] = static_cast<unsigned char>(dpi / 256);
    density[2] = density[4] = static_cast<unsigned char>(dpi % 256);
    return true;
}

// Where the density goes among the first bytes of a file: APP0 + 11 of the first FF E0 pair, found at
// positions 0..193 and only within the bytes given, when it is JFIF; -1 when nowhere.
long long DensityOffset(const unsigned char* head, size_t got) {
    if (got < 2 || head[0] != 0xFF || head[1] != 0xD8) return -1;
    for (size_t p = 0; p <= 193 && p + 1 < got; ++p) {
        if (head[p] != 0xFF || head[p + 1] != 0xE0) continue;
        const bool jfif = p + 7 < got && head[p + 4] == 'J' && head[p + 5] == 'F' && head[p + 6] == 'I' &&
                          head[p + 7] == 'F';
        return jfif ? static_cast<long long>(p + 11) : -1;
    }
    return -1;
}
}  // namespace

bool PatchJfifDensity(std::vector<unsigned char>& bytes, int dpi) {
    unsigned char density[5];
    if (!DensityBytes(dpi, density)) return false;
    const long long at = DensityOffset(bytes.data(), std::min(bytes.size(), kHeadBytes));
    // The five bytes may run past the end of a file shorter than its header says: they are added.
    if (at >= 0) {
        if (bytes.size() < static_cast<size_t>(at) + sizeof density)
            bytes.resize(static_cast<size_t>(at) + sizeof density);
        std::copy(density, density + sizeof density, bytes.begin() + at);
    }
    return true;
}

}  // namespace jpegout
