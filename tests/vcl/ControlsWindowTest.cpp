// TWinControl: the window made on demand, Perform without a window, the window procedure bridge
// (message map, default handling, reflection, exceptions), erasing, double buffering, the border
// ring and frame changes.
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "ControlsFixture.h"

namespace {

using vcltest::MessageRecorder;
using vcltest::VclTest;

constexpr UINT WM_PROBE = WM_USER + 1;  // answered with WParam + LParam
constexpr UINT WM_THROW = WM_USER + 2;  // raises
constexpr LRESULT kReflected = 77;

// A windowed control with a message map of its own; it answers reflected notifications with
// kReflected.
class TProbe : public TWinControl {
 public:
  using TWinControl::RecreateWnd;
  using TWinControl::TWinControl;

  // A case that returns or throws here never reaches the inherited Dispatch, so the base class
  // does not see the probe messages or the three reflected CN_ messages. The answer travels back
  // in m.Result: WParam 4 and LParam 5 come out of SendMessageA as 9.
  void Dispatch(void* Message) override {
    auto& m = *static_cast<TMessage*>(Message);
    switch (m.Msg) {
      case WM_PROBE:
        m.Result = static_cast<LRESULT>(m.WParam) + m.LParam;
        return;
      case WM_THROW:
        throw EInvalidOperation("boom");
      case CN_COMMAND:
      case CN_DRAWITEM:
      case CN_MEASUREITEM:
        m.Result = kReflected;
        return;
      default:
        TWinControl::Dispatch(Message);
    }
  }
};

class ControlsWindowTest : public VclTest {};

// The list box has neither a parent control nor a parent window, so there is nothing to create its
// window in. The message has to carry the control's name, and the failed attempt must leave no
// handle behind.
TEST_F(ControlsWindowTest, HandleNeededWithoutParentWindowRaisesAndMakesNothing) {
  TListBox box(nullptr);
  box.SetName("ListBox1");
  try {
    box.HandleNeeded();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'ListBox1' has no parent window");
  }
  EXPECT_FALSE(box.HandleAllocated());
  // Changing the strings needs the window; reading them does not make one.
  EXPECT_THROW(box.Items()->Add("a"), EInvalidOperation);
  // The refused Add must not have stored the string either, and asking for the count must work
  // without a window.
  EXPECT_EQ(box.Items()->Count(), 0);
  EXPECT_FALSE(box.HandleAllocated());
  // A window of another library will do as the parent.
  box.SetParentWindow(Form()->Handle());
  box.HandleNeeded();
  EXPECT_EQ(GetParent(box.Handle()), Form()->Handle());
}

// The window layer's reason travels into the message: a stale parent window is named as such.
TEST_F(ControlsWindowTest, WindowCreationFailureNamesTheCause) {
  // The handle outlives its form on purpose. Calling Handle() makes the form's window, the end of
  // the block destroys the form, and what remains is a non-null value that no longer names a
  // window.
  HWND gone = nullptr;
  {
    TForm other(nullptr);
    gone = other.Handle();
  }
  // An ASSERT, since the rest of the test means nothing if the old handle still names a window.
  ASSERT_FALSE(IsWindow(gone));
  TListBox box(nullptr);
  box.SetParentWindow(gone);
  try {
    box.HandleNeeded();
    FAIL() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Error creating window: Invalid window handle.");
  }
  EXPECT_FALSE(box.HandleAllocated());
}

TEST_F(ControlsWindowTest, PerformWorksWithoutAWindowAndPaintingRequestsDoNothing) {
  TProbe probe(nullptr);
  // 2 + 3 comes back from the message map although the control has no parent and no window.
  EXPECT_EQ(probe.Perform(WM_PROBE, 2, 3), 5);
  // The text is kept by the control itself.
  probe.Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("caption"));
  char buffer[16] = {};
  // WM_GETTEXT returns the number of characters copied without the closing zero, so "caption"
  // gives 7 while 8 bytes of the buffer are written.
  EXPECT_EQ(probe.Perform(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 7);
  EXPECT_STREQ(buffer, "caption");
  EXPECT_EQ(probe.Caption(), "caption");
  probe.Invalidate();
  probe.Repaint();
  probe.Update();
  probe.Perform(CM_BORDERCHANGED, 0, 0);
  EXPECT_FALSE(probe.HandleAllocated());
}

TEST_F(ControlsWindowTest, WindowComesAfterTheParentsAndBridgesToTheMessageMap) {
  // The plain pointer is for the calls below, the unique_ptr lets the test destroy the form
  // halfway. The probe is owned by the form and must not be deleted separately.
  TForm* form = new TForm(nullptr);
  std::unique_ptr<TForm> owner(form);
  auto* probe = new TProbe(form);
  probe->SetParent(form);
  probe->SetCaption("Probe");
  EXPECT_FALSE(form->HandleAllocated());
  // Asking for the child's handle is what brings both windows into being: setting the parent and
  // the caption left the form without one, and the child cannot exist before the window it goes
  // into.
  const HWND hwnd = probe->Handle();
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(GetParent(hwnd), form->Handle());
  EXPECT_EQ(FindControl(hwnd), probe);
  EXPECT_EQ(FindControl(form->Handle()), form);
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  EXPECT_STREQ(name, "TWinControl");  // the window class is named after the control's class
  EXPECT_EQ(SendMessageA(hwnd, WM_PROBE, 4, 5), 9);
  EXPECT_EQ(probe->Caption(), "Probe");  // the window's text now
  // The probe goes with its owner here, so both pointers dangle from now on and only the saved
  // window handle may be looked at.
  owner.reset();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(ControlsWindowTest, RecreateWndKeepsTheTextAndComesBackAtOnce) {
  auto* probe = Make<TProbe>("Probe1", Rect(5, 5, 105, 45));
  probe->SetCaption("kept");
  const HWND before = probe->Handle();
  probe->RecreateWnd();
  // HandleAllocated has to be asked before Handle(). Handle() makes a missing window on demand and
  // would hide a RecreateWnd that only destroyed the old one.
  ASSERT_TRUE(probe->HandleAllocated());
  EXPECT_NE(probe->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(probe->Caption(), "kept");
}

TEST_F(ControlsWindowTest, BorderChangeRecalculatesTheFrameWithoutANewWindow) {
  auto* probe = Make<TProbe>("Probe1", Rect(10, 10, 110, 60));
  const HWND before = probe->Handle();
  // Whatever is still queued from making the window is handled before the recorder starts, so the
  // messages it holds come from the border change.
  Pump();
  MessageRecorder recorder(probe);
  probe->Perform(CM_BORDERCHANGED, 0, 0);
  EXPECT_EQ(probe->Handle(), before);
  const auto& messages = recorder.Messages();
  // WM_NCCALCSIZE with WParam TRUE is the form sent when the frame of an existing window is worked
  // out again. Together with the unchanged handle it shows that the border was applied in place.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const TMessage& m) {
    return m.Msg == WM_NCCALCSIZE && m.WParam == TRUE;
  }));
}

