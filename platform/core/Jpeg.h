#pragma once
// JPEG images on libjpeg-turbo: 24-bit RGB, baseline, with the encoder's default JFIF header.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"

class EJPEG : public EInvalidGraphic {
  public:
    using EInvalidGraphic::EInvalidGraphic;
};

// Pictures whose header declares more pixels than this are refused before any pixel memory is taken.
// The fuzzing build sets a far lower limit of its own.
#ifdef LUMORA_JPEG_MAX_PIXELS
constexpr long long JpegMaxPixels = LUMORA_JPEG_MAX_PIXELS;
#else
constexpr long long JpegMaxPixels = 100000000LL;
#endif
// The widest and highest picture the encoder writes (libjpeg's own limit).
constexpr int JpegMaxSide = 65500;

class TJPEGImage : public TObject {
  public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Reads the whole file and decodes it; damaged, truncated and non-JPEG data throw EJPEG.
    void LoadFromFile(const std::string& FileName);
    void LoadFromBytes(const unsigned char* Data, size_t Size);
    // Encodes the pixels last assigned (or the decoded picture) and writes the file through a temporary
    // file in the same folder, so a failed write never leaves a half-written file.
    void SaveToFile(const std::string& FileName);
    std::vector<unsigned char> SaveToBytes();

    // Takes the pixels of a bitmap for encoding.
    void Assign(const TBitmap* Source);
    // Decodes into a 24-bit bitmap of the picture's size.
    void AssignTo(TBitmap* Dest) const;
    void ToBitmap(TBitmap* Dest) const { AssignTo(Dest); }

    // 0 to 100; 0 is taken as 1 by the encoder.
    int CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(int Value);
    int Width() const { return FPicture.Width(); }
    int Height() const { return FPicture.Height(); }
    bool Empty() const { return FPicture.Empty(); }

  private:
    int FQuality = 90;
    TBitmap FPicture;  // the decoded or assigned pixels
};

// A JPEG file's picture read a few rows at a time, top to bottom, as blue, green, red bytes: the same
// pixels as LoadJpegFile, without the whole picture in memory at once.
class TJpegRowReader {
  public:
    // Reads the file and its header; errors as TJPEGImage::LoadFromFile.
    explicit TJpegRowReader(const std::string& FileName);
    ~TJpegRowReader();
    TJpegRowReader(const TJpegRowReader&) = delete;
    TJpegRowReader& operator=(const TJpegRowReader&) = delete;
    int Width() const;
    int Height() const;
    // Decodes the next Count rows into Rows[0 .. Count - 1], 3 x Width bytes each; throws EJPEG for damage.
    void ReadRows(unsigned char* const* Rows, int Count);

  private:
    struct State;
    std::unique_ptr<State> S;
};

// The JPEG file decoded straight into Dest (24-bit, the picture's size), without an intermediate copy;
// Dest's storage is reused when large enough. Errors as TJPEGImage::LoadFromFile; after one, Dest holds no
// usable picture.
void LoadJpegFile(const std::string& FileName, TBitmap* Dest);
// The bitmap encoded as TJPEGImage encodes it (quality 0 taken as 1), read straight from its rows.
std::vector<unsigned char> EncodeJpeg(const TBitmap& Source, int Quality);
// The same for a picture whose rows come one at a time, top to bottom: Row(y) gives row y (blue, green,
// red), valid until the next call, or null to end the encoding, which then throws EJPEG (as it does for
// anything Row throws: nothing passes through the library).
std::vector<unsigned char> EncodeJpegRows(int Width, int Height, int Quality,
                                          const std::function<const unsigned char*(int)>& Row);
// EncodeJpeg written to a file as TJPEGImage::SaveToFile writes it.
void SaveJpegFile(const TBitmap& Source, int Quality, const std::string& FileName);
