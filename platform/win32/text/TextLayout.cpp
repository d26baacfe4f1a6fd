#include "win32/text/TextLayout.h"

#include <algorithm>
#include <limits>

#include "win32/text/LineBreaks.h"

namespace win32::text {

namespace {

constexpr std::string_view kEllipsis = "...";

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

int Clamp32(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Widths saturate here: far wider than any surface, far from overflowing.
constexpr std::int64_t kWidthLimit = std::int64_t{1} << 30;

// The pen position after `s`, drawn from x.
int AdvanceOver(int x, std::string_view s, const CharWidths& widths, int tabWidth) {
  std::int64_t pen = x;
  for (char c : s) {
    if (c == '\t' && tabWidth > 0)
      pen = (pen / tabWidth + 1) * tabWidth;
    else
      pen += widths.Advance(static_cast<unsigned char>(c));
    pen = std::min(pen, kWidthLimit);
  }
  return static_cast<int>(pen);
}

// '&x' shows x underlined, '&&' one '&'; a lone '&' at the very end is dropped. The prefix takes
// no width because it is gone before anything is measured.
void StripPrefixes(std::string_view text, UINT format, std::string& out,
                   std::vector<std::uint8_t>& marks) {
  out.clear();
  marks.clear();
  if (format & DT_NOPREFIX) {
    out.assign(text);
    marks.assign(text.size(), 0);
    return;
  }
  const std::uint8_t mark = (format & DT_HIDEPREFIX) ? 0 : 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&') {
      if (i + 1 == text.size()) break;
      c = text[++i];
      out.push_back(c);
      marks.push_back(c == '&' || IsLineBreak(c) ? 0 : mark);
      continue;
    }
    out.push_back(c);
    marks.push_back(0);
  }
}

enum class Ellipsis { None, End, Word, Path };

// Breaks the prefix-processed source into lines (first as source ranges kept in out.lines),
// then writes each line's drawn text, shortened by an ellipsis where the format asks for one.
class Layouter {
 public:
  Layouter(const LayoutRequest& request, const CharWidths& widths, TextLayout& out)
      : request_(request),
        widths_(widths),
        out_(out),
        src_(out.source),
        tabWidth_((request.format & DT_EXPANDTABS) ? request.tabWidth : 0) {}

  void Run() {
    out_.lines.clear();
    // Text of single bytes (any text in a single-byte page, ASCII in UTF-8) needs no tables.
    unicode_ = request_.utf8 &&
               std::any_of(src_.begin(), src_.end(), [](char c) { return (c & 0x80) != 0; });
    if (unicode_) FindBreaks(src_, out_.breaks);
    SplitParagraphs();
    WriteLines();
  }

 private:
  int Width(std::string_view s) const { return widths_.Width(s, tabWidth_); }
  int Width(std::size_t begin, std::size_t end) const { return Width(Source(begin, end)); }
  std::string_view Source(std::size_t begin, std::size_t end) const {
    return std::string_view(src_).substr(begin, end - begin);
  }

  // Whether text may be cut before src_[i]: between grapheme clusters.
  bool ClusterAt(std::size_t i) const {
    return !unicode_ || i >= src_.size() || (out_.breaks[i] & kClusterStart);
  }

  // Whether a line may break before src_[i], besides at spaces. Between two ASCII characters
  // only spaces break, as in a single-byte page, so that Latin text wraps alike in every page;
  // elsewhere the Unicode opportunities do (between ideographs, Thai words, after a dash).
  bool BreakAt(std::size_t i) const {
    if (!unicode_ || i == 0 || i >= src_.size() || !(out_.breaks[i] & kLineBreak)) return false;
    return ((src_[i - 1] | src_[i]) & 0x80) != 0;
  }

  // The end of the longest prefix of [begin, end) that is at most `budget` wide; it ends
  // between clusters.
  std::size_t FittingPrefix(std::size_t begin, std::size_t end, std::int64_t budget) const {
    if (unicode_) return FittingClusters(begin, end, budget);
    int x = 0;
    for (std::size_t i = begin; i < end; ++i) {
      x = AdvanceOver(x, Source(i, i + 1), widths_, tabWidth_);
      if (x > budget) return i;
    }
    return end;
  }

  // FittingPrefix for UTF-8: prefixes are measured whole, as they are shaped and drawn, and
  // found by bisection over the cluster boundaries (wider prefixes are never narrower).
  std::size_t FittingClusters(std::size_t begin, std::size_t end, std::int64_t budget) const {
    thread_local std::vector<std::size_t> cuts;
    cuts.clear();
    for (std::size_t i = begin + 1; i <= end; ++i)
      if (ClusterAt(i)) cuts.push_back(i);
    std::size_t lo = 0, hi = cuts.size();  // cuts[0, lo) fit; cuts[hi, size) do not
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (Width(begin, cuts[mid]) <= budget)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo == 0 ? begin : cuts[lo - 1];
  }

  void AddSourceLine(std::size_t begin, std::size_t end) {
    out_.lines.push_back({begin, end - begin, 0});
  }