TEST_F(ControlsWindowTest, BorderWidthAndBevelsComeOffTheClientAreaAndThePaintedRing) {
  auto* probe = Make<TProbe>("Probe1", Rect(10, 10, 110, 60));
  probe->SetColor(RGB(200, 0, 0));
  probe->SetBorderWidth(3);
  // The border comes off both sides: 100 - 2 * 3 = 94 across and 50 - 2 * 3 = 44 down.
  EXPECT_EQ(probe->ClientRect(), Rect(0, 0, 94, 44));
  Pump();
  // Window coordinates, not client ones: (1, 1) lies within the three-pixel ring, which is painted
  // in the control's own colour.
  EXPECT_EQ(Host().WindowPixel(probe->Handle(), {1, 1}), RGB(200, 0, 0));
  // Only the left and top edges carry a bevel, and only the outer one is set, so one pixel comes
  // off each direction: 94 becomes 93 and 44 becomes 43.
  probe->SetBevelEdges({beLeft, beTop});
  probe->SetBevelInner(bvNone);
  probe->SetBevelOuter(bvRaised);
  probe->SetBevelKind(bkFlat);
  EXPECT_EQ(probe->ClientRect(), Rect(0, 0, 93, 43));
  // Without a window the same frame is worked out from the styles.
  TProbe loose(nullptr);
  loose.SetBounds(0, 0, 100, 50);
  loose.SetBorderWidth(3);
  EXPECT_EQ(loose.ClientRect(), Rect(0, 0, 94, 44));
}

