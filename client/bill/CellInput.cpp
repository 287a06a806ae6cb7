/*
 * Decides whether text typed for a column fits the column's type code, and words the message when
 * it does not. CellInputAccepted shows the refusal that CellInputRefusal returns, which in turn
 * relies on ReadFigure for numbers and ParseDate for dates. The check itself shows nothing, so it
 * can be used without a prompt.
 */
#include "client/bill/CellInput.h"

#include <QDate>
#include <cstdint>
#include <limits>
#include <regex>

#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"

#include "platform/text/Trim.h"

namespace koval::client {

std::optional<ParsedDate> ParseDate(std::string_view text) {
  // Compiled once, on the first call. The two separators are matched separately, so "2001-1/5" is
  // read as well.
  static const std::regex date(
      R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(\s+\d{1,2}:\d{2}(:\d{2})?)?$)");
  const std::string trimmed(text::Trim(text));
  std::smatch m;
  if (!std::regex_match(trimmed, m, date)) return std::nullopt;
  ParsedDate d{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  // The pattern checks digit counts alone; 2001-02-30 passes it and is turned away here.
  if (!QDate::isValid(d.year, d.month, d.day)) return std::nullopt;
  return d;
}

std::optional<std::string> CellInputRefusal(int typeCode, const std::string& text) {
  switch (typeCode) {
    case 2: {
      const text::TypedFigure figure = text::ReadFigure(text);
      if (figure.reading == text::FigureReading::NotAFigure) return "数据格式错误!";
      // A valid figure such as "1.5" is still refused here for its point; empty text passes the
      // loop.
      for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '-') return "请输入整数!";
      // 2147483647 is accepted and 2147483648 refused. A figure beyond ReadFigure's own bound is
      // caught by the first test.
      if (!figure.IsFigure() || figure.value < std::numeric_limits<int32_t>::min() ||
          figure.value > std::numeric_limits<int32_t>::max())
        return "数值超出范围,整数最大为2147483647!";
      return std::nullopt;
    }
    case 3:
      switch (text::ReadFigure(text).reading) {
        case text::FigureReading::Figure:
          return std::nullopt;
        case text::FigureReading::BeyondBound:
          return text::BeyondBoundText();
        case text::FigureReading::NotAFigure:
          break;
      }
      return "数据格式错误!";
    case 4:
      if (!ParseDate(text)) return "您录入的日期格式错误，请参照下列格式录入'2001-01-01'";
      return std::nullopt;
    // Other type codes accept any text.
    default:
      return std::nullopt;
  }
}

std::string ComputedBeyondBoundText(std::string_view typedCaption, std::string_view typed,
                                    std::string_view computedCaption) {
  return std::string(typedCaption) + "为" + std::string(typed) + "时" +
         std::string(computedCaption) + "超出范围,整数部分最多" +
         std::to_string(text::kFigureDigits) + "位!请更正" + std::string(typedCaption) + "。";
}

bool CellInputAccepted(int typeCode, const std::string& text) {
  if (auto refusal = CellInputRefusal(typeCode, text)) {
    Prompt(*refusal, ui::MessageIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace koval::client
