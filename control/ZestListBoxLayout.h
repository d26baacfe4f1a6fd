// The list box control's geometry, apart from its painting: where a row's picture, caption and
// extended text go and how the texts are formatted, where the header band and its text go, and
// what the background below the rows covers. Pure functions of a row's state and the control's
// settings; the painting draws what they say, and the tests read them as tables.
#pragma once

#include <optional>

#include <vcl/Controls.h>
#include <win32/Win32.h>

// Fixed insets inside a row, whatever ItemMargin says: 3 around the picture and the text, 2
// between the picture and the text and between the caption and the extended text.
inline constexpr int kZestRowInset = 3;
inline constexpr int kZestRowGap = 2;
// The header band sits inside the 2-pixel sunken client edge; its text 2 pixels further in.
inline constexpr int kZestBandInset = 2;
inline constexpr int kZestHeaderTextInset = 2;

// What a row's layout depends on.
struct TZestRowState {
  int Width = 0;  // the row's rectangle
  int Height = 0;
  bool HasItem = true;  // a row without an item (a loose string) has only its caption
  bool Selected = false;
  bool Expanded = false;  // the item's flag as the painting finds it
  bool HasExText = false;
  int PictureWidth = -1;  // -1: no picture graphic
  int ExPictureWidth = -1;
  TAlignment Alignment = taLeftJustify;  // the control's, for the caption
  int Inset = kZestRowInset;  // the fixed insets, scaled with the control on a denser screen
  int Gap = kZestRowGap;
};

enum class TZestRowPicture { None, Picture, ExPicture };

struct TZestRowLayout {
  TZestRowPicture Picture = TZestRowPicture::None;
  POINT PictureAt{};   // row coordinates
  RECT CaptionRect{};  // row coordinates
  UINT CaptionFormat = 0;
  bool ShowExText = false;
  UINT ExTextFormat = 0;  // the extended text goes under the caption: see ExTextRect
  int Gap = kZestRowGap;  // between the caption and the extended text
};

TZestRowLayout ZestRowLayout(const TZestRowState& State);

// The extended text's rectangle once the caption has been drawn `CaptionHeight` high (DrawText's
// result).
RECT ZestExTextRect(const TZestRowLayout& Layout, int CaptionHeight);

// The header band in window coordinates, its text rectangle and text format.
// The insets are the fixed ones unless the control is scaled.
RECT ZestHeaderBandRect(int WindowWidth, int HeaderHeight, int BandInset = kZestBandInset);
RECT ZestHeaderTextRect(int WindowWidth, int HeaderHeight, int BandInset = kZestBandInset,
                        int TextInset = kZestHeaderTextInset);
UINT ZestHeaderTextFormat(TAlignment Alignment);
// The client area WM_NCCALCSIZE proposes, less the band's height at its top: the band sits
// between the frame and the rows.
RECT ZestClientBelowBand(const RECT& Proposed, int HeaderHeight);

// The client area below the rows: `LastRowBottom` is the bottom of the last row in client
// coordinates (LB_GETITEMRECT).
RECT ZestBackgroundRect(const RECT& Client, int LastRowBottom);

// How the skin is cut over a selected row: the whole skin is the source, its corners Margin
// pixels square, drawn DestMargin pixels square in the row (the margin at the control's scale).
// Worked out once per row, before anything is drawn; none for a skin without an image, whose
// selected rows keep their unselected colour. The margins are not clamped to the skin or the row:
// NineSliceBlt issues the transfers they give, whatever their extents.
struct TZestSkinCut {
  int SourceWidth = 0;
  int SourceHeight = 0;
  int Margin = 0;
  int DestMargin = 0;
};
std::optional<TZestSkinCut> ZestSkinCut(int SkinWidth, int SkinHeight, int Margin, int DestMargin);
