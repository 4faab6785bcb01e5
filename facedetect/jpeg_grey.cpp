// libjpeg reports errors through a callback that must not return; it jumps back with longjmp into the
// small functions below that hold no C++ objects, so no destructor is ever skipped.
#include "jpeg_grey.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "facedetect.h"

namespace facedetect_lib {
namespace {

// A progressive file can loop on tiny scans for ever; beyond this many it counts as damaged.
constexpr int kMaxScans = 1000;

struct Reader {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Reader*>(info->client_data)->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    // The data ending before the end marker (a cut-off file) is damage; other warnings are passed over.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void Silent(j_common_ptr) {}

void OnProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) OnError(info);
}

// Up to the frame header; false when the file is damaged. The reader is destroyed afterwards in any case.
bool StartReading(Reader* reader, const unsigned char* data, std::size_t size) {
    reader->info.err = jpeg_std_error(&reader->errors);
    reader->errors.error_exit = OnError;
    reader->errors.emit_message = OnMessage;
    reader->errors.output_message = Silent;
    reader->info.client_data = reader;  // kept by jpeg_create_decompress
    if (setjmp(reader->jump)) return false;
    jpeg_create_decompress(&reader->info);
    reader->progress.progress_monitor = OnProgress;
    reader->info.progress = &reader->progress;
    jpeg_mem_src(&reader->info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&reader->info, TRUE) == JPEG_HEADER_OK;
}

// Luma of an (Adobe, inverted) CMYK pixel, in OpenCV's fixed-point weights.
unsigned char CmykToGrey(const unsigned char* p) {
    const int k = p[3];
    const int c = k - ((255 - p[0]) * k >> 8);
    const int m = k - ((255 - p[1]) * k >> 8);
    const int y = k - ((255 - p[2]) * k >> 8);
    constexpr int kShift = 14;
    constexpr int kRed = int(0.299 * (1 << kShift) + 0.5);
    constexpr int kGreen = int(0.587 * (1 << kShift) + 0.5);
    constexpr int kBlue = (1 << kShift) - kRed - kGreen;
    return static_cast<unsigned char>((y * kBlue + m * kGreen + c * kRed + (1 << (kShift - 1))) >> kShift);
}

// Every row into out (rows of step bytes, as wide as the picture); false when the file is damaged.
bool ReadRows(Reader* reader, unsigned char* out, std::size_t step) {
    jpeg_decompress_struct& info = reader->info;
    unsigned char* volatile row = nullptr;
    if (setjmp(reader->jump)) {
        std::free(row);
        return false;
    }
    const bool cmyk = info.num_components == 4;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    if (cmyk) {
        row = static_cast<unsigned char*>(std::malloc(std::size_t(info.output_width) * 4));
        if (!row) {
            reader->errors.msg_code = JERR_OUT_OF_MEMORY;
            return false;
        }
    }
    while (info.output_scanline < info.output_height) {
        unsigned char* target = out + std::size_t(info.output_scanline) * step;
        JSAMPROW rows[1] = {cmyk ? row : target};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        if (cmyk)
            for (JDIMENSION x = 0; x < info.output_width; ++x) target[x] = CmykToGrey(row + 4 * x);
    }
    std::free(row);
    row = nullptr;
    if (info.output_scanline < info.output_height) return false;
    jpeg_finish_decompress(&info);
    return true;
}

// Why reading stopped: no memory for the decoder's tables or rows, or a damaged file.
int Failure(const Reader& reader) {
    return reader.errors.msg_code == JERR_OUT_OF_MEMORY ? FACEDETECT_OUT_OF_MEMORY : FACEDETECT_IMAGE_INVALID;
}

struct ReaderGuard {
    Reader* reader;
    ~ReaderGuard() { jpeg_destroy_decompress(&reader->info); }
};

}  // namespace

int DecodeJpegGrey(const unsigned char* data, std::size_t size, std::uint64_t maxPixels, cv::Mat& grey) {
    Reader reader{};  // zeroed: destroying a reader that was never created does nothing
    const bool started = StartReading(&reader, data, size);
    const ReaderGuard guard{&reader};
    // libjpeg itself refuses sides over 65500 pixels.
    if (!started)
        return reader.errors.msg_code == JERR_IMAGE_TOO_BIG ? FACEDETECT_IMAGE_TOO_LARGE : Failure(reader);
    const std::uint64_t width = reader.info.image_width;
    const std::uint64_t height = reader.info.image_height;
    if (width == 0 || height == 0) return FACEDETECT_IMAGE_INVALID;
    if (width * height >= maxPixels) return FACEDETECT_IMAGE_TOO_LARGE;
    cv::Mat decoded(int(height), int(width), CV_8UC1);
    if (!ReadRows(&reader, decoded.data, decoded.step)) return Failure(reader);
    grey = decoded;
    return 0;
}

}  // namespace facedetect_lib