// Sizes at the ends of their range, through the public properties: nothing wraps around (the
// sanitizer build stops at a signed overflow), and what is laid out and painted is sound.
TEST_F(ControlsWindowTest, ExtremeSizesAreLaidOutAndPaintedWithoutOverflow) {
  enum class Kind { BorderWidth, BevelWidth, TabWidth, FormWidth };
  struct Case {
    Kind kind;
    int value;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  // Doubling 1 << 30 for the two sides gives 2^31, one more than an int holds, so it is the
  // smallest power of two that overflows there. The largest int overflows as soon as anything is
  // added to it. The form's case stays last because it leaves the shared form at its huge width.
  const Case cases[] = {{Kind::BorderWidth, 1 << 30}, {Kind::BorderWidth, kMax},
                        {Kind::BevelWidth, 1 << 30},  {Kind::BevelWidth, kMax},
                        {Kind::TabWidth, kMax},       {Kind::FormWidth, 10'000'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.value);
    switch (c.kind) {
      case Kind::BorderWidth:
      case Kind::BevelWidth: {
        auto* probe = Make<TProbe>("Probe1", Rect(10, 10, 110, 60));
        probe->SetColor(RGB(200, 0, 0));
        TProbe loose(nullptr);  // the client area worked out without a window
        loose.SetBounds(0, 0, 100, 50);
        // The same settings go to a control with a window and to one without, as the client area
        // is worked out differently for each and both ways must stop at an empty rectangle instead
        // of a negative one.
        for (TProbe* p : {probe, &loose}) {
          if (c.kind == Kind::BorderWidth) {
            p->SetBorderWidth(c.value);
          } else {
            p->SetBevelKind(bkFlat);
            p->SetBevelInner(bvLowered);
            p->SetBevelOuter(bvRaised);
            p->SetBevelWidth(c.value);
          }
          EXPECT_EQ(p->ClientRect(), Rect(0, 0, 0, 0));
        }
        Pump();
        // The stored width may be smaller than the one asked for. It only has to exceed 50, half
        // of the probe's 100 pixels, so that the rings from opposite sides meet and cover the
        // centre pixel checked below.
        EXPECT_GT(c.kind == Kind::BorderWidth ? probe->BorderWidth() : probe->BevelWidth(), 50);
        if (c.kind == Kind::BorderWidth) {
          EXPECT_EQ(Host().WindowPixel(probe->Handle(), {50, 25}), RGB(200, 0, 0))
              << "the ring covers the window";
        }
        // The next case puts another control of the same name on the same form, so this one has to
        // go first.
        delete probe;
        break;
      }
      case Kind::TabWidth: {
        auto* box = Make<TListBox>("Box1", Rect(0, 0, 150, 100));
        box->Items()->Add("W\tW");
        box->SetTabWidth(c.value);
        Pump();
        EXPECT_EQ(box->TabWidth(), c.value);
        // Looks for one dark pixel, with red and green both below 110, in the 20 x 14 corner of
        // the first row. Both loops stop at the first hit.
        bool text = false;  // the text before the tab is drawn at the row's start
        for (int x = 0; x < 20 && !text; ++x)
          for (int y = 0; y < 14 && !text; ++y)
            text =
                GetRValue(ClientPixel(box, x, y)) < 110 && GetGValue(ClientPixel(box, x, y)) < 110;
        EXPECT_TRUE(text);
        delete box;
        break;
      }
      case Kind::FormWidth: {
        // The caption's gradient, drawn without the themed look across the whole width.
        TForm* form = Form();
        form->SetWidth(c.value);
        form->Invalidate();
        Pump();
        // The caption's starting colour depends on whether the form is active, which the test does
        // not force. At x = 4 of ten million pixels the gradient has not yet left that colour.
        const bool active = GetActiveWindow() == form->Handle();
        EXPECT_EQ(Host().WindowPixel(form->Handle(), {4, 10}),
                  GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        break;
      }
    }
  }
}

struct EraseCase {
  bool doubleBuffered;
  bool fromOwnPainting;  // lParam == wParam
  bool filled;
};

TEST_F(ControlsWindowTest, EraseFillsWithTheBrushUnlessDoubleBufferedAndAskedBySystem) {
  // The brush is used unless the control is double buffered and lParam differs from wParam, so
  // only the third row stays unfilled. WM_ERASEBKGND answers 1 in all four.
  const EraseCase cases[] = {
      {false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
  for (const EraseCase& c : cases) {
    TProbe probe(nullptr);
    probe.SetBounds(0, 0, 8, 6);
    probe.SetColor(RGB(0, 0, 255));
    probe.SetDoubleBuffered(c.doubleBuffered);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 6);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 8, 6};
    // White first, so that a skipped erase shows as white and a real one as blue.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const auto w = reinterpret_cast<WPARAM>(dc);
    EXPECT_EQ(probe.Perform(WM_ERASEBKGND, w, c.fromOwnPainting ? static_cast<LPARAM>(w) : 0), 1);
    EXPECT_EQ(GetPixel(dc, 4, 3), c.filled ? RGB(0, 0, 255) : RGB(255, 255, 255))
        << "double buffered " << c.doubleBuffered << ", own painting " << c.fromOwnPainting;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in before the cleanup.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

TEST_F(ControlsWindowTest, DoubleBufferedPaintErasesTheBitmapFirstAndShowsIt) {
  auto* probe = Make<TProbe>("Probe1", Rect(10, 10, 50, 40));
  probe->SetColor(RGB(0, 160, 0));
  probe->SetDoubleBuffered(true);
  // The first painting is over before recording starts. Invalidate and Update then cause one more
  // at once, without waiting for the message loop.
  Pump();
  MessageRecorder recorder(probe);
  probe->Invalidate();
  probe->Update();
  std::vector<TMessage> painting;
  for (const TMessage& m : recorder.Messages())
    if (m.Msg == WM_ERASEBKGND || m.Msg == WM_PAINT) painting.push_back(m);
  // The system's erase (lParam 0) fills nothing; the bitmap is erased, then painted.
  ASSERT_GE(painting.size(), 3u);
  // The last two entries are the ones that concern the bitmap. Equal wParam and lParam mark the
  // erase as the control's own, and the paint message must carry the same device context, or the
  // two would work on different surfaces.
  const TMessage& erase = painting[painting.size() - 2];
  const TMessage& paint = painting.back();
  EXPECT_EQ(erase.Msg, static_cast<UINT>(WM_ERASEBKGND));
  EXPECT_NE(erase.WParam, 0u);
  EXPECT_EQ(erase.WParam, static_cast<WPARAM>(erase.LParam));
  EXPECT_EQ(paint.Msg, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(paint.WParam, erase.WParam);
  EXPECT_EQ(ClientPixel(probe, 20, 15), RGB(0, 160, 0));
}

TEST_F(ControlsWindowTest, ParentReflectsChildNotificationsAsCnMessages) {
  auto* probe = Make<TProbe>("Probe1", Rect(0, 0, 50, 20));
  const HWND child = probe->Handle();
  const HWND parent = Form()->Handle();
  DRAWITEMSTRUCT dis{ODT_LISTBOX, 0, 0, ODA_DRAWENTIRE, 0, child, nullptr, {}, 0};
  // Same structure with only the type changed: for a menu, hwndItem is not a control's window, so
  // the message must stay with the parent even though the child's handle is in it.
  DRAWITEMSTRUCT menuDraw = dis;
  menuDraw.CtlType = ODT_MENU;
  // This structure has no window handle, so the parent can find the child only by its control id.
  MEASUREITEMSTRUCT mis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(child)), 0, 0, 0, 0};
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    UINT reflected;  // 0: not reflected
  } cases[] = {
      {WM_COMMAND, MAKEWPARAM(1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(child), CN_COMMAND},
      {WM_COMMAND, MAKEWPARAM(1, 0), 0, 0},
      {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis), CN_DRAWITEM},
      {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&menuDraw), 0},
      {WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis), CN_MEASUREITEM},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so that its first message belongs to this case alone.
    MessageRecorder recorder(probe);
    // The child's answer must become the parent's: 77 can reach the sender only if the result of
    // the CN_ message is passed back.
    const LRESULT result = SendMessageA(parent, c.msg, c.wParam, c.lParam);
    if (c.reflected) {
      EXPECT_EQ(result, kReflected) << std::hex << c.msg;
      // Stops the test when nothing was recorded, because front() on an empty vector is undefined.
      ASSERT_EQ(recorder.Count(c.reflected), 1) << std::hex << c.msg;
      EXPECT_EQ(recorder.Messages().front().WParam, c.wParam);
      EXPECT_EQ(recorder.Messages().front().LParam, c.lParam);
    } else {
      EXPECT_TRUE(recorder.Messages().empty()) << std::hex << c.msg;
    }
  }
}

