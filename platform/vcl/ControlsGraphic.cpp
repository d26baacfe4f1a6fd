// Canvases of controls and controls painted by their parent.
#include <algorithm>
#include <vector>

#include "base/ScopeExit.h"
#include "vcl/Controls.h"

namespace {

// Canvases that hold a DC they took themselves. Never destroyed: canvases destroyed while the
// program exits still look here.
std::vector<TControlCanvas*>& CanvasesWithDC() {
  static auto* list = new std::vector<TControlCanvas*>;
  return *list;
}

}  // namespace

void FreeDeviceContexts() {
  const std::vector<TControlCanvas*> canvases = CanvasesWithDC();
  for (TControlCanvas* canvas : canvases) canvas->FreeHandle();
}

// ---- TControlCanvas ---------------------------------------------------------------------------

TControlCanvas::~TControlCanvas() {
  FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  HDC dc = nullptr;
  HWND hwnd = nullptr;
  if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) {
    hwnd = windowed->Handle();
    dc = GetDC(hwnd);
  } else if (TWinControl* parent = FControl->Parent()) {
    hwnd = parent->Handle();
    dc = GetDC(hwnd);
    if (dc) {
      SetViewportOrgEx(dc, FControl->Left(), FControl->Top(), nullptr);
      IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    }
  }
  if (!dc) return;
  FDeviceContext = dc;
  FWindowHandle = hwnd;
  CanvasesWithDC().push_back(this);
  SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  if (RawHandle() == FDeviceContext) SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  std::erase(CanvasesWithDC(), this);
}

// ---- TGraphicControl --------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  FCanvas->SetControl(nullptr);
}

// The parent sends WM_PAINT with its DC, the origin moved to this control's corner.
void TGraphicControl::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (m.Msg != WM_PAINT) {
    TControl::Dispatch(Message);
    return;
  }
  m.Result = 0;
  if (!m.WParam) return;
  FCanvas->FreeHandle();
  FCanvas->SetHandle(reinterpret_cast<HDC>(m.WParam));
  const zest::ScopeExit detach([this] { FCanvas->SetHandle(nullptr); });
  Paint();
}
