// TGraphic: what every graphic shares (change reporting, stored Data).
#include "vcl/Graphics.h"

const TClassInfo& TGraphic::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphic, TPersistent>("TGraphic");
  return info;
}

void TGraphic::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed(this);
}

// The base has nothing to compare, so even an object compared with itself gives false until a
// class overrides this.
bool TGraphic::SameImage(const TGraphic&) const {
  return false;
}

void TGraphic::SetModified(bool Value) {
  if (Value)
    Changed(this);
  else
    FModified = false;
}

// The flag is set before the handler runs, so a handler sees the graphic as modified and may clear
// it.
void TGraphic::Changed(TObject*) {
  FModified = true;
  if (FOnChange) FOnChange(this);
}

void TGraphic::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty("Data", [this](TStream& Stream) { ReadData(&Stream); });
}
