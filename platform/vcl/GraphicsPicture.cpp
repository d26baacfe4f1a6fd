// TPicture: one graphic of a registered class, its stored Data, and the registry of graphic
// classes by file extension.
#include <algorithm>
#include <utility>

#include "vcl/Graphics.h"

namespace {

struct TFileFormat {
  AnsiString Extension;
  AnsiString Description;
  TGraphicClass GraphicClass;
};

std::vector<TFileFormat>& FileFormats() {
  static std::vector<TFileFormat> formats{{"bmp", "Bitmaps", GraphicClassOf<TBitmap>()},
                                          {"ico", "Icons", GraphicClassOf<TIcon>()}};
  // The table must be built before this call: it registers further formats through
  // RegisterFileFormat, which comes back here and needs the static already initialised.
  InitializeClassLibrary();
  return formats;
}

}  // namespace

const TClassInfo& TPicture::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPicture, TPersistent>("TPicture");
  return info;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Assign(TPersistent* Source) {
  if (!Source)
    SetGraphic(nullptr);
  else if (auto* picture = dynamic_cast<TPicture*>(Source))
    SetGraphic(picture->Graphic());
  else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
    SetGraphic(graphic);
  else
    TPersistent::Assign(Source);
}

// The copy is complete before Adopt touches FGraphic. If creating or assigning it throws, the
// picture keeps its old graphic, and Value may even be the picture's own graphic, still alive
// while it is copied.
void TPicture::SetGraphic(TGraphic* Value) {
  std::unique_ptr<TGraphic> copy;
  if (Value) {
    copy.reset(Value->GraphicClass()->Create());
    copy->Assign(Value);
  }
  Adopt(std::move(copy));
}

// Takes ownership and routes the graphic's change reports to the picture. The new graphic is in
// place before Changed runs, so a handler sees it and not the one just destroyed; null empties the
// picture.
void TPicture::Adopt(std::unique_ptr<TGraphic> Graphic) {
  if (Graphic) Graphic->SetOnChange([this](TObject*) { Changed(this); });
  FGraphic = std::move(Graphic);
  Changed(this);
}

// A graphic already of class T is returned untouched, with no change reported. Anything else, an
// empty picture included, is replaced by a new empty T, and the old content is lost. The picture
// owns the result, so the pointer lasts only until the next Adopt.
template <class T>
T* TPicture::ForceType() {
  if (auto* graphic = dynamic_cast<T*>(FGraphic.get())) return graphic;
  auto graphic = std::make_unique<T>();
  T* result = graphic.get();
  Adopt(std::move(graphic));
  return result;
}

TBitmap* TPicture::Bitmap() {
  return ForceType<TBitmap>();
}

TIcon* TPicture::Icon() {
  return ForceType<TIcon>();
}

int TPicture::Width() const {
  return FGraphic ? FGraphic->Width() : 0;
}

int TPicture::Height() const {
  return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::Changed(TObject*) {
  if (FOnChange) FOnChange(this);
}

void TPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty("Data", [this](TStream& Stream) { ReadData(&Stream); });
}

// A graphic that fails to read is dropped and the picture keeps what it had.
void TPicture::ReadData(TStream* Stream) {
  // The layout is one length byte, the class name, then the graphic's own data: 5, "TIcon", icon
  // bytes. A length of 0 stands for an empty picture.
  std::uint8_t length = 0;
  Stream->ReadBuffer(&length, 1);
  AnsiString name(length, '\0');
  if (length > 0) Stream->ReadBuffer(name.data(), length);
  std::unique_ptr<TGraphic> graphic;
  // A name that is not registered leaves graphic null: its data stays unread and the picture ends
  // up empty, without an error.
  if (TGraphicClass graphicClass = name.empty() ? nullptr : FindGraphicClass(name)) {
    graphic.reset(graphicClass->Create());
    graphic->ReadData(Stream);
  }
  Adopt(std::move(graphic));
}

void TPicture::WriteData(TStream* Stream) {
  // The length has to fit one byte. Without the cut, a name of 256 characters would be stored with
  // length 0 and read back as an empty picture.
  const AnsiString name = FGraphic ? FGraphic->ClassName().substr(0, 255) : AnsiString();
  const auto length = static_cast<std::uint8_t>(name.size());
  Stream->WriteBuffer(&length, 1);
  if (length > 0) Stream->WriteBuffer(name.data(), length);
  if (FGraphic) FGraphic->WriteData(Stream);
}

void TPicture::RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                  TGraphicClass GraphicClass) {
  if (!GraphicClass) return;
  std::vector<TFileFormat>& formats = FileFormats();
  // Extensions are unique without regard to case, so registering "BMP" replaces the "bmp" entry.
  auto it = std::ranges::find_if(
      formats, [&](const TFileFormat& f) { return SameText(f.Extension, Extension); });
  if (it != formats.end())
    *it = {Extension, Description, GraphicClass};
  else
    formats.push_back({Extension, Description, GraphicClass});
}

// Drops each extension the class was registered for; stored pictures naming that class then read
// as empty.
void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
  std::erase_if(FileFormats(),
                [&](const TFileFormat& f) { return f.GraphicClass == GraphicClass; });
}

TGraphicClass TPicture::FindGraphicClass(std::string_view ClassName) {
  for (const TFileFormat& f : FileFormats())
    if (SameText(f.GraphicClass->ClassInfo->Name, ClassName)) return f.GraphicClass;
  return nullptr;
}

TGraphicClass TPicture::GraphicClassOfExtension(std::string_view Extension) {
  // Accepts ".bmp" as well as "bmp", as entries are kept without the dot.
  if (!Extension.empty() && Extension.front() == '.') Extension.remove_prefix(1);
  for (const TFileFormat& f : FileFormats())
    if (SameText(f.Extension, Extension)) return f.GraphicClass;
  return nullptr;
}