TEST_F(ControlsWindowTest, ExceptionsFromTheWindowProcedureGoToTheInstalledHandler) {
  auto* probe = Make<TProbe>("Probe1", Rect(0, 0, 50, 20));
  const TApplicationHandleException previous = ApplicationHandleException();
  // The handler's lambda captures nothing, so it hands its findings back through static variables.
  static TObject* sender = nullptr;
  static std::string message;
  SetApplicationHandleException([](TObject* Sender) {
    sender = Sender;
    try {
      // Throws the current exception again to learn its type. This works only because the handler
      // is called while that exception is still being handled; called at another time it would end
      // the program.
      throw;
    } catch (const Exception& e) {
      message = e.Message();
    }
  });
  EXPECT_NO_THROW(SendMessageA(probe->Handle(), WM_THROW, 0, 0));
  EXPECT_EQ(sender, probe);
  EXPECT_EQ(message, "boom");
  // Perform calls the window procedure directly: the caller gets the exception.
  EXPECT_THROW(probe->Perform(WM_THROW, 0, 0), EInvalidOperation);
  SetApplicationHandleException(nullptr);
  // With no handler installed the exception passes through SendMessageA to the caller. The
  // previous handler is put back afterwards so that the change does not outlast the test.
  EXPECT_THROW(SendMessageA(probe->Handle(), WM_THROW, 0, 0), EInvalidOperation);
  SetApplicationHandleException(previous);
}