  void SplitParagraphs() {
    const std::size_t n = src_.size();
    const bool wrap = (request_.format & DT_WORDBREAK) && !(request_.format & DT_SINGLELINE);
    auto paragraph = [&](std::size_t b, std::size_t e) {
      if (wrap)
        Wrap(b, e);
      else
        AddSourceLine(b, e);
    };
    if (request_.format & DT_SINGLELINE) {
      paragraph(0, n);
      return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!IsLineBreak(src_[i])) continue;
      paragraph(start, i);
      if (src_[i] == '\r' && i + 1 < n && src_[i + 1] == '\n') ++i;
      start = i + 1;
    }
    if (start < n || out_.lines.empty()) paragraph(start, n);
  }

  // Greedy word wrap at spaces and (UTF-8) at the other break opportunities. The spaces where a
  // line breaks belong to neither line; a word wider than the line gets a line of its own,
  // split (between clusters) only in edit-control mode.
  void Wrap(std::size_t begin, std::size_t end) {
    const int width = request_.width;
    std::size_t pos = begin;
    while (true) {
      const std::size_t lineStart = pos;
      std::size_t lineEnd = pos, cursor = pos;
      int x = 0;
      bool any = false;
      while (true) {
        std::size_t word = cursor;
        while (word < end && src_[word] == ' ') ++word;
        if (word == end) break;
        std::size_t wordEnd = word + 1;
        while (wordEnd < end && src_[wordEnd] != ' ' && !BreakAt(wordEnd)) ++wordEnd;
        // Shaped text is measured whole, as it is drawn; single bytes add up.
        const int next = unicode_ ? Width(lineStart, wordEnd)
                                  : AdvanceOver(x, Source(cursor, wordEnd), widths_, tabWidth_);
        if (any && next > width) break;
        x = next;
        lineEnd = cursor = wordEnd;
        any = true;
      }
      if (any && x > width && (request_.format & DT_EDITCONTROL)) {
        const std::size_t fit = FittingPrefix(lineStart, lineEnd, width);
        lineEnd = fit > lineStart ? fit : NextCluster(lineStart, lineEnd);
      }
      AddSourceLine(lineStart, lineEnd);
      pos = lineEnd;
      while (pos < end && src_[pos] == ' ') ++pos;
      if (pos >= end) break;
    }
  }

  std::size_t NextCluster(std::size_t i, std::size_t end) const {
    do ++i;
    while (i < end && !ClusterAt(i));
    return i;
  }

  // In edit-control mode a line that would only partly show is not drawn; the first line
  // always is, so that a short rectangle still shows the start of the text.
  std::size_t VisibleLineCount() const {
    const std::size_t count = out_.lines.size();
    const UINT f = request_.format;
    if (!(f & DT_EDITCONTROL) || (f & (DT_CALCRECT | DT_SINGLELINE)) || request_.lineHeight <= 0)
      return count;
    const auto full = static_cast<std::size_t>(std::max(0, request_.height) / request_.lineHeight);
    return std::clamp<std::size_t>(full, 1, count);
  }

