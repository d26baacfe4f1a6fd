// The control's geometry as tables over its pure layout functions: a row's picture, caption and
// extended text for its state and the control's settings, the header band and its text, and the
// background below the rows.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "control/ZestListBoxLayout.h"

namespace {

constexpr UINT kSingle = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
constexpr UINT kWrapped = DT_END_ELLIPSIS | DT_WORDBREAK;

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST(ZestLayout, RowPictureCaptionAndExtendedText) {
  using P = TZestRowPicture;
  struct Case {
    const char* what;
    TZestRowState state;
    P picture;
    RECT caption;
    UINT captionFormat;
    bool showExText;
  };
  // A 200 x 54 row; pictures 16 (own) and 48 (extended) wide. Insets stay 3 and 2 whatever
  // ItemMargin is (it is no input).
  const auto row = [](bool selected, bool expanded, bool exText, int picture, int exPicture,
                      TAlignment alignment = taLeftJustify, bool hasItem = true) {
    return TZestRowState{200,    54,      hasItem,   selected, expanded,
                         exText, picture, exPicture, alignment};
  };
  const Case cases[] = {
      {"plain row", row(false, false, false, -1, -1), P::None, {3, 3, 197, 51}, kSingle, false},
      {"own picture",
       row(false, false, true, 16, 48),
       P::Picture,
       {21, 3, 197, 51},
       kSingle,
       false},
      {"picture without an image",
       row(false, false, false, 0, -1),
       P::Picture,
       {5, 3, 197, 51},
       kSingle,
       false},
      {"expanded", row(true, true, true, 16, 48), P::ExPicture, {53, 3, 197, 51}, kWrapped, true},
      {"expanded, no extended picture",
       row(true, true, true, 16, -1),
       P::Picture,
       {21, 3, 197, 51},
       kWrapped,
       true},
      {"expanded, no extended text",
       row(true, true, false, 16, 48),
       P::ExPicture,
       {53, 3, 197, 51},
       kSingle,
       false},
      // With AllowExpand off a selected row keeps its flag clear: its own picture, the caption
      // wrapped for the extended text, which is not shown.
      {"selected, not expanded",
       row(true, false, true, 16, 48),
       P::Picture,
       {21, 3, 197, 51},
       kWrapped,
       false},
      // AllowExpand switched off while expanded: the flag stays, so does the expanded content.
      {"expanded, deselected",
       row(false, true, true, 16, 48),
       P::ExPicture,
       {53, 3, 197, 51},
       kSingle,
       false},
      {"no item",
       row(true, true, true, 16, 48, taLeftJustify, false),
       P::None,
       {3, 3, 197, 51},
       kSingle,
       false},
      {"right-aligned",
       row(false, false, false, -1, -1, taRightJustify),
       P::None,
       {3, 3, 197, 51},
       kSingle | DT_RIGHT,
       false},
      {"centred, expanded",
       row(true, true, true, -1, -1, taCenter),
       P::None,
       {3, 3, 197, 51},
       kWrapped | DT_CENTER,
       true},
  };
  for (const Case& c : cases) {
    const TZestRowLayout layout = ZestRowLayout(c.state);
    EXPECT_EQ(layout.Picture, c.picture) << c.what;
    if (layout.Picture != P::None) {
      EXPECT_EQ(layout.PictureAt.x, 3) << c.what;
      EXPECT_EQ(layout.PictureAt.y, 3) << c.what;
    }
    EXPECT_TRUE(layout.CaptionRect == c.caption) << c.what << ": " << Show(layout.CaptionRect);
    EXPECT_EQ(layout.CaptionFormat, c.captionFormat) << c.what;
    EXPECT_EQ(layout.ShowExText, c.showExText) << c.what;
    // The extended text is left-aligned whatever the caption's alignment.
    EXPECT_EQ(layout.ExTextFormat, kWrapped) << c.what;
  }
}

TEST(ZestLayout, ExtendedTextStartsTwoPixelsUnderTheCaption) {
  const TZestRowLayout layout = ZestRowLayout({200, 54, true, true, true, true, 48, -1});
  const std::pair<int, RECT> cases[] = {
      {13, {53, 18, 197, 51}},
      {26, {53, 31, 197, 51}},
      {0, {53, 5, 197, 51}},
      {std::numeric_limits<int>::max(), {53, std::numeric_limits<LONG>::max(), 197, 51}}};
  for (const auto& [captionHeight, expected] : cases)
    EXPECT_TRUE(ZestExTextRect(layout, captionHeight) == expected)
        << captionHeight << ": " << Show(ZestExTextRect(layout, captionHeight));
}

TEST(ZestLayout, HeaderBandAndItsText) {
  struct Case {
    int width, headerHeight;
    RECT band, text;
  };
  const Case cases[] = {
      {200, 18, {2, 2, 198, 20}, {4, 2, 196, 20}},
      {233, 30, {2, 2, 231, 32}, {4, 2, 229, 32}},
      {200, 0, {2, 2, 198, 2}, {4, 2, 196, 2}},
      {200,
       std::numeric_limits<int>::max(),
       {2, 2, 198, std::numeric_limits<LONG>::max()},
       {4, 2, 196, std::numeric_limits<LONG>::max()}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ZestHeaderBandRect(c.width, c.headerHeight) == c.band)
        << c.headerHeight << ": " << Show(ZestHeaderBandRect(c.width, c.headerHeight));
    EXPECT_TRUE(ZestHeaderTextRect(c.width, c.headerHeight) == c.text) << c.headerHeight;
    // The rows start where the band ends, inside the same two-pixel frame.
    const RECT proposed{2, 2, c.width - 2, 150};
    const RECT client = ZestClientBelowBand(proposed, c.headerHeight);
    EXPECT_EQ(client.top, c.band.bottom) << c.headerHeight;
    EXPECT_TRUE(client.left == proposed.left && client.right == proposed.right &&
                client.bottom == proposed.bottom)
        << Show(client);
  }
  // One line, centred vertically, cut with an ellipsis, aligned as asked.
  const std::pair<TAlignment, UINT> formats[] = {{taLeftJustify, DT_LEFT},
                                                 {taRightJustify, DT_RIGHT},
                                                 {taCenter, DT_CENTER},
                                                 {static_cast<TAlignment>(255), DT_LEFT}};
  for (const auto& [alignment, bits] : formats)
    EXPECT_EQ(ZestHeaderTextFormat(alignment), DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | bits)
        << int(alignment);
}

TEST(ZestLayout, BackgroundIsTheClientAreaBelowTheRows) {
  const RECT client{0, 0, 196, 178};
  const std::pair<int, RECT> cases[] = {
      {0, {0, 0, 196, 178}},           {60, {0, 60, 196, 178}}, {178, {0, 178, 196, 178}},
      {5'400'000, {0, 178, 196, 178}},  // rows beyond the bottom: nothing left to fill
      {-20, {0, 0, 196, 178}},
  };
  for (const auto& [rows, expected] : cases)
    EXPECT_TRUE(ZestBackgroundRect(client, rows) == expected)
        << rows << ": " << Show(ZestBackgroundRect(client, rows));
}

}  // namespace