TEST_F(ControlsWindowTest, TabOrderIsTheZOrderOfTheWindows) {
  auto* a = Make<TProbe>("A", Rect(0, 0, 10, 10));
  auto* b = Make<TProbe>("B", Rect(20, 0, 30, 10));
  auto* c = Make<TProbe>("C", Rect(40, 0, 50, 10));
  // The controls start as A, B, C. Moving C to place 0 pushes A to 1 and B to 2, and the windows
  // must follow: the form's first child window is C, then A, then B.
  c->SetTabOrder(0);
  EXPECT_EQ(c->TabOrder(), 0);
  EXPECT_EQ(a->TabOrder(), 1);
  EXPECT_EQ(b->TabOrder(), 2);
  const HWND first = GetWindow(Form()->Handle(), GW_CHILD);
  EXPECT_EQ(first, c->Handle());
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), a->Handle());
  EXPECT_EQ(GetWindow(a->Handle(), GW_HWNDNEXT), b->Handle());
  b->SetTabOrder(99);  // clamped to the last place
  EXPECT_EQ(b->TabOrder(), 2);
}

TEST_F(ControlsWindowTest, AlignedChildrenShareTheClientAreaAndAnchorsFollowResizing) {
  auto* left = Make<TProbe>("Left", Rect(0, 0, 50, 10));
  auto* client = Make<TProbe>("Client", Rect(0, 0, 10, 10));
  auto* top = Make<TProbe>("Top", Rect(0, 0, 10, 20));
  auto* corner = Make<TProbe>("Corner", Rect(300, 250, 340, 270));
  // The anchors keep the distances to the right and bottom edges. The form goes from 400 x 300 to
  // 500 x 200, so the left edge moves from 300 to 400 and the top from 250 to 150, while the size
  // stays 40 x 20.
  corner->SetAnchors({akRight, akBottom});
  // The order of these calls does not decide the layout: the top strip is aligned last, yet takes
  // the full width, the left strip gets what is below it, and the client control the remainder.
  left->SetAlign(alLeft);
  client->SetAlign(alClient);
  top->SetAlign(alTop);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 20));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 20, 50, 300));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 20, 400, 300));
  Form()->SetClientWidth(500);
  Form()->SetClientHeight(200);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 20));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 20, 50, 200));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 20, 500, 200));
  EXPECT_EQ(corner->BoundsRect(), Rect(400, 150, 440, 170));
}

