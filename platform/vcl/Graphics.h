// The Graphics unit of the class library: colours, fonts, brushes, pens, canvases, and the
// graphics a picture can hold (bitmaps, icons; JPEG images come from the Jpeg unit).
//
// Unit initialisation: InitializeGraphicsUnit() registers the colour and character-set
// identifiers ("clBtnFace", "RUSSIAN_CHARSET") with the class registry; InitializeClassLibrary()
// calls it (see Classes.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/System.h"
#include "win32/Win32.h"

// ---------------------------------------------------------------------------------------------
// Geometry

struct TPoint {
  int X = 0;
  int Y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int AX, int AY) : X(AX), Y(AY) {}
  constexpr TPoint(const POINT& P) : X(P.x), Y(P.y) {}  // NOLINT: converts like the original
  constexpr operator POINT() const { return {X, Y}; }   // NOLINT
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(int ALeft, int ATop, int ARight, int ABottom)
      : Left(ALeft), Top(ATop), Right(ARight), Bottom(ABottom) {}
  constexpr TRect(const RECT& R)
      : Left(R.left), Top(R.top), Right(R.right), Bottom(R.bottom) {}     // NOLINT
  constexpr operator RECT() const { return {Left, Top, Right, Bottom}; }  // NOLINT

  // Right - Left and Bottom - Top, saturated to the int range instead of overflowing.
  int Width() const;
  int Height() const;
  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int Left, int Top, int Right, int Bottom) {
  return {Left, Top, Right, Bottom};
}
constexpr TPoint Point(int X, int Y) {
  return {X, Y};
}
// A rectangle of the given size at (Left, Top); the far edges saturate at the int range.
TRect Bounds(int Left, int Top, int Width, int Height);

// ---------------------------------------------------------------------------------------------
// Colours

// 0x00BBGGRR, or a system colour: the high bit set and COLOR_xxx in the low byte.
using TColor = std::int32_t;

namespace vcl_detail {
constexpr TColor SysColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}
}  // namespace vcl_detail

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clLtGray = 0xC0C0C0,
                 clDkGray = 0x808080, clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0,
                 clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0,
                 clNone = 0x1FFFFFFF, clDefault = 0x20000000;

constexpr TColor clScrollBar = vcl_detail::SysColor(COLOR_SCROLLBAR),
                 clBackground = vcl_detail::SysColor(COLOR_BACKGROUND),
                 clActiveCaption = vcl_detail::SysColor(COLOR_ACTIVECAPTION),
                 clInactiveCaption = vcl_detail::SysColor(COLOR_INACTIVECAPTION),
                 clMenu = vcl_detail::SysColor(COLOR_MENU),
                 clWindow = vcl_detail::SysColor(COLOR_WINDOW),
                 clWindowFrame = vcl_detail::SysColor(COLOR_WINDOWFRAME),
                 clMenuText = vcl_detail::SysColor(COLOR_MENUTEXT),
                 clWindowText = vcl_detail::SysColor(COLOR_WINDOWTEXT),
                 clCaptionText = vcl_detail::SysColor(COLOR_CAPTIONTEXT),
                 clActiveBorder = vcl_detail::SysColor(COLOR_ACTIVEBORDER),
                 clInactiveBorder = vcl_detail::SysColor(COLOR_INACTIVEBORDER),
                 clAppWorkSpace = vcl_detail::SysColor(COLOR_APPWORKSPACE),
                 clHighlight = vcl_detail::SysColor(COLOR_HIGHLIGHT),
                 clHighlightText = vcl_detail::SysColor(COLOR_HIGHLIGHTTEXT),
                 clBtnFace = vcl_detail::SysColor(COLOR_BTNFACE),
                 clBtnShadow = vcl_detail::SysColor(COLOR_BTNSHADOW),
                 clGrayText = vcl_detail::SysColor(COLOR_GRAYTEXT),
                 clBtnText = vcl_detail::SysColor(COLOR_BTNTEXT),
                 clInactiveCaptionText = vcl_detail::SysColor(COLOR_INACTIVECAPTIONTEXT),
                 clBtnHighlight = vcl_detail::SysColor(COLOR_BTNHIGHLIGHT),
                 cl3DDkShadow = vcl_detail::SysColor(COLOR_3DDKSHADOW),
                 cl3DLight = vcl_detail::SysColor(COLOR_3DLIGHT),
                 clInfoText = vcl_detail::SysColor(COLOR_INFOTEXT),
                 clInfoBk = vcl_detail::SysColor(COLOR_INFOBK),
                 clHotLight = vcl_detail::SysColor(COLOR_HOTLIGHT),
                 clGradientActiveCaption = vcl_detail::SysColor(COLOR_GRADIENTACTIVECAPTION),
                 clGradientInactiveCaption = vcl_detail::SysColor(COLOR_GRADIENTINACTIVECAPTION),
                 clMenuHighlight = vcl_detail::SysColor(COLOR_MENUHILIGHT),
                 clMenuBar = vcl_detail::SysColor(COLOR_MENUBAR);

