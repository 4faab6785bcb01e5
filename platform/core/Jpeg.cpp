// JPEG on libjpeg-turbo. libjpeg reports errors through a callback that must not return; it jumps back
// with longjmp into small functions that hold no C++ objects, so no destructor is ever skipped and the
// process never exits. Everything else is ordinary C++ around them.
#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

static_assert(JpegMaxSide == JPEG_MAX_DIMENSION, "the encoder's own limit");

namespace {

// Scans of a progressive file beyond this are taken as damage (a file can loop on tiny scans forever).
constexpr int MaxScans = 1000;

struct ErrorState {
    jpeg_error_mgr Pub;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr Info) {
    auto* err = reinterpret_cast<ErrorState*>(Info->err);
    (*Info->err->format_message)(Info, err->Message);
    std::longjmp(err->Jump, 1);
}

void OnMessage(j_common_ptr Info, int Level) {
    if (Level >= 0) return;
    // Warnings that mean the picture data is missing or broken are errors here.
    const int code = Info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) OnError(Info);
}

void Silent(j_common_ptr) {}

void OnProgress(j_common_ptr Info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(Info);
    if (Info->is_decompressor && d->input_scan_number > MaxScans) {
        auto* err = reinterpret_cast<ErrorState*>(Info->err);
        std::snprintf(err->Message, sizeof err->Message, "Too many scans in JPEG file");
        std::longjmp(err->Jump, 1);
    }
}

void InitErrors(ErrorState& Err) {
    jpeg_std_error(&Err.Pub);
    Err.Pub.error_exit = OnError;
    Err.Pub.emit_message = OnMessage;
    Err.Pub.output_message = Silent;
    Err.Message[0] = '\0';
}

enum DecodeStatus { DecodeOk, DecodeFailed, DecodeTooLarge, DecodeNoMemory };

struct Decoded {
    unsigned char* Rgb;  // malloc'd, rows of R, G, B
    int Width;
    int Height;
};