// Sizes at the ends of the int range, stored or set: sums stop at the range's ends rather than
// wrap (the sanitized build fails on any wrap), and every right and bottom edge fits in an int.
TEST_F(ControlsWindowTest, GeometryStopsAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // The sums are made in 64 bits, since adding the two as ints would wrap in the very case being
  // checked.
  const auto fits = [](const TControl* c) {
    return c->Width() >= 0 && c->Height() >= 0 && std::int64_t{c->Left()} + c->Width() <= kMax &&
           std::int64_t{c->Top()} + c->Height() <= kMax;
  };
  TForm stored(nullptr);
  ReadComponentText(&stored,
                    "object Stored: TForm\n  Left = 100\n  ClientWidth = 2147483647\n"
                    "  ClientHeight = 2147483647\nend\n");
  EXPECT_TRUE(fits(&stored));
  EXPECT_EQ(stored.Left() + stored.Width(), kMax);

  // Strips of aligned children add up past the range; an anchored child far out follows a
  // parent that grows by almost the whole range.
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 100, 100);
  std::vector<TWinControl*> strips;
  // Each strip asks for the whole int range in height, so the second already starts at the largest
  // int and has no room for any height. The third would start at twice that.
  for (int i = 0; i < 3; ++i) {
    auto* strip = new TWinControl(nullptr);
    strip->SetBounds(0, 0, 10, kMax);
    strip->SetParent(&parent);
    strip->SetAlign(alTop);
    strips.push_back(strip);
  }
  auto* far = new TWinControl(nullptr);
  far->SetBounds(kMax - 10, kMax - 10, 5, 5);
  far->SetParent(&parent);
  far->SetAnchors({akRight, akBottom});
  auto* stretched = new TWinControl(nullptr);
  // Starts with its right edge at 0. The parent grows by kMax - 100, which would make the width 2
  // * kMax - 100, so it stops at kMax.
  stretched->SetBounds(-kMax, 10, kMax, 10);
  stretched->SetParent(&parent);
  stretched->SetAnchors({akLeft, akRight});
  parent.SetBounds(0, 0, kMax, kMax);
  for (const TControl* c : {static_cast<TControl*>(far), static_cast<TControl*>(stretched)})
    EXPECT_TRUE(fits(c)) << c->Left() << " " << c->Width();
  for (const TWinControl* strip : strips) EXPECT_TRUE(fits(strip)) << strip->Top();
  EXPECT_EQ(strips[1]->Top(), kMax);
  EXPECT_EQ(far->Left(), kMax);
  EXPECT_EQ(stretched->Width(), kMax);
  // A left edge at the largest int leaves no room to the right, so the width drops to 0. The
  // height may stay, as -kMax + kMax is 0.
  parent.SetBounds(kMax, -kMax, kMax, kMax);
  EXPECT_TRUE(fits(&parent));
  EXPECT_EQ(parent.Width(), 0);
}

TEST_F(ControlsWindowTest, ChildrenFollowTheParentsFontAndColourUntilGivenTheirOwn) {
  auto* probe = Make<TProbe>("Probe1", Rect(0, 0, 10, 10));
  // Following the colour is switched on here, while the font is expected to follow without being
  // asked.
  probe->SetParentColor(true);
  Form()->Font()->SetHeight(-15);
  Form()->SetColor(clYellow);
  EXPECT_EQ(probe->Font()->Height(), -15);
  EXPECT_TRUE(probe->ParentFont());
  EXPECT_EQ(probe->Color(), clYellow);
  EXPECT_EQ(probe->Brush()->Color(), clYellow);
  // The change is made on the font object and not through a setter of the probe, so the probe must
  // notice it by itself and stop following the parent.
  probe->Font()->SetHeight(-9);  // in place
  probe->SetColor(clRed);
  EXPECT_FALSE(probe->ParentFont());
  EXPECT_FALSE(probe->ParentColor());
  Form()->Font()->SetHeight(-20);
  Form()->SetColor(clLime);
  EXPECT_EQ(probe->Font()->Height(), -9);
  EXPECT_EQ(probe->Color(), clRed);
}

}  // namespace
