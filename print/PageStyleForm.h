#pragma once
// What the page style page decides without its widgets: the marks of its two column lists, the
// checks of the print date and of the typed numbers, and the values it corrects when it opens.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/StyleSheetValues.h"

namespace koval::pressroom {

class PageStyleForm {
 public:
  static constexpr int kDateLength = 10;

  struct RefusedNumber {
    int PageStyleValues::*value;
    std::string message;  // names the field and what it takes
  };

  // Finance lines on put unit captions on; a start page below 1 becomes 1.
  static void Opening(PageStyleValues& values);
  // The entry with its mark switched: "X" becomes a blank and anything else "X".
  static std::string Toggled(std::string entry);
  // Choosing entry index of the capitals list: a marked entry loses its mark (the chosen
  // column stays); any other becomes the only marked one and the chosen column.
  static void ChooseCapitalsColumn(std::vector<std::string>& list, int index, int& chosen);
  // The first number the operator can see and type that no page can be laid out with (or whose
  // field was left empty: kNoNumber); nullopt when all of them can. The hidden numbers pass
  // through as the drawer held them.
  static std::optional<RefusedNumber> CheckNumbers(const PageStyleValues& values);
  // What the field of a number the operator can type takes, as its refusal says it
  // ("每行数据高度应在10到50之间"); empty for a hidden number.
  static std::string Takes(int PageStyleValues::*value);
  // The value of a number field left empty, which no field takes.
  static constexpr int kNoNumber = std::numeric_limits<int>::min();
  // A typed date as "%04d-%02d-%02d"; nullopt for text that is no date. Year, month and day in
  // that order, separated by "-", "/" or "." (or written with 年, 月, 日).
  static std::optional<std::string> ParsePrintDate(std::string_view text);
};

}  // namespace koval::pressroom
