// JPEG on libjpeg-turbo. libjpeg reports errors through a callback that must not return; it jumps back
// with longjmp into small functions that hold no C++ objects, so no destructor is ever skipped and the
// process never exits. Everything else is ordinary C++ around them.
#include "Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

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

// What a libjpeg error means: its memory manager found no memory, or anything else (Otherwise).
DecodeStatus ErrorStatus(const ErrorState& Err, DecodeStatus Otherwise) {
    return Err.Pub.msg_code == JERR_OUT_OF_MEMORY ? DecodeNoMemory : Otherwise;
}

// Where the decoded rows go: Prepare sizes the destination and returns its first row and the distance
// between rows, or null when there is no memory. It never throws.
struct DecodeTarget {
    unsigned char* (*Prepare)(void* Context, int Width, int Height, std::ptrdiff_t* Stride);
    void* Context;
};

// Rows decoded at a time.
constexpr int RowBatch = 16;

// Holds no C++ object: the error callback may jump back here at any point. Rows come out as blue,
// green, red, straight into the destination.
DecodeStatus DecodeCore(const unsigned char* Data, unsigned long Size, const DecodeTarget* Target,
                        char* Message) {
    jpeg_decompress_struct info;
    ErrorState err;
    jpeg_progress_mgr progress;
    unsigned char* volatile row = nullptr;
    volatile DecodeStatus failure = DecodeFailed;
    info.err = &err.Pub;
    InitErrors(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&info);
        std::free(row);
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", err.Message);
        return ErrorStatus(err, failure);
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
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const size_t w = info.output_width, h = info.output_height;
    std::ptrdiff_t stride = 0;
    unsigned char* const base =
        Target->Prepare(Target->Context, static_cast<int>(w), static_cast<int>(h), &stride);
    if (cmyk) row = static_cast<unsigned char*>(std::malloc(w * 4));
    if (!base || (cmyk && !row)) {
        std::snprintf(err.Message, sizeof err.Message, "Out of memory decoding JPEG image");
        failure = DecodeNoMemory;
        std::longjmp(err.Jump, 1);
    }
    while (info.output_scanline < h) {
        const size_t y = info.output_scanline;
        if (!cmyk) {
            JSAMPROW rows[RowBatch];
            const size_t count = std::min<size_t>(RowBatch, h - y);
            for (size_t k = 0; k < count; ++k) rows[k] = base + static_cast<std::ptrdiff_t>(y + k) * stride;
            if (jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count)) == 0) break;
            continue;
        }
        JSAMPROW rows[1] = {const_cast<unsigned char*>(row)};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        // Adobe writes CMYK inverted, which is what libjpeg hands out for such files.
        const unsigned char* px = row;
        unsigned char* dst = base + static_cast<std::ptrdiff_t>(y) * stride;
        for (size_t x = 0; x < w; ++x) {
            const unsigned k = px[4 * x + 3];
            for (size_t c = 0; c < 3; ++c)
                dst[3 * x + 2 - c] = static_cast<unsigned char>(px[4 * x + c] * k / 255);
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
    return DecodeOk;
}

// Where the rows to encode come from: Row returns row Y (blue, green, red), valid until the next call, or
// null when it cannot give it. It never throws.
struct EncodeSource {
    const unsigned char* (*Row)(void* Context, int Y);
    void* Context;
};

// The encoder's output in one malloc'd buffer that doubles when full. Unlike the library's memory
// destination, which frees and replaces the buffer it was given as it grows, this one always knows which
// buffer is current, so an encoding that fails half-way frees exactly that one.
struct GrowingDestination {
    jpeg_destination_mgr Pub;
    unsigned char* Buffer;
    size_t Capacity;
};

void StartDestination(j_compress_ptr) {}
void EndDestination(j_compress_ptr) {}

