/*
 * Turns the cashier lines text into typed records, taking all of it or none. ReadCashierLines cuts
 * the text at each TAB and gives the piece to ReadLine, which pulls eight fields in fixed order
 * through a FieldReader. The reader holds the unread rest of the line, and a field that parses
 * takes its closing comma along, so a well formed line ends with nothing left.
 */
#include "standins/financedb/tillhouse/CashierLines.h"

#include <charconv>
#include <cstdlib>

#include "standins/financedb/FinanceFrame.h"

namespace koval::tillhouse {
namespace {

// Reads fields off the front of one line, each closed by ",".
class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : rest_(line) {}

  std::optional<int32_t> Int() {
    const std::optional<std::string_view> field = Plain();
    if (!field || field->empty()) return std::nullopt;
    int32_t value = 0;
    // from_chars stops at the first character it can't use, so the end is compared too: "12x"
    // yields 12 but is refused. A value outside 32 bits is refused as well.
    const auto [end, error] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (error != std::errc() || end != field->data() + field->size()) return std::nullopt;
    return value;
  }
  std::optional<std::string> Number() {
    const std::optional<std::string_view> field = Plain();
    if (!field || !financedb::IsAmountText(*field)) return std::nullopt;
    return std::string(*field);
  }
  // '...', with '' standing for one quote.
  std::optional<std::string> Quoted() {
    if (rest_.empty() || rest_.front() != '\'') return std::nullopt;
    std::string value;
    size_t at = 1;
    // For 'a''b', the quote at 2 has another at 3, so a' is kept and the search resumes at 4; the
    // quote at 5 has a comma after it, which gives a'b and drops seven characters.
    for (;;) {
      const size_t quote = rest_.find('\'', at);
      if (quote == std::string_view::npos) return std::nullopt;
      value.append(rest_.substr(at, quote - at));
      if (quote + 1 < rest_.size() && rest_[quote + 1] == '\'') {
        value += '\'';
        at = quote + 2;
        continue;
      }
      if (quote + 1 >= rest_.size() || rest_[quote + 1] != ',') return std::nullopt;
      rest_.remove_prefix(quote + 2);
      return value;
    }
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::optional<std::string_view> Plain() {
    const size_t comma = rest_.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view field = rest_.substr(0, comma);
    rest_.remove_prefix(comma + 1);
    return field;
  }
  std::string_view rest_;
};

std::optional<CashierLine> ReadLine(std::string_view text) {
  FieldReader fields(text);
  CashierLine line;
  // Each call starts where the last one stopped, so these statements must keep the order of the
  // line's fields.
  const auto billType = fields.Int();
  auto billNumber = fields.Quoted();
  auto summary = fields.Quoted();
  auto party = fields.Quoted();
  const auto subject = fields.Int();
  const auto direction = fields.Int();
  auto amount = fields.Number();
  auto date = fields.Quoted();
  if (!billType || !billNumber || !summary || !party || !subject || !direction || !amount ||
      !date || !fields.AtEnd() || (*direction != 1 && *direction != -1))
    return std::nullopt;
  return CashierLine{
      *billType,  std::move(*billNumber), std::move(*summary), std::move(*party), *subject,
      *direction, std::move(*amount),     std::move(*date)};
}

}  // namespace

std::optional<std::vector<CashierLine>> ReadCashierLines(std::string_view text) {
  std::vector<CashierLine> lines;
  while (!text.empty()) {
    // A TAB inside a quoted text would end the line early; the writer keeps none there, and a
    // line cut short this way is refused as malformed.
    const size_t tab = text.find('\t');
    // The last line needs its TAB too. An empty text skips the loop and gives an empty list, not
    // nullopt.
    if (tab == std::string_view::npos) return std::nullopt;
    std::optional<CashierLine> line = ReadLine(text.substr(0, tab));
    if (!line) return std::nullopt;
    lines.push_back(std::move(*line));
    text.remove_prefix(tab + 1);
  }
  return lines;
}

}  // namespace koval::tillhouse