// System colours (high bit set; the 0x80000000 base and the 0xFF000000 one alike) become
// GetSysColor of their low byte; every other value is returned unchanged. Only the low 24 bits of
// the result reach GDI.
TColor ColorToRGB(TColor Color);
// Named colours only ("clBtnFace"); false for any other value or name. Names ignore case.
bool ColorToIdent(TColor Color, AnsiString& Ident);
bool IdentToColor(const AnsiString& Ident, TColor& Color);
// A name, or "$" and eight hex digits.
AnsiString ColorToString(TColor Color);
// A name, or a number ("$00FFEEDD", "16777215", "-2147483633"); EConvertError otherwise.
TColor StringToColor(const AnsiString& S);

// ---------------------------------------------------------------------------------------------
// Fonts, brushes, pens

using TFontCharset = std::uint8_t;
bool CharsetToIdent(int Charset, AnsiString& Ident);
bool IdentToCharset(const AnsiString& Ident, int& Charset);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Registers the identifier kinds "TColor" and "TFontCharset" (idempotent).
void InitializeGraphicsUnit();

// The base of TFont, TBrush and TPen: a GDI object made on first use and remade after a change.
class TGraphicsObject : public TPersistent {
  ZEST_CLASSINFO(TGraphicsObject)
 public:
  ~TGraphicsObject() override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  bool HandleAllocated() const { return FHandle != nullptr; }

 protected:
  TGraphicsObject() = default;
  virtual void Changed();
  HGDIOBJ GetHandle();
  virtual HGDIOBJ CreateHandleObject() const = 0;
  // A change the GDI object depends on: the listeners (a canvas) let go of the old object, which
  // is then deleted; the next GetHandle makes a new one.
  void HandleChanged();

 private:
  void ReleaseObject(HGDIOBJ Object);

  HGDIOBJ FHandle = nullptr;
  // Objects someone else still had selected when they were to be deleted; retried later.
  std::vector<HGDIOBJ> FRetired;
  TNotifyEvent FOnChange;
};

// The screen's density in pixels per inch, as GetDeviceCaps(LOGPIXELSY) reports it for the
// current desktop; 96 without one.
int ScreenPixelsPerInch();

// Defaults: Name "MS Sans Serif" (the dialog font, mapped to a face that measures 13 pixels of
// text at -11), Height of 8 points at the screen's density (-11 at 96 DPI), Color clWindowText,
// Charset DEFAULT_CHARSET, Style [], Pitch fpDefault.
class TFont : public TGraphicsObject {
  ZEST_CLASSINFO(TFont)
 public:
  // The screen's density when the font was made: what Size converts with.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);

  TFont();
  // From another TFont: every attribute; OnChange fires once if anything differed. Other
  // sources, and null, raise EConvertError.
  void Assign(TPersistent* Source) override;

  HFONT Handle() { return static_cast<HFONT>(GetHandle()); }

  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points: -MulDiv(Height, 72, PixelsPerInch); the writer sets Height = -MulDiv(Size, PPI, 72).
  int Size() const;
  void SetSize(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);

 protected:
  HGDIOBJ CreateHandleObject() const override;

 private:
  AnsiString FName = "MS Sans Serif";
  int FPixelsPerInch = 96;
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontStyles FStyle;
  TFontPitch FPitch = fpDefault;
};