boolean GrowDestination(j_compress_ptr Info) {
    auto* d = reinterpret_cast<GrowingDestination*>(Info->dest);
    const size_t capacity = d->Capacity * 2;
    auto* grown = static_cast<unsigned char*>(std::realloc(d->Buffer, capacity));
    if (grown == nullptr) ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
    d->Pub.next_output_byte = grown + d->Capacity;
    d->Pub.free_in_buffer = capacity - d->Capacity;
    d->Buffer = grown;
    d->Capacity = capacity;
    return TRUE;
}

// Holds no C++ object either. The output buffer belongs to the caller (free) on success.
bool EncodeCore(const EncodeSource* Source, int Width, int Height, int Quality, unsigned char** Out,
                unsigned long* OutSize, char* Message) {
    jpeg_compress_struct info;
    ErrorState err;
    info.err = &err.Pub;
    InitErrors(err);
    *Out = nullptr;
    *OutSize = 0;
    GrowingDestination dest{};
    dest.Pub.init_destination = StartDestination;
    dest.Pub.empty_output_buffer = GrowDestination;
    dest.Pub.term_destination = EndDestination;
    dest.Capacity = 65536;
    dest.Buffer = static_cast<unsigned char*>(std::malloc(dest.Capacity));
    if (dest.Buffer == nullptr) {
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", "Insufficient memory");
        return false;
    }
    dest.Pub.next_output_byte = dest.Buffer;
    dest.Pub.free_in_buffer = dest.Capacity;
    // Read after a jump only through this: the buffer may have moved in between.
    volatile GrowingDestination* const current = &dest;
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(current->Buffer);
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", err.Message);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest.Pub;
    info.image_width = static_cast<JDIMENSION>(Width);
    info.image_height = static_cast<JDIMENSION>(Height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);  // baseline, with the JFIF APP0 segment
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const unsigned char* row = Source->Row(Source->Context, static_cast<int>(info.next_scanline));
        if (!row) {
            std::snprintf(err.Message, sizeof err.Message, "No picture row to encode");
            std::longjmp(err.Jump, 1);
        }
        JSAMPROW rows[1] = {const_cast<unsigned char*>(row)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    *Out = dest.Buffer;
    *OutSize = static_cast<unsigned long>(dest.Capacity - dest.Pub.free_in_buffer);
    return true;
}

// Nothing may be thrown through the library's frames: a failure of the row source ends the encoding.
const unsigned char* CallRow(void* Context, int Y) {
    try {
        return (*static_cast<const std::function<const unsigned char*(int)>*>(Context))(Y);
    } catch (...) {
        return nullptr;
    }
}

// A decoder that stays open between calls: every entry into libjpeg sets the jump target again.
struct RowReaderState {
    jpeg_decompress_struct Info;
    ErrorState Err;
    jpeg_progress_mgr Progress;
    bool Created = false;
    bool Cmyk = false;
    unsigned char* CmykRow = nullptr;
};

// Holds no C++ object, like DecodeCore.
DecodeStatus StartRows(RowReaderState* S, const unsigned char* Data, unsigned long Size, char* Message) {
    jpeg_decompress_struct* info = &S->Info;
    volatile DecodeStatus failure = DecodeFailed;
    info->err = &S->Err.Pub;
    InitErrors(S->Err);
    if (setjmp(S->Err.Jump)) {
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", S->Err.Message);
        return ErrorStatus(S->Err, failure);
    }
    jpeg_create_decompress(info);
    S->Created = true;
    S->Progress.progress_monitor = OnProgress;
    info->progress = &S->Progress;
    jpeg_mem_src(info, const_cast<unsigned char*>(Data), Size);
    jpeg_read_header(info, TRUE);
    if (static_cast<long long>(info->image_width) * info->image_height > JpegMaxPixels) {
        std::snprintf(S->Err.Message, sizeof S->Err.Message, "JPEG image too large (%ux%u)",
                      info->image_width, info->image_height);
        failure = DecodeTooLarge;
        std::longjmp(S->Err.Jump, 1);
    }
    S->Cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = S->Cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(info);
    if (S->Cmyk) {
        S->CmykRow = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(info->output_width) * 4));
        if (!S->CmykRow) {
            std::snprintf(S->Err.Message, sizeof S->Err.Message, "Out of memory decoding JPEG image");
            failure = DecodeNoMemory;
            std::longjmp(S->Err.Jump, 1);
        }
    }
    return DecodeOk;
}

