#pragma once
// Where a text may go onto a new line when it is wider than its box: after blanks, and between
// two characters of which one is an ideograph (or another full-width character), but never
// before closing punctuation or after opening punctuation. A run of Latin letters, digits and
// their punctuation ("3.33333333", "ABC-123", "1,234.50") is one word and is never broken.
#include <QString>
#include <functional>
#include <vector>

namespace koval::pressroom {

class LineBreaks {
 public:
  // The pieces that are never broken, in order; a piece ends with the blanks after it. Line
  // ends ("\n", "\r\n") end a piece too and stay at its end.
  static std::vector<QString> Pieces(const QString& text);
  // The lines of a text no wider than width where it can be helped; a piece wider than width
  // gets a line of its own and is not broken. Blanks at the end of a line are dropped.
  static std::vector<QString> Wrap(const QString& text, double width,
                                   const std::function<double(const QString&)>& measure);
  // The widest piece without its blanks.
  static double WidestPiece(const QString& text,
                            const std::function<double(const QString&)>& measure);
};

}  // namespace koval::pressroom
