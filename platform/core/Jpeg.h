#pragma once
// JPEG images on libjpeg-turbo: 24-bit RGB, baseline, with the encoder's default JFIF header.

#include <string>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"

class EJPEG : public EInvalidGraphic {
  public:
    using EInvalidGraphic::EInvalidGraphic;
};

// Pictures whose header declares more pixels than this are refused before any pixel memory is taken.
constexpr long long JpegMaxPixels = 100000000LL;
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
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

  private:
    int FQuality = 90;
    int FWidth = 0;
    int FHeight = 0;
    std::vector<unsigned char> FRgb;  // rows of R, G, B, unpadded
};