DecodeStatus ReadRowsCore(RowReaderState* S, unsigned char* const* Rows, int Count, char* Message) {
    jpeg_decompress_struct* info = &S->Info;
    if (setjmp(S->Err.Jump)) {
        std::snprintf(Message, JMSG_LENGTH_MAX, "%s", S->Err.Message);
        return ErrorStatus(S->Err, DecodeFailed);
    }
    const size_t w = info->output_width;
    for (int k = 0; k < Count; ++k) {
        if (info->output_scanline >= info->output_height) {
            std::snprintf(S->Err.Message, sizeof S->Err.Message, "Read past the end of the JPEG image");
            std::longjmp(S->Err.Jump, 1);
        }
        JSAMPROW row[1] = {S->Cmyk ? S->CmykRow : Rows[k]};
        if (jpeg_read_scanlines(info, row, 1) != 1) {
            std::snprintf(S->Err.Message, sizeof S->Err.Message, "Premature end of JPEG file");
            std::longjmp(S->Err.Jump, 1);
        }
        if (S->Cmyk) {
            const unsigned char* px = S->CmykRow;
            for (size_t x = 0; x < w; ++x) {
                const unsigned k4 = px[4 * x + 3];
                for (size_t c = 0; c < 3; ++c)
                    Rows[k][3 * x + 2 - c] = static_cast<unsigned char>(px[4 * x + c] * k4 / 255);
            }
        }
    }
    // The end of the picture is read as the whole-picture decoder reads it, with its checks.
    if (info->output_scanline >= info->output_height) jpeg_finish_decompress(info);
    return DecodeOk;
}

unsigned char* PrepareBitmap(void* Context, int Width, int Height, std::ptrdiff_t* Stride) {
    auto* bitmap = static_cast<TBitmap*>(Context);
    try {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSizeForOverwrite(Width, Height);
    } catch (...) {
        return nullptr;
    }
    *Stride = bitmap->RowBytes();
    // A picture without pixels is refused by the decoder before this; keep a valid pointer anyway.
    return bitmap->Bits();
}

void DecodeInto(const unsigned char* Data, size_t Size, TBitmap* Dest) {
    static const unsigned char none = 0;
    char message[JMSG_LENGTH_MAX] = "";
    const DecodeTarget target{PrepareBitmap, Dest};
    const DecodeStatus status =
        DecodeCore(Size ? Data : &none, static_cast<unsigned long>(Size), &target, message);
    if (status == DecodeNoMemory) throw EOutOfMemory(message);
    if (status != DecodeOk) throw EJPEG(std::string("JPEG error: ") + message);
}

