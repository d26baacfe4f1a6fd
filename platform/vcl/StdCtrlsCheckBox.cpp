// TCustomCheckBox: a check box on the built-in BUTTON class.
#include "vcl/StdCtrls.h"

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetControlStyle({csSetCaption, csDoubleClicks});
  SetParentColor(true);
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCustomCheckBox::SetAllowGrayed(bool Value) {
  if (FAllowGrayed == Value) return;
  FAllowGrayed = Value;
  if (!Value && FState == cbGrayed) SetState(cbUnchecked);
  RecreateWnd();
}

// Only the state changes: setting it in code is not a click.
void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(Value), 0);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTONA);
  Params.Style |= FAllowGrayed ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomCheckBox::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

// BN_CLICKED arrives after the window has changed its state by itself.
void TCustomCheckBox::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (m.Msg == CN_COMMAND) {
    if (HIWORD(m.WParam) == BN_CLICKED) {
      FState = static_cast<TCheckBoxState>(SendMessageA(Handle(), BM_GETCHECK, 0, 0));
      Click();
    }
    return;
  }
  TWinControl::Dispatch(Message);
}