// Holds no C++ object: the error callback may jump back here at any point.
DecodeStatus DecodeCore(const unsigned char* Data, unsigned long Size, Decoded* Out, char* Message) {
    jpeg_decompress_struct info;
    ErrorState err;
    jpeg_progress_mgr progress;
    unsigned char* volatile rgb = nullptr;
    unsigned char* volatile row = nullptr;
    volatile DecodeStatus failure = DecodeFailed;
    info.err = &err.Pub;
    InitErrors(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&info);
        std::free(rgb);
        std::free(row);
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", err.Message);
        return failure;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = OnProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, const_cast<unsigned char*>(Data), Size);
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > JpegMaxPixels) {
        std::snprintf(err.Message, sizeof err.Message, "JPEG image too large (%ux%u)", info.image_width,
                      info.image_height);
        failure = DecodeTooLarge;
        std::longjmp(err.Jump, 1);
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t w = info.output_width, h = info.output_height;
    const size_t comps = static_cast<size_t>(info.output_components);
    row = static_cast<unsigned char*>(std::malloc(w * comps));
    rgb = static_cast<unsigned char*>(std::malloc(w * h * 3 + 1));
    if (!rgb || !row) {
        std::snprintf(err.Message, sizeof err.Message, "Out of memory decoding JPEG image");
        failure = DecodeNoMemory;
        std::longjmp(err.Jump, 1);
    }
    while (info.output_scanline < h) {
        const size_t y = info.output_scanline;
        JSAMPROW rows[1] = {const_cast<unsigned char*>(row)};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        unsigned char* dst = rgb + y * w * 3;
        if (!cmyk) {
            std::memcpy(dst, const_cast<unsigned char*>(row), w * 3);
        } else {
            // Adobe writes CMYK inverted, which is what libjpeg hands out for such files.
            const unsigned char* px = row;
            for (size_t x = 0; x < w; ++x) {
                const unsigned k = px[4 * x + 3];
                for (size_t c = 0; c < 3; ++c)
                    dst[3 * x + c] = static_cast<unsigned char>(px[4 * x + c] * k / 255);
            }
        }
    }
    std::free(row);
    row = nullptr;
    if (info.output_scanline < h) {
        std::snprintf(err.Message, sizeof err.Message, "Premature end of JPEG file");
        std::longjmp(err.Jump, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    Out->Rgb = rgb;
    Out->Width = static_cast<int>(w);
    Out->Height = static_cast<int>(h);
    return DecodeOk;
}

// Holds no C++ object either. The output buffer belongs to the caller (free) on success.
bool EncodeCore(const unsigned char* Rgb, int Width, int Height, int Quality, unsigned char** Out,
                unsigned long* OutSize, char* Message) {
    jpeg_compress_struct info;
    ErrorState err;
    info.err = &err.Pub;
    InitErrors(err);
    *Out = nullptr;
    *OutSize = 0;
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(*Out);
        *Out = nullptr;
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", err.Message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, Out, OutSize);
    info.image_width = static_cast<JDIMENSION>(Width);
    info.image_height = static_cast<JDIMENSION>(Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);  // baseline, with the JFIF APP0 segment
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<unsigned char*>(Rgb) +
                            static_cast<size_t>(info.next_scanline) * Width * 3};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetCompressionQuality(int Value) { FQuality = Value < 0 ? 0 : (Value > 100 ? 100 : Value); }

void TJPEGImage::LoadFromFile(const std::string& FileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(FileName);
    } catch (const Exception& e) {
        throw EJPEG(e.Message());
    }
    LoadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void TJPEGImage::LoadFromBytes(const unsigned char* Data, size_t Size) {
    static const unsigned char none = 0;
    Decoded out{nullptr, 0, 0};
    char message[JMSG_LENGTH_MAX] = "";
    const DecodeStatus status =
        DecodeCore(Size ? Data : &none, static_cast<unsigned long>(Size), &out, message);
    if (status == DecodeNoMemory) throw EOutOfMemory(message);
    if (status != DecodeOk) throw EJPEG(std::string("JPEG error: ") + message);
    try {
        FRgb.assign(out.Rgb, out.Rgb + static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height) * 3);
    } catch (...) {
        std::free(out.Rgb);
        throw EOutOfMemory("Out of memory decoding JPEG image");
    }
    std::free(out.Rgb);
    FWidth = out.Width;
    FHeight = out.Height;
}

void TJPEGImage::Assign(const TBitmap* Source) {
    if (!Source || Source->Empty()) {
        FRgb.clear();
        FWidth = FHeight = 0;
        return;
    }
    const int w = Source->Width(), h = Source->Height();
    FRgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = Source->ScanLine(y);
        unsigned char* d = &FRgb[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
        for (int x = 0; x < w; ++x, s += 3, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
    }
    FWidth = w;
    FHeight = h;
}

void TJPEGImage::AssignTo(TBitmap* Dest) const {
    if (!Dest) return;
    Dest->SetPixelFormat(pf24bit);
    Dest->SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y) {
        const unsigned char* s = &FRgb[static_cast<size_t>(y) * static_cast<size_t>(FWidth) * 3];
        unsigned char* d = Dest->ScanLine(y);
        for (int x = 0; x < FWidth; ++x, s += 3, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
    }
    Dest->Canvas()->Changed();
}

std::vector<unsigned char> TJPEGImage::SaveToBytes() {
    if (Empty()) throw EJPEG("JPEG error: no picture to encode");
    unsigned char* out = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = "";
    // Quality 0 is not a quality the encoder knows; it is taken as the lowest one.
    if (!EncodeCore(FRgb.data(), FWidth, FHeight, FQuality < 1 ? 1 : FQuality, &out, &size, message))
        throw EJPEG(std::string("JPEG error: ") + message);
    std::vector<unsigned char> bytes(out, out + size);
    std::free(out);
    return bytes;
}

void TJPEGImage::SaveToFile(const std::string& FileName) {
    const std::vector<unsigned char> bytes = SaveToBytes();
    WriteFileAtomic(FileName, bytes.data(), bytes.size());
}