  Ellipsis EllipsisFor(std::size_t line, std::size_t visible, std::size_t begin,
                       std::size_t end) const {
    const UINT f = request_.format;
    if (!(f & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))) return Ellipsis::None;
    // Lines dropped below (edit-control mode): the last one shown ends in dots.
    const bool lastVisible = line + 1 == visible;
    if ((f & DT_END_ELLIPSIS) && lastVisible && visible < out_.lines.size()) return Ellipsis::End;
    // An empty line has nothing to cut, however narrow (even inverted) the rectangle.
    if (begin == end || Width(begin, end) <= request_.width) return Ellipsis::None;
    if (f & DT_PATH_ELLIPSIS) return Ellipsis::Path;
    if (f & DT_WORD_ELLIPSIS) return Ellipsis::Word;
    // Wrapped text only gets an ellipsis at the end of the string; a long word in the middle is
    // clipped.
    const bool wrapped = (f & DT_WORDBREAK) && !(f & DT_SINGLELINE);
    if (wrapped && line + 1 != out_.lines.size()) return Ellipsis::None;
    return Ellipsis::End;
  }

  void Append(std::size_t begin, std::size_t end) {
    out_.text.append(src_, begin, end - begin);
    out_.marks.insert(out_.marks.end(),
                      out_.sourceMarks.begin() + static_cast<std::ptrdiff_t>(begin),
                      out_.sourceMarks.begin() + static_cast<std::ptrdiff_t>(end));
  }

  void AppendEllipsis() {
    out_.shortened = true;
    out_.text.append(kEllipsis);
    out_.marks.insert(out_.marks.end(), kEllipsis.size(), 0);
  }

  void WriteEnd(std::size_t begin, std::size_t end) {
    Append(begin, FittingPrefix(begin, end, std::int64_t{request_.width} - Width(kEllipsis)));
    AppendEllipsis();
  }

  // Whole words (ending where a line could break) that fit with the ellipsis; the first word cut
  // like an end ellipsis otherwise.
  void WriteWord(std::size_t begin, std::size_t end) {
    const std::int64_t budget = std::int64_t{request_.width} - Width(kEllipsis);
    std::size_t best = begin;
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (!(src_[i] == ' ' || BreakAt(i)) || src_[i - 1] == ' ') continue;
      if (Width(begin, i) > budget) break;
      best = i;
    }
    if (best == begin) return WriteEnd(begin, end);
    Append(begin, best);
    AppendEllipsis();
  }

  // Keeps the part from the last backslash on and elides the middle; without a backslash the
  // whole line is the tail's head and it ends in the ellipsis.
  void WritePath(std::size_t begin, std::size_t end) {
    const std::size_t slash = Source(begin, end).rfind('\\');
    if (slash == std::string_view::npos) return WriteEnd(begin, end);
    const std::size_t tail = begin + slash;
    const std::int64_t budget = std::int64_t{request_.width} - Width(kEllipsis) - Width(tail, end);
    Append(begin, FittingPrefix(begin, tail, budget));
    AppendEllipsis();
    Append(tail, end);
  }

  void WriteLines() {
    out_.text.clear();
    out_.marks.clear();
    out_.widest = 0;
    out_.shortened = false;
    const std::size_t visible = VisibleLineCount();
    for (std::size_t i = 0; i < visible; ++i) {
      const std::size_t begin = out_.lines[i].begin, end = begin + out_.lines[i].length;
      const std::size_t outBegin = out_.text.size();
      const Ellipsis ellipsis = EllipsisFor(i, visible, begin, end);
      switch (ellipsis) {
        case Ellipsis::None:
          Append(begin, end);
          break;
        case Ellipsis::End:
          WriteEnd(begin, end);
          break;
        case Ellipsis::Word:
          WriteWord(begin, end);
          break;
        case Ellipsis::Path:
          WritePath(begin, end);
          break;
      }
      LayoutLine& line = out_.lines[i];
      line.begin = outBegin;
      line.length = out_.text.size() - outBegin;
      line.width = Width(std::string_view(out_.text).substr(outBegin));
      line.ellipsis = ellipsis != Ellipsis::None;
      out_.widest = std::max(out_.widest, line.width);
    }
    out_.lines.resize(visible);
  }

  const LayoutRequest& request_;
  const CharWidths& widths_;
  TextLayout& out_;
  const std::string& src_;
  int tabWidth_;
  bool unicode_ = false;  // UTF-8 text with characters beyond ASCII: out_.breaks is filled
};

}  // namespace

void LayOutText(std::string_view text, const LayoutRequest& request, const CharWidths& widths,
                TextLayout& out) {
  StripPrefixes(text, request.format, out.source, out.sourceMarks);
  Layouter(request, widths, out).Run();
}

int CharWidths::Width(std::string_view s, int tabWidth) const {
  return AdvanceOver(0, s, *this, tabWidth);
}

int LineWidth(std::string_view line, const CharWidths& widths, int tabWidth) {
  return widths.Width(line, tabWidth);
}

int LineLeft(const RECT& rc, UINT format, int lineWidth) {
  if (format & DT_CENTER)
    return Clamp32(rc.left + (std::int64_t{rc.right} - rc.left - lineWidth) / 2);
  if (format & DT_RIGHT) return Clamp32(std::int64_t{rc.right} - lineWidth);
  return rc.left;
}

Placement PlaceLines(const TextLayout& layout, const RECT& rc, UINT format, int lineHeight) {
  Placement p;
  const std::int64_t total = static_cast<std::int64_t>(layout.lines.size()) * lineHeight;
  std::int64_t top = rc.top;
  const bool single = format & DT_SINGLELINE;
  const bool positioned = single && (format & (DT_VCENTER | DT_BOTTOM));
  if (single && (format & DT_VCENTER))
    top = rc.top + (std::int64_t{rc.bottom} - rc.top - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM))
    top = std::int64_t{rc.bottom} - lineHeight;
  p.firstLineTop = Clamp32(top);
  // Positioned single lines report where the text ends, measured from the top.
  p.result = Clamp32(positioned && !(format & DT_CALCRECT) ? top - rc.top + lineHeight : total);

  // With an ellipsis flag a word too wide in the middle of wrapped text is cut at the edge, so it
  // does not widen the rectangle; a shortened line is drawn whole, and when not even the
  // ellipsis fits the rectangle grows to enclose it, so that a cell sized from it holds the text.
  std::int64_t width = layout.widest;
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    const std::int64_t given = std::max<std::int64_t>(0, std::int64_t{rc.right} - rc.left);
    width = 0;
    for (const LayoutLine& line : layout.lines)
      width = std::max<std::int64_t>(
          width, line.ellipsis ? line.width : std::min<std::int64_t>(line.width, given));
  }
  p.calcRect = {rc.left, rc.top, Clamp32(rc.left + width), Clamp32(rc.top + total)};
  return p;
}

}  // namespace win32::text
