// libpng reports errors through a callback that must not return; it jumps back with longjmp into the
// function below, which holds no C++ objects, so no destructor is ever skipped.
#include "png_grey.h"

#include <png.h>

#include <cstring>

#include "facedetect.h"

namespace facedetect_lib {
namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
    bool noMemory;
};

// Hands libpng the next count bytes from memory; a request past the end raises a libpng error,
// which goes through OnError and ends the decode as invalid, since its message does not mention
// memory.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut off");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void OnError(png_structp png, png_const_charp message) {
    // libpng's own words for a failed allocation.
    static_cast<Source*>(png_get_error_ptr(png))->noMemory = std::strstr(message, "memory") != nullptr;
    // Never returns: the jump lands at the setjmp in DecodePng with 1, which takes its else
    // branch.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the decode.
void Silent(png_structp, png_const_charp) {}

}  // namespace

int DecodePng(const unsigned char* data, std::size_t size, unsigned char* out, std::size_t step) {
    Source source{data, size, 0, false};
    // source is also the error pointer, so OnError can record an allocation failure in it.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, Silent);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Either structure failing to allocate is reported as out of memory.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return FACEDETECT_OUT_OF_MEMORY;
    }
    // Kept out of the registers that longjmp may restore.
    volatile int status = FACEDETECT_IMAGE_INVALID;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, ReadFromMemory);
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const int colour = png_get_color_type(png, info);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_packing(png);
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        // Error action 1 converts without complaint; blue takes the remainder, 1 − 0.299 − 0.587 =
        // 0.114.
        if (colour & PNG_COLOR_MASK_COLOR) png_set_rgb_to_gray(png, 1, 0.299, 0.587);
        // An interlaced image needs every pass read over all rows; a plain image gives 1 pass.
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // After the transforms each row should hold one byte a pixel; any other row length leaves
        // the status invalid and writes nothing.
        if (png_get_rowbytes(png, info) == width) {
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out + y * step, nullptr);
            png_read_end(png, nullptr);
            status = 0;
        }
    } else if (source.noMemory) {
        status = FACEDETECT_OUT_OF_MEMORY;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return status;
}

}  // namespace facedetect_lib