// Default: clWhite, bsSolid.
class TBrush : public TGraphicsObject {
  ZEST_CLASSINFO(TBrush)
 public:
  TBrush();
  void Assign(TPersistent* Source) override;
  HBRUSH Handle() { return static_cast<HBRUSH>(GetHandle()); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

 protected:
  HGDIOBJ CreateHandleObject() const override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// Default: clBlack, width 1, psSolid.
class TPen : public TGraphicsObject {
  ZEST_CLASSINFO(TPen)
 public:
  TPen();
  void Assign(TPersistent* Source) override;
  HPEN Handle() { return static_cast<HPEN>(GetHandle()); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);  // values below 1 become 1
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);

 protected:
  HGDIOBJ CreateHandleObject() const override;

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

// ---------------------------------------------------------------------------------------------
// Canvas

class TGraphic;

enum TCanvasStateItem { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = Set<TCanvasStateItem>;

using TCopyMode = DWORD;  // a ternary raster operation
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergePaint = MERGEPAINT,
                    cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE, cmPatCopy = PATCOPY,
                    cmPatInvert = PATINVERT, cmSrcAnd = SRCAND, cmSrcCopy = SRCCOPY,
                    cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                    cmWhiteness = WHITENESS;

inline constexpr const char* SNoCanvasHandle = "Canvas does not allow drawing";

// Drawing on a device context. The canvas borrows the DC it is given (SetHandle) and never
// deletes it; descendants make their own in CreateHandle. The font, brush and pen are selected
// into the DC when an operation first needs them, again after they change, and the DC's own
// objects are put back when the canvas lets go of it. Selecting the brush also sets the DC's
// background: its colour and OPAQUE for bsSolid, TRANSPARENT for bsClear; selecting the font sets
// the text colour. Drawing operations announce OnChanging before and OnChange after.
class TCanvas : public TPersistent {
  ZEST_CLASSINFO(TCanvas)
 public:
  TCanvas();
  ~TCanvas() override;  // lets go of the DC

  // Selects font, brush and pen first; EInvalidOperation SNoCanvasHandle when there is no DC.
  HDC Handle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  TCanvasState State() const { return FState; }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint PenPos();
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  // The DC's clip box (GetClipBox).
  TRect ClipRect();
  // GetPixel / SetPixel; a pixel outside the DC reads as CLR_INVALID (-1).
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);

  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  // At the graphic's own size / stretched to R; nothing for a null or empty graphic.
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  // The pen position moves to the end of the text.
  void TextOut(int X, int Y, const AnsiString& Text);
  // Clipped to R, with R filled first when the brush is solid.
  void TextRect(const TRect& R, int X, int Y, const AnsiString& Text);
  TSize TextExtent(const AnsiString& Text);
  int TextWidth(const AnsiString& Text) { return TextExtent(Text).cx; }
  int TextHeight(const AnsiString& Text) { return TextExtent(Text).cy; }
  // Source rectangle of Canvas onto Dest, stretched as needed, with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

 protected:
  // Called when an operation needs a DC and none is attached; may call SetHandle.
  virtual void CreateHandle() {}
  virtual void Changing();
  virtual void Changed();
  void RequiredState(TCanvasState Required);
  // The DC as it is, with no side effect (descendants that own it).
  HDC RawHandle() const { return FHandle; }

 private:
  void DeselectHandles();
  void Deselect(TCanvasStateItem Item, HGDIOBJ& Original);
  void Select(HGDIOBJ Object, HGDIOBJ& Original);
  void SelectFont();
  void SelectBrush();
  void SelectPen();

  HDC FHandle = nullptr;
  TCanvasState FState;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
  // What the DC had selected before the canvas put its own objects in.
  HGDIOBJ FOriginalFont = nullptr;
  HGDIOBJ FOriginalBrush = nullptr;
  HGDIOBJ FOriginalPen = nullptr;
  TCopyMode FCopyMode = cmSrcCopy;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// ---------------------------------------------------------------------------------------------
// Graphics

class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr const char* SScanLine = "Scan line index out of range";
inline constexpr const char* SChangeIconSize = "Cannot change the size of an icon";

// A graphic class reference: its class information and its virtual constructor.
struct TGraphicClassInfo {
  TClass ClassInfo;
  TGraphic* (*Create)();
};
using TGraphicClass = const TGraphicClassInfo*;

template <class T>
TGraphicClass GraphicClassOf() {
  static const TGraphicClassInfo info{ClassOf<T>(), []() -> TGraphic* { return new T; }};
  return &info;
}

class TGraphic : public TPersistent {
  ZEST_CLASSINFO(TGraphic)
 public:
  virtual TGraphicClass GraphicClass() const = 0;

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // True after any change, until cleared.
  bool Modified() const { return FModified; }
  void SetModified(bool Value);

  // The graphic's own file format (BMP, ICO, JPEG), from the stream's position to its end.
  // Invalid data, an empty stream included, raises EInvalidGraphic with the class's message and
  // the reader's reason in brackets, and leaves the graphic as it was.
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  // The form of the graphic's stored Data property (the file itself unless a class says
  // otherwise).
  virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
  virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // True when Other is of the same class and holds the very image this graphic holds (shared
  // through Assign and changed by neither since) with the same settings: a copy of either then
  // draws and stores alike, so holders of many copies can keep one. Nothing is compared pixel by
  // pixel: equal pictures loaded apart are not the same image. Classes that do not say are never
  // the same as anything.
  virtual bool SameImage(const TGraphic& Other) const;

 protected:
  friend class TCanvas;
  TGraphic() = default;
  // Draws into R of the canvas, stretched when R's size differs from the graphic's.
  virtual void Draw(TCanvas* ACanvas, const TRect& R) = 0;
  virtual void Changed(TObject* Sender);
  // Stored forms keep the graphic as `Data = { ... }`.
  void DefineProperties(TFiler* Filer) override;

  bool FTransparent = false;

 private:
  bool FModified = false;
  TNotifyEvent FOnChange;
};

enum TPixelFormat { pfDevice, pf24bit, pf32bit };
// afIgnored: the fourth byte of 32-bit pixels means nothing, drawing is opaque; afDefined: it is
// straight alpha; afPremultiplied: the colours are already multiplied by it.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmapImage;
class TBitmapCanvas;

// A bitmap of 32-bit pixels. Assign shares the image with the source until either of them
// changes (through its writers, Canvas, Handle or ScanLine). A size of 0 in either direction
// holds no bitmap; its Canvas still works and draws nothing.
//
// Drawing is an opaque block transfer with the destination's CopyMode (COLORONCOLOR when
// stretched). A Transparent bitmap leaves out the pixels of TransparentColor, and with an
// AlphaFormat other than afIgnored the pixels' alpha is blended; both go through AlphaBlend,
// which does not mirror (a rectangle with negative extents then draws nothing).
//
// Stored Data: a 4-byte little-endian length N, then an N-byte BMP file (N = 0: empty).
// PixelFormat says how the bitmap is saved: pf32bit as a 32-bit BMP with the fourth byte,
// pfDevice and pf24bit as 24-bit. Loading sets it from the file: pf32bit for 32-bit files,
// pf24bit for every other depth.
class TBitmap : public TGraphic {
  ZEST_CLASSINFO(TBitmap)
 public:
  TBitmap();
  ~TBitmap() override;

  TGraphicClass GraphicClass() const override { return GraphicClassOf<TBitmap>(); }
  // From a TBitmap: shares its image, size, pixel format and transparency settings. Null
  // empties the bitmap. Other graphics convert through their AssignTo.
  void Assign(TPersistent* Source) override;
  bool SameImage(const TGraphic& Other) const override;

  bool Empty() const override;
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Each writer makes a new bitmap of the new size and drops the memory DC (the canvas makes a
  // new one when it next draws). The old picture is kept at the top left; new pixels are white.
  // Negative sizes count as 0; a size GDI cannot hold raises EOutOfResources.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void SetSize(int AWidth, int AHeight);

  TCanvas* Canvas();
  HBITMAP Handle();  // null when empty
  // Row Y of 32-bit pixels (B, G, R, X), top-down; EInvalidGraphic SScanLine outside the bitmap.
  void* ScanLine(int Row);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);
  // tmAuto: the bottom-left pixel's colour (clDefault while empty); tmFixed: the colour set.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);  // clDefault goes back to tmAuto
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // A BMP file; "Bitmap image is not valid (reason)" for anything ReadBmp refuses.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;  // nothing when empty
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& R) override;

 private:
  friend class TBitmapCanvas;
  void Changing();
  // Gives the bitmap an image of its own when it shares one.
  void Unshare();
  // Deletes the canvas's memory DC (the canvas keeps its font, brush and pen).
  void FreeContext();
  void ReplaceImage(std::shared_ptr<TBitmapImage> Image, int AWidth, int AHeight);
  void LoadFromBytes(std::span<const std::uint8_t> Bytes);
  std::vector<std::uint8_t> EncodeBmp() const;
  void DrawBlended(HDC Dest, const TRect& R) const;

  std::shared_ptr<TBitmapImage> FImage;
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TAlphaFormat FAlphaFormat = afIgnored;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

class TIconImage;

// An icon file. Of several images the one for the system icon size (32 x 32) is used when the
// file has it, else the largest, else the deepest (imaging::PickIcon); that image gives Width,
// Height and the handle. Drawn at another size (on a denser screen), the image nearest that
// size is drawn instead, stretched smoothly if need be. Drawn with DrawIconEx DI_NORMAL: alpha
// blended, or through the AND mask for images without alpha. Assign shares the (unchangeable)
// icon. Stored Data: the .ICO bytes, no prefix (none for an empty icon); SaveToStream writes the
// bytes that were loaded. "Icon image is not valid" for anything ReadIco refuses, an empty
// stream too.
class TIcon : public TGraphic {
  ZEST_CLASSINFO(TIcon)
 public:
  TIcon();
  ~TIcon() override;

  TGraphicClass GraphicClass() const override { return GraphicClassOf<TIcon>(); }
  void Assign(TPersistent* Source) override;  // a TIcon, or null (empty)
  bool SameImage(const TGraphic& Other) const override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // EInvalidGraphicOperation SChangeIconSize: an icon's size comes from its file.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  bool Transparent() const override { return true; }

  HICON Handle();  // made on first use; null when empty

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void ReadData(TStream* Stream) override;  // no bytes: empty

 protected:
  void Draw(TCanvas* ACanvas, const TRect& R) override;

 private:
  void LoadFromBytes(std::vector<std::uint8_t> Bytes);
  std::shared_ptr<TIconImage> FImage;
};

// Holds one graphic of a registered class, or none. The graphic is the picture's own: SetGraphic
// and Assign copy into a new graphic of the source's class. OnChange fires when the graphic is
// replaced or reports a change.
//
// Stored Data: a length byte and that many characters naming the graphic's class, then that
// graphic's own Data. An empty name, or a class not registered with RegisterFileFormat, leaves
// the picture empty.
class TPicture : public TPersistent {
  ZEST_CLASSINFO(TPicture)
 public:
  TPicture();
  ~TPicture() override;

  // From a TPicture, a TGraphic, or null (empty).
  void Assign(TPersistent* Source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* Value);
  // The graphic as that class; a graphic of another class (or none) is replaced by a new empty
  // one first.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  TIcon* Icon();
  void SetIcon(TIcon* Value) { SetGraphic(Value); }
  int Width() const;  // 0 without a graphic
  int Height() const;

  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // The graphic classes pictures know, by file extension (without the dot, ignoring case).
  // Registering an extension again replaces its class. TBitmap ("bmp") and TIcon ("ico") are
  // there from the start; the Jpeg unit adds TJPEGImage.
  static void RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                 TGraphicClass GraphicClass);
  static void UnregisterGraphicClass(TGraphicClass GraphicClass);
  static TGraphicClass FindGraphicClass(std::string_view ClassName);  // null when unknown
  static TGraphicClass GraphicClassOfExtension(std::string_view Extension);

 protected:
  void DefineProperties(TFiler* Filer) override;
  virtual void Changed(TObject* Sender);

 private:
  template <class T>
  T* ForceType();
  void Adopt(std::unique_ptr<TGraphic> Graphic);

  std::unique_ptr<TGraphic> FGraphic;
  TNotifyEvent FOnChange;
};
