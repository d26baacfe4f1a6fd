// The demonstration read on screens of 96, 144 and 192 pixels per inch: the stored form is
// scaled once, by the ratio of its font's text height there to the stored one, and a click
// lands on the row drawn under it.
#include <gtest/gtest.h>

#include <array>

#include "app/Unit1.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/HeadlessInput.h"
#include "win32/user/Input.h"

namespace {

constexpr TColor kHeaderColor = 15325895;
constexpr TColor kItemColor1 = 15985632;

struct Density {
  int dpi;
  int textHeight;  // of the form's font, as measured once it follows the density
  int edge;        // the list box's sunken client edge
  SIZE client;     // of the window
  int header;      // the list box's header band
  std::array<int, 5> rows;
  int expanded;  // the third row, selected
};

// clang-format off
const Density kDensities[] = {
    {96,  13, 2, {441, 289}, 18, {70, 38, 22, 42, 58},     54},
    {144, 20, 3, {662, 434}, 27, {105, 57, 33, 63, 87},    81},
    {192, 25, 4, {882, 578}, 36, {140, 76, 44, 84, 116},  108},
};
// clang-format on

// Whatever a case leaves behind goes before the next one starts.
struct Session {
  explicit Session(int dpi) : desktop({2048, 1536}, dpi) {}
  // The desktop takes the application and its forms with it.
  ~Session() { Form1 = nullptr; }
  win32::headless::HeadlessDesktop desktop;
};

int RowHeight(TZestListBox* list, int row) {
  return static_cast<int>(
      SendMessageA(list->Handle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0));
}

TEST(DemoDensityTest, TheWindowScalesWithTheScreenAndClicksLandOnTheirRows) {
  for (const Density& d : kDensities) {
    SCOPED_TRACE(testing::Message() << d.dpi << " DPI");
    Session session(d.dpi);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    win32::user::RunUntilIdle();

    EXPECT_EQ(Screen->PixelsPerInch(), d.dpi);
    EXPECT_EQ(Form1->PixelsPerInch(), d.dpi);
    EXPECT_EQ(Form1->TextHeight(), d.textHeight);
    EXPECT_EQ(Form1->ClientWidth(), d.client.cx);
    EXPECT_EQ(Form1->ClientHeight(), d.client.cy);
    RECT client{};
    GetClientRect(Form1->Handle(), &client);
    EXPECT_EQ(client.right, d.client.cx) << "the window itself, not only the form's idea of it";
    EXPECT_EQ(client.bottom, d.client.cy);

    TZestListBox* list = Form1->ZestListBox1;
    EXPECT_EQ(list->HeaderHeight(), d.header);
    EXPECT_EQ(list->Height(), d.client.cy) << "still docked left";
    // The band fills the frame from the edge down to the first row.
    win32::headless::HeadlessHost& host = session.desktop.Host();
    const int probe = list->Width() - d.edge - 4;
    EXPECT_EQ(host.WindowPixel(list->Handle(), {probe, d.edge}), kHeaderColor);
    EXPECT_EQ(host.WindowPixel(list->Handle(), {probe, d.edge + d.header - 1}), kHeaderColor);
    EXPECT_EQ(host.WindowPixel(list->Handle(), {probe, d.edge + d.header + 1}), kItemColor1);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(RowHeight(list, row), d.rows[row]) << row;

    // The third row where it is drawn: below the first two, halfway down its own height.
    const int x = 120 * d.dpi / 96;
    win32::headless::ClickAt(list->Handle(), {x, d.rows[0] + d.rows[1] + d.rows[2] / 2});
    win32::user::RunUntilIdle();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(RowHeight(list, 2), d.expanded);
    RECT fourth{};
    SendMessageA(list->Handle(), LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&fourth));
    EXPECT_EQ(fourth.top, d.rows[0] + d.rows[1] + d.expanded) << "the rows below move down";
  }
}

TEST(DemoDensityTest, FontsAreMadeForTheScreen) {
  struct Case {
    int dpi;
    int eightPoints;  // TFont's default height
  } cases[] = {{96, -11}, {144, -16}, {192, -21}};
  for (const Case& c : cases) {
    win32::headless::HeadlessDesktop desktop({1024, 768}, c.dpi);
    TFont font;
    EXPECT_EQ(font.Height(), c.eightPoints) << c.dpi;
    EXPECT_EQ(font.Size(), 8) << c.dpi;
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -MulDiv(10, c.dpi, 72)) << c.dpi;
  }
}

}  // namespace
