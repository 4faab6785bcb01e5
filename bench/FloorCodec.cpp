/*
 * Decodes JPEG bytes into packed blue, green, red rows with libjpeg-turbo, and encodes a centred
 * crop of such rows at quality 90 into memory. Decode's pixels, width and height are the inputs
 * EncodeSheet reads. EncodeSheet discards the encoded bytes and returns only their count.
 */
#include "FloorCodec.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace floor_codec {

std::vector<unsigned char> Decode(const std::string& bytes, int& width, int& height) {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Set after the header is read and before decompression starts, so each pixel comes out as
    // three bytes in blue, green, red order.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        // Rows are packed with no padding; with width 3000, scanline 2 starts at byte 18000.
        JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

size_t EncodeSheet(const std::vector<unsigned char>& pixels, int width, int height, int sheetWidth,
                   int sheetHeight) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(sheetWidth);
    info.image_height = static_cast<JDIMENSION>(sheetHeight);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // With width 3000 and sheetWidth 1051, left is 974 after integer division.
    const size_t left = static_cast<size_t>((width - sheetWidth) / 2);
    const size_t top = static_cast<size_t>((height - sheetHeight) / 2);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) +
                       ((top + info.next_scanline) * static_cast<size_t>(width) + left) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library allocated this buffer; only its size is kept.
    std::free(out);
    return size;
}

}  // namespace floor_codec