std::string ReadJpegFile(const std::string& FileName) {
    try {
        return ReadFileBytes(FileName);
    } catch (const EOutOfMemory&) {  // no fault of the file
        throw;
    } catch (const Exception& e) {
        throw EJPEG(e.Message());
    }
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetCompressionQuality(int Value) { FQuality = Value < 0 ? 0 : (Value > 100 ? 100 : Value); }

void TJPEGImage::LoadFromFile(const std::string& FileName) {
    const std::string bytes = ReadJpegFile(FileName);
    LoadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void TJPEGImage::LoadFromBytes(const unsigned char* Data, size_t Size) {
    TBitmap decoded;
    DecodeInto(Data, Size, &decoded);
    FPicture.SwapPixels(decoded);
}

void TJPEGImage::Assign(const TBitmap* Source) {
    if (!Source || Source->Empty()) {
        FPicture.SetSize(0, 0);
        return;
    }
    FPicture.Assign(Source);
}

void TJPEGImage::AssignTo(TBitmap* Dest) const {
    if (!Dest) return;
    Dest->SetPixelFormat(pf24bit);
    Dest->SetSizeForOverwrite(FPicture.Width(), FPicture.Height());
    const size_t rowBytes = static_cast<size_t>(FPicture.Width()) * 3;
    for (int y = 0; y < FPicture.Height(); ++y)
        std::memcpy(Dest->ScanLine(y), FPicture.ScanLine(y), rowBytes);
    Dest->Canvas()->Changed();
}

std::vector<unsigned char> TJPEGImage::SaveToBytes() { return EncodeJpeg(FPicture, FQuality); }

void TJPEGImage::SaveToFile(const std::string& FileName) { SaveJpegFile(FPicture, FQuality, FileName); }

struct TJpegRowReader::State {
    std::string Bytes;
    RowReaderState Decoder;
    ~State() {
        if (Decoder.Created) jpeg_destroy_decompress(&Decoder.Info);
        std::free(Decoder.CmykRow);
    }
};

TJpegRowReader::TJpegRowReader(const std::string& FileName) : S(new State) {
    static const unsigned char none = 0;
    S->Bytes = ReadJpegFile(FileName);
    char message[JMSG_LENGTH_MAX] = "";
    const unsigned char* data =
        S->Bytes.empty() ? &none : reinterpret_cast<const unsigned char*>(S->Bytes.data());
    const DecodeStatus status =
        StartRows(&S->Decoder, data, static_cast<unsigned long>(S->Bytes.size()), message);
    if (status == DecodeNoMemory) throw EOutOfMemory(message);
    if (status != DecodeOk) throw EJPEG(std::string("JPEG error: ") + message);
}

TJpegRowReader::~TJpegRowReader() = default;

int TJpegRowReader::Width() const { return static_cast<int>(S->Decoder.Info.output_width); }

int TJpegRowReader::Height() const { return static_cast<int>(S->Decoder.Info.output_height); }

void TJpegRowReader::ReadRows(unsigned char* const* Rows, int Count) {
    char message[JMSG_LENGTH_MAX] = "";
    if (ReadRowsCore(&S->Decoder, Rows, Count, message) != DecodeOk)
        throw EJPEG(std::string("JPEG error: ") + message);
}

void LoadJpegFile(const std::string& FileName, TBitmap* Dest) {
    const std::string bytes = ReadJpegFile(FileName);
    DecodeInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), Dest);
    Dest->Canvas()->Changed();
}

std::vector<unsigned char> EncodeJpeg(const TBitmap& Source, int Quality) {
    if (Source.Empty()) throw EJPEG("JPEG error: no picture to encode");
    return EncodeJpegRows(Source.Width(), Source.Height(), Quality,
                          [&Source](int Y) { return Source.ScanLine(Y); });
}

std::vector<unsigned char> EncodeJpegRows(int Width, int Height, int Quality,
                                          const std::function<const unsigned char*(int)>& Row) {
    if (Width <= 0 || Height <= 0) throw EJPEG("JPEG error: no picture to encode");
    unsigned char* out = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = "";
    // Quality 0 is not a quality the encoder knows; it is taken as the lowest one.
    Quality = Quality < 0 ? 0 : (Quality > 100 ? 100 : Quality);
    const EncodeSource source{CallRow, const_cast<std::function<const unsigned char*(int)>*>(&Row)};
    if (!EncodeCore(&source, Width, Height, Quality < 1 ? 1 : Quality, &out, &size, message))
        throw EJPEG(std::string("JPEG error: ") + message);
    std::vector<unsigned char> bytes;
    try {
        bytes.assign(out, out + size);
    } catch (...) {
        std::free(out);
        throw EOutOfMemory("Out of memory encoding JPEG image");
    }
    std::free(out);
    return bytes;
}

void SaveJpegFile(const TBitmap& Source, int Quality, const std::string& FileName) {
    const std::vector<unsigned char> bytes = EncodeJpeg(Source, Quality);
    WriteFileAtomic(FileName, bytes.data(), bytes.size());
}
