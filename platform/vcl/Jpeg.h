// The Jpeg unit: TJPEGImage, a graphic holding a JPEG (JFIF) file.
//
// Loading checks what can be checked without decoding (imaging::ReadJpegInfo: the markers up to
// the first scan header, the size limits, an end marker), which gives Width and Height; the
// image itself is decoded (imaging::ReadJpeg) into a bitmap the first time it is drawn or
// converted, and drawn through that bitmap. Data that fails either step raises EInvalidGraphic
// "JPEG image is not valid (reason)"; a failed load, an empty stream included, leaves the image
// as it was. Stored Data: a 4-byte little-endian length N, then N bytes of the file (N = 0:
// empty).
//
// Unit initialisation: InitializeJpegUnit() registers TJPEGImage with TPicture for the "jpeg"
// and "jpg" extensions, so pictures can read stored JPEG data; InitializeClassLibrary() calls it
// (see Classes.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/Graphics.h"

inline constexpr const char* SInvalidJpeg = "JPEG image is not valid";

class TJPEGData;

class TJPEGImage : public TGraphic {
  ZEST_CLASSINFO(TJPEGImage)
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  TGraphicClass GraphicClass() const override { return GraphicClassOf<TJPEGImage>(); }
  // From a TJPEGImage (shares its data), a TBitmap (compressed with CompressionQuality, 4:4:4),
  // or null (empty).
  void Assign(TPersistent* Source) override;
  bool SameImage(const TGraphic& Other) const override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // A JPEG image's size comes from its data; these do nothing.
  void SetWidth(int) override {}
  void SetHeight(int) override {}

  int CompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(int Value);  // clamped to 1..100; default 90

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;  // the file as loaded
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 protected:
  // To a TBitmap: the decoded picture.
  void AssignTo(TPersistent* Dest) override;
  void Draw(TCanvas* ACanvas, const TRect& R) override;

 private:
  void LoadFromBytes(std::vector<std::uint8_t> Bytes);
  TBitmap* Decoded() const;

  std::shared_ptr<TJPEGData> FData;
  int FCompressionQuality = 90;
};

void InitializeJpegUnit();
