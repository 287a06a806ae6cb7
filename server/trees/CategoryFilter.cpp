/*
 * Turns a stored filter text into an SQL operator and integer values, then hands them out as a
 * condition and the parameter to bind to it. Parse tries the list form first and the comparisons
 * after it, and text that fits neither ends in Refuse. Condition and Value both follow list_, so
 * the placeholder's type and the bound value agree.
 */
#include "server/trees/CategoryFilter.h"

#include <charconv>
#include <utility>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"

namespace koval::server {
namespace {

// Takes the whole filter, not the failing piece, so the message shows the text as it was stored.
[[noreturn]] void Refuse(std::string_view whole) {
  throw db::Error("无法识别的过滤条件: \"" + std::string(whole) + "\"");
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Takes a keyword (any letter case) from the front of rest.
bool TakeWord(std::string_view& rest, std::string_view word) {
  // rest changes only on a match, so a failed try leaves it ready for the next form.
  std::string_view s = text::TrimLeft(rest);
  if (s.size() < word.size() || !text::EqualsNoCase(s.substr(0, word.size()), word)) return false;
  // The keyword must end here: "in(0,1)" passes, "index" does not.
  if (s.size() > word.size() && IsWordChar(s[word.size()])) return false;
  rest = s.substr(word.size());
  return true;
}

// An integer, possibly signed, possibly quoted as a text the database would convert.
int32_t ParseValue(std::string_view item, std::string_view whole) {
  item = text::Trim(item);
  if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'')
    item = text::Trim(item.substr(1, item.size() - 2));
  // std::from_chars accepts a minus sign but no plus, so the plus is dropped first.
  if (item.size() > 1 && item.front() == '+') item.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  // Digits followed by other text, and numbers beyond int32_t, are refused rather than cut short.
  if (item.empty() || ec != std::errc() || end != item.data() + item.size()) Refuse(whole);
  return value;
}

// "(v1, v2, ...)" and nothing after it.
std::vector<int32_t> ParseList(std::string_view rest, std::string_view whole) {
  rest = text::Trim(rest);
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') Refuse(whole);
  rest = rest.substr(1, rest.size() - 2);
  std::vector<int32_t> values;
  while (true) {
    size_t comma = rest.find(',');
    // An empty piece is refused by ParseValue, so "()" and "(1,)" both fail; without a comma,
    // substr takes all that is left.
    values.push_back(ParseValue(rest.substr(0, comma), whole));
    if (comma == std::string_view::npos) return values;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace

CategoryFilter CategoryFilter::Parse(std::string_view text) {
  const std::string_view whole = text::Trim(text);
  CategoryFilter filter;
  if (whole.empty()) return filter;
  std::string_view rest = whole;
  const bool negated = TakeWord(rest, "not");
  if (TakeWord(rest, "in")) {
    // The operators are literals, so the view in operator_ stays valid after text is gone.
    filter.operator_ = negated ? "<> all" : "= any";
    filter.list_ = true;
    filter.values_ = ParseList(rest, whole);
    return filter;
  }
  // "not" goes with a list only; "not =1" is refused.
  if (negated) Refuse(whole);
  // The designer's operator and ours; two-character ones first, so "<=" is not read as "<".
  static constexpr std::pair<std::string_view, std::string_view> kComparisons[] = {
      {"<>", "<>"}, {"!=", "<>"}, {"<=", "<="}, {">=", ">="}, {"=", "="}, {"<", "<"}, {">", ">"},
  };
  for (const auto& [symbol, sqlOperator] : kComparisons) {
    if (!rest.starts_with(symbol)) continue;
    filter.operator_ = sqlOperator;
    filter.values_ = {ParseValue(rest.substr(symbol.size()), whole)};
    return filter;
  }
  Refuse(whole);
}

// With operand l_type and placeholder $2, "in (0,1)" gives "l_type = any($2::int[])" and ">= '0'"
// gives "l_type >= $2". An empty filter gives "true", which holds no placeholder.
std::string CategoryFilter::Condition(std::string_view operand,
                                      std::string_view placeholder) const {
  const std::string value(placeholder);
  if (IsEmpty()) return "true";
  if (list_) return std::string(operand) + " " + std::string(operator_) + "(" + value + "::int[])";
  return std::string(operand) + " " + std::string(operator_) + " " + value;
}

db::Param CategoryFilter::Value() const {
  if (list_) return db::Param::IntArray(values_);
  // Null stands for the empty filter, which has no value.
  return values_.empty() ? db::Param::Null() : db::Param(values_.front());
}

}  // namespace koval::server
