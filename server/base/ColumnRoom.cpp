#include "server/base/ColumnRoom.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/text/Trim.h"

namespace koval::server {
namespace {

using Kind = ColumnRoom::Kind;

// A value as a refusal quotes it: a long one is cut, so the message stays readable.
std::string Shown(std::string_view text) {
  constexpr size_t kShownBytes = 40;
  if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
  size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

size_t Characters(std::string_view utf8) {
  size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// A sign the number readers do not take themselves: "+" in front.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// The whole text (blanks around it aside) as an integer of that many bits, as the database reads
// an integer; nothing when it is no integer, and `outOfRange` set when it is one beyond them.
std::optional<int64_t> WholeInteger(std::string_view text, int64_t lowest, int64_t highest,
                                    bool& outOfRange) {
  outOfRange = false;
  const std::string_view digits = WithoutPlus(text::Trim(text));
  // Beyond 64 bits it still is an integer, out of every column's range.
  if (!digits.empty() && digits.find_first_not_of("-0123456789") == std::string_view::npos &&
      digits.find('-', 1) == std::string_view::npos && digits != "-") {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && end == digits.end() && (value < lowest || value > highest))) {
      outOfRange = true;
      return std::nullopt;
    }
    if (error == std::errc() && end == digits.end()) return value;
  }
  return std::nullopt;
}

enum class Reading { Number, NotANumber, OutOfRange };

// The whole text (blanks around it aside) as a real, as the database reads one, but a NaN or an
// infinity is no number here.
Reading WholeReal(std::string_view text) {
  const std::string_view number = WithoutPlus(text::Trim(text));
  if (number.empty()) return Reading::NotANumber;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return Reading::NotANumber;
  if (error == std::errc::result_out_of_range) return Reading::OutOfRange;
  if (error != std::errc() || !std::isfinite(value)) return Reading::NotANumber;
  return Reading::Number;
}

// Digits from `at`, at least `least` and at most `most` of them.
std::optional<int> Digits(std::string_view text, size_t& at, size_t least, size_t most) {
  const size_t from = at;
  int value = 0;
  while (at < text.size() && at - from < most && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  if (at - from < least) return std::nullopt;
  return value;
}

bool Take(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// A date as the system writes one, "YYYY-MM-DD" (or with "/"), with a time of day after it or
// not; a day the calendar has.
bool IsDate(std::string_view text) {
  text = text::Trim(text);
  size_t at = 0;
  const std::optional<int> year = Digits(text, at, 4, 4);
  if (!year || at >= text.size() || (text[at] != '-' && text[at] != '/')) return false;
  const char separator = text[at++];
  const std::optional<int> month = Digits(text, at, 1, 2);
  if (!month || !Take(text, at, separator)) return false;
  const std::optional<int> day = Digits(text, at, 1, 2);
  if (!day || *year < 1) return false;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return false;
  if (at == text.size()) return true;
  if (!Take(text, at, ' ') && !Take(text, at, 'T')) return false;
  while (Take(text, at, ' ')) {
  }
  const std::optional<int> hour = Digits(text, at, 1, 2);
  if (!hour || *hour > 23 || !Take(text, at, ':')) return false;
  const std::optional<int> minute = Digits(text, at, 2, 2);
  if (!minute || *minute > 59) return false;
  if (Take(text, at, ':')) {
    const std::optional<int> second = Digits(text, at, 2, 2);
    if (!second || *second > 59) return false;
    if (Take(text, at, '.') && !Digits(text, at, 1, 6)) return false;
  }
  return at == text.size();
}

std::string IntegerMisfit(std::string_view text, std::string_view field, int64_t lowest,
                          int64_t highest) {
  bool outOfRange = false;
  if (WholeInteger(text, lowest, highest, outOfRange)) return {};
  if (outOfRange)
    return std::string(field) + "超出范围(" + std::to_string(lowest) + "至" +
           std::to_string(highest) + "): " + Shown(text);
  return std::string(field) + "必须是整数: " + Shown(text);
}

std::string RealMisfit(std::string_view text, std::string_view field) {
  switch (WholeReal(text)) {
    case Reading::Number:
      return {};
    case Reading::OutOfRange:
      return std::string(field) + "超出数值范围: " + Shown(text);
    case Reading::NotANumber:
      break;
  }
  return std::string(field) + "不是有效的数字: " + Shown(text);
}

// The database keeps a bounded text whose excess is blanks only, cut to its length.
std::string TextMisfit(std::string_view text, std::string_view field, int32_t characters) {
  if (characters <= 0) return {};
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  const size_t length = Characters(text.substr(0, end));
  if (length <= static_cast<size_t>(characters)) return {};
  return std::string(field) + "最长" + std::to_string(characters) + "个字符,现有" +
         std::to_string(length) + "个字符";
}

}  // namespace

std::optional<double> LeadingFigure(std::string_view text) {
  std::string_view s = text::TrimLeft(text);
  size_t end = 0;
  const auto digits = [&] {
    const size_t from = end;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    return end - from;
  };
  if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
  const size_t signEnd = end;
  size_t mantissa = digits();
  if (end < s.size() && s[end] == '.') {
    ++end;
    mantissa += digits();
  }
  if (mantissa == 0) {
    // No digits: a NaN or an infinity is a figure the C library reads, and no finite one.
    const std::string word = text::AsciiLower(s.substr(signEnd, 3));
    if (word == "nan" || word == "inf") return std::nullopt;
    return 0.0;
  }
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    const size_t mark = end++;
    if (end < s.size() && (s[end] == '+' || s[end] == '-')) ++end;
    if (digits() == 0) end = mark;
  }
  const std::string_view number = WithoutPlus(s.substr(0, end));
  double value = 0;
  const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

ColumnRoom ColumnRoom::Of(std::string_view typeName, int32_t typeModifier) {
  const std::string name = text::AsciiLower(typeName);
  ColumnRoom room;
  if (name == "int4") room.kind = Kind::Integer;
  if (name == "int2") room.kind = Kind::SmallInteger;
  if (name == "int8") room.kind = Kind::BigInteger;
  if (name == "float8" || name == "float4") room.kind = Kind::Real;
  if (name == "numeric") room.kind = Kind::Numeric;
  if (name == "timestamp" || name == "timestamptz" || name == "date") room.kind = Kind::Date;
  if (name == "varchar" || name == "bpchar" || name == "text" || name == "citext") {
    room.kind = Kind::Text;
    // A bounded text's modifier is its length plus the four bytes of a length word.
    if ((name == "varchar" || name == "bpchar") && typeModifier > 4)
      room.characters = typeModifier - 4;
  }
  return room;
}

std::string ValueMisfit(const ColumnRoom& room, std::string_view text, std::string_view field) {
  if (room.kind == Kind::Text) return TextMisfit(text, field, room.characters);
  if (text::Trim(text).empty()) return {};
  switch (room.kind) {
    case Kind::Integer:
      return IntegerMisfit(text, field, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max());
    case Kind::SmallInteger:
      return IntegerMisfit(text, field, std::numeric_limits<int16_t>::min(),
                           std::numeric_limits<int16_t>::max());
    case Kind::BigInteger:
      return IntegerMisfit(text, field, std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<int64_t>::max());
    case Kind::Real:
    case Kind::Numeric:
      return RealMisfit(text, field);
    case Kind::Date:
      return IsDate(text) ? std::string() : std::string(field) + "不是有效的日期: " + Shown(text);
    case Kind::Text:
    case Kind::Other:
      break;
  }
  return {};
}

std::string FigureMisfit(std::string_view text, std::string_view field) {
  if (LeadingFigure(text)) return {};
  return std::string(field) + "不是有效的数字: " + Shown(text::Trim(text));
}

std::string IntegerPartMisfit(std::string_view text, std::string_view field) {
  const std::optional<double> figure = LeadingFigure(text);
  if (!figure) return FigureMisfit(text, field);
  if (*figure >= std::numeric_limits<int32_t>::min() &&
      *figure < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1)
    return {};
  return std::string(field) + "超出范围(" + std::to_string(std::numeric_limits<int32_t>::min()) +
         "至" + std::to_string(std::numeric_limits<int32_t>::max()) +
         "): " + Shown(text::Trim(text));
}

void RequireFinite(double value, std::string_view field) {
  if (!std::isfinite(value)) throw db::Error(std::string(field) + "不是有效的数字");
}

std::string RowField(size_t row, std::string_view name) {
  return "第" + std::to_string(row) + "行的" + std::string(name);
}

}  // namespace koval::server
