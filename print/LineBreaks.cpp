/*
 * Breaks a text into lines that fit a width. Pieces cuts the text wherever BreaksBetween allows it
 * for two neighbouring characters; Wrap then fills lines greedily with those pieces, and
 * WidestPiece measures them one by one. The caller supplies the measuring function, so no font is
 * known here.
 */
#include "print/LineBreaks.h"

#include <algorithm>

namespace koval::pressroom {
namespace {

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

bool IsLineEnd(char32_t c) {
  return c == '\n' || c == '\r';
}

// Ideographs, kana, hangul, CJK punctuation and full-width forms: each stands alone on a line.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Never at the start of a line.
bool IsClosing(char32_t c) {
  static const std::u32string kClosing = U")]}>,.:;!?%，。、：；！？）》」』】〕〉”’…％］｝";
  return kClosing.find(c) != std::u32string::npos;
}

// Never at the end of a line.
bool IsOpening(char32_t c) {
  static const std::u32string kOpening = U"([{<（《「『【〔〈“‘［｛￥$";
  return kOpening.find(c) != std::u32string::npos;
}

// The order of the tests matters: line ends are settled first, then blanks, then punctuation, and
// only then width. Two narrow characters such as "C-" in "ABC-123" fall through to the last test
// and stay together.
bool BreaksBetween(char32_t before, char32_t after) {
  if (IsLineEnd(before)) return !(before == '\r' && after == '\n');
  // In a run of blanks only the last one allows a break, so the whole run stays with the piece
  // before it.
  if (IsBlank(before)) return !IsBlank(after) && !IsLineEnd(after);
  if (IsBlank(after) || IsLineEnd(after)) return false;
  if (IsClosing(after) || IsOpening(before)) return false;
  return IsWide(before) || IsWide(after);
}

QString WithoutTrailingBlanks(QString text) {
  while (!text.isEmpty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == QChar(0x3000) ||
          text.back() == '\n' || text.back() == '\r'))
    text.chop(1);
  return text;
}

}  // namespace

std::vector<QString> LineBreaks::Pieces(const QString& text) {
  // In UTF-32 a character outside the basic plane is one element, so no cut can fall inside a
  // surrogate pair.
  const std::u32string chars = text.toStdU32String();
  std::vector<QString> pieces;
  size_t start = 0;
  // The step at i == chars.size() closes the last piece; an empty text never enters the loop and
  // gives no pieces.
  for (size_t i = 1; i <= chars.size(); ++i) {
    if (i < chars.size() && !BreaksBetween(chars[i - 1], chars[i])) continue;
    pieces.push_back(QString::fromStdU32String(chars.substr(start, i - start)));
    start = i;
  }
  return pieces;
}

std::vector<QString> LineBreaks::Wrap(const QString& text, double width,
                                      const std::function<double(const QString&)>& measure) {
  std::vector<QString> lines;
  QString line;
  bool lineEnded = false;
  for (const QString& piece : Pieces(text)) {
    const QString candidate = line + piece;
    // The candidate is measured without its trailing blanks, so a blank that hangs over the edge
    // does not force a new line. After a line end the next piece starts a new line whatever its
    // width.
    if (!line.isEmpty() && (lineEnded || measure(WithoutTrailingBlanks(candidate)) > width)) {
      lines.push_back(WithoutTrailingBlanks(line));
      line = piece;
    } else {
      line = candidate;
    }
    lineEnded = piece.endsWith('\n') || piece.endsWith('\r');
  }
  // A line end at the very end adds no empty line: "a\n" gives one line, while "a\n\nb" gives "a",
  // "" and "b".
  if (!line.isEmpty()) lines.push_back(WithoutTrailingBlanks(line));
  return lines;
}

double LineBreaks::WidestPiece(const QString& text,
                               const std::function<double(const QString&)>& measure) {
  double widest = 0;
  for (const QString& piece : Pieces(text))
    widest = std::max(widest, measure(WithoutTrailingBlanks(piece)));
  return widest;
}

}  // namespace koval::pressroom
