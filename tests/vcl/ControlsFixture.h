// Shared by the Controls, StdCtrls and Forms tests: a fresh headless desktop per test, a plain
// visible form to put controls on, a recorder of the messages a control's window procedure sees,
// and stored forms registered as resources for the duration of a test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/headless/HeadlessInput.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/Win32.h"
#include "win32/WinRes.h"
#include "win32/controls/MessageBox.h"
#include "win32/res/ResourceTable.h"
#include "win32/user/Input.h"

namespace vcltest {

// Records every message WindowProc receives (as it arrived), then handles it as usual.
class MessageRecorder {
 public:
  explicit MessageRecorder(TControl* control) : FControl(control) {
    control->SetWindowProc([this](TMessage& m) {
      FMessages.push_back(m);
      FControl->WndProc(m);
    });
  }
  ~MessageRecorder() { FControl->SetWindowProc(nullptr); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<TMessage>& Messages() const { return FMessages; }
  int Count(UINT msg) const {
    return static_cast<int>(std::count_if(FMessages.begin(), FMessages.end(),
                                          [msg](const TMessage& m) { return m.Msg == msg; }));
  }
  void Clear() { FMessages.clear(); }

 private:
  TControl* FControl;
  std::vector<TMessage> FMessages;
};

// Registers RCDATA `name` holding `text` while it lives. The text must outlive it.
class ScopedFormResource {
 public:
  ScopedFormResource(const char* name, std::string_view text) : FName(name) {
    RegisterResource(RT_RCDATA, name, text.data(), static_cast<DWORD>(text.size()));
  }
  ~ScopedFormResource() { UnregisterResource(RT_RCDATA, FName); }
  ScopedFormResource(const ScopedFormResource&) = delete;
  ScopedFormResource& operator=(const ScopedFormResource&) = delete;

 private:
  const char* FName;
};

class VclTest : public ::testing::Test {
 protected:
  // The form goes while the desktop is whole; the desktop takes the application and the
  // message-box hook with it.
  void TearDown() override { FForm.reset(); }

  win32::headless::HeadlessHost& Host() { return FDesktop.Host(); }

  // A visible 400 x 300 form (client area) at (50, 40), made on first use.
  TForm* Form() {
    if (!FForm) {
      FForm = std::make_unique<TForm>(nullptr);
      FForm->SetBounds(50, 40, 100, 100);
      FForm->SetClientWidth(400);
      FForm->SetClientHeight(300);
      FForm->Show();
      Pump();
    }
    return FForm.get();
  }

  // A control of class T on the form.
  template <class T>
  T* Make(const char* name, TRect bounds) {
    auto* control = new T(Form());
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(Form());
    return control;
  }

  static void Pump() { win32::user::RunUntilIdle(); }

  COLORREF ClientPixel(TWinControl* control, int x, int y) {
    return Host().ClientPixel(control->Handle(), {x, y});
  }

 private:
  // The manual clock: clicks in a row stay double clicks on a busy machine, and a seeded run
  // replays the same.
  win32::headless::HeadlessDesktop FDesktop{win32::headless::Clock::Manual, SIZE{1024, 768}};
  std::unique_ptr<TForm> FForm;
};

}  // namespace vcltest
