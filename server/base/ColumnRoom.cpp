/*
 * Decides whether a text given for a database column fits it, and words the refusal when it does
 * not. ColumnRoom::Of turns a catalogue type into a kind and a length, ValueMisfit picks the check
 * for that kind, and an empty answer from a check means the value fits. CheckedDate and
 * RequireFigure throw the refusal as a db::Error; the functions that answer a misfit leave that to
 * their caller.
 */
#include "server/base/ColumnRoom.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/text/Figure.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace koval::server {

// Each turn copies the stretch Utf8Prefix accepts, puts "?" for the one byte that stopped it and
// goes on behind that byte, so the value gets shorter every turn and the loop ends.
std::string ShownValue(std::string_view value) {
  std::string text;
  while (!value.empty()) {
    const size_t whole = text::Utf8Prefix(value);
    for (char c : value.substr(0, whole))
      text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (whole == value.size()) break;
    text += '?';
    value.remove_prefix(whole + 1);
  }
  constexpr size_t kShownBytes = 40;
  if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
  // text[cut] is the first byte left out. While it is a continuation byte the cut would split a
  // character, so it moves back: in a text of three-byte characters byte 40 is the middle of the
  // fourteenth, the cut falls to 39 and 13 whole characters are shown.
  size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

namespace {

using Kind = ColumnRoom::Kind;

// Counts code points by passing over continuation bytes, since a column's length is in characters:
// "数量" is six bytes but counts 2.
size_t Characters(std::string_view utf8) {
  size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Digits from `at`, at least `least` and at most `most` of them.
std::optional<int> Digits(std::string_view text, size_t& at, size_t least, size_t most) {
  // `at` stays behind the digits read even when there were too few, so after nullopt a caller has
  // to give up and not try another reading from there.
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
  // The second separator must equal the first: "2024/3/5" passes, "2024-3/5" does not.
  const char separator = text[at++];
  const std::optional<int> month = Digits(text, at, 1, 2);
  if (!month || !Take(text, at, separator)) return false;
  const std::optional<int> day = Digits(text, at, 1, 2);
  if (!day || *year < 1) return false;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Month and day were read as digits without a range; this check refuses month 13 and 2023-02-29
  // and lets 2024-02-29 pass.
  if (!date.ok()) return false;
  if (at == text.size()) return true;
  // Once something follows the day, hour and minute are both required: "2024-03-05 9:30" passes,
  // "2024-03-05 9" does not.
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
  // Whatever is left over refuses the text, such as a time zone or a seventh digit of the
  // fraction.
  return at == text.size();
}

std::string RangeMisfit(std::string_view text, std::string_view field, int64_t lowest,
                        int64_t highest) {
  return std::string(field) + "超出范围(" + std::to_string(lowest) + "至" +
         std::to_string(highest) + "): " + ShownValue(text::Trim(text));
}

// An integer is a whole figure within the column's range.
std::string IntegerMisfit(std::string_view text, std::string_view field, int64_t lowest,
                          int64_t highest) {
  const text::TypedFigure figure = text::ReadFigure(text);
  if (figure.reading == text::FigureReading::NotAFigure || (figure.IsFigure() && !figure.whole))
    return std::string(field) + "必须是整数: " + ShownValue(text::Trim(text));
  // True for the columns whose range ends within int32. There a figure beyond the figures' bound
  // is refused with the column's own range; for an int8 column the refusal names the allowed count
  // of digits instead.
  const bool beyondInt32 = highest <= std::numeric_limits<int32_t>::max();
  if (figure.reading == text::FigureReading::BeyondBound)
    return beyondInt32 ? RangeMisfit(text, field, lowest, highest) : FigureMisfit(text, field);
  if (figure.value < static_cast<double>(lowest) || figure.value > static_cast<double>(highest))
    return RangeMisfit(text, field, lowest, highest);
  return {};
}

// The database keeps a bounded text whose excess is blanks only, cut to its length.
std::string TextMisfit(std::string_view text, std::string_view field, int32_t characters) {
  // Only blanks at the end are free: with room for 3 characters "ab    " measures 2 and fits,
  // while " abc" measures 4 and is refused.
  if (characters <= 0) return {};
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  const size_t length = Characters(text.substr(0, end));
  if (length <= static_cast<size_t>(characters)) return {};
  return std::string(field) + "最长" + std::to_string(characters) + "个字符,现有" +
         std::to_string(length) + "个字符";
}

}  // namespace

ColumnRoom ColumnRoom::Of(std::string_view typeName, int32_t typeModifier) {
  // A type name that matches none of these stays Kind::Other, for which ValueMisfit reports
  // nothing, leaving the value to the database.
  const std::string name = text::AsciiLower(typeName);
  ColumnRoom room;
  if (name == "int4") room.kind = Kind::Integer;
  if (name == "int2") room.kind = Kind::SmallInteger;
  if (name == "int8") room.kind = Kind::BigInteger;
  if (name == "float8" || name == "float4") room.kind = Kind::Real;
  if (name == "numeric") room.kind = Kind::Numeric;
  if (name == "timestamp" || name == "timestamptz" || name == "date") room.kind = Kind::Date;
  if (name == "varchar" || name == "bpchar" || name == "text" || name == "citext") {
    // A varchar(200) has modifier 204 and gets 200 characters. An unbounded one has -1, so
    // `characters` stays 0, which TextMisfit takes as no limit.
    room.kind = Kind::Text;
    // A bounded text's modifier is its length plus the four bytes of a length word.
    if ((name == "varchar" || name == "bpchar") && typeModifier > 4)
      room.characters = typeModifier - 4;
  }
  return room;
}

std::string ValueMisfit(const ColumnRoom& room, std::string_view text, std::string_view field) {
  if (room.kind == Kind::Text) return TextMisfit(text, field, room.characters);
  // Has to come before the switch: IsDate would refuse a blank for want of a year, and CheckedDate
  // relies on blanks passing here to reach DateParam with its `empty` value.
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
      return FigureMisfit(text, field);
    case Kind::Date:
      return IsDate(text) ? std::string()
                          : std::string(field) + "不是有效的日期: " + ShownValue(text);
    case Kind::Text:
    case Kind::Other:
      break;
  }
  return {};
}

std::string FigureMisfit(std::string_view text, std::string_view field) {
  switch (text::ReadFigure(text).reading) {
    case text::FigureReading::Figure:
      return {};
    case text::FigureReading::BeyondBound:
      return std::string(field) + "超出范围(整数部分最多" + std::to_string(text::kFigureDigits) +
             "位): " + ShownValue(text::Trim(text));
    case text::FigureReading::NotAFigure:
      break;
  }
  return std::string(field) + "不是有效的数字: " + ShownValue(text::Trim(text));
}

std::string IntegerPartMisfit(std::string_view text, std::string_view field) {
  // Separates two refusals: "abc" is no figure and gets FigureMisfit's words, while "12.5" is one
  // and is refused by IntegerMisfit for not being whole.
  if (text::ReadFigure(text).reading == text::FigureReading::NotAFigure)
    return FigureMisfit(text, field);
  return IntegerMisfit(text, field, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max());
}

std::string PlainFigure(std::string_view text) {
  text::TypedFigure figure = text::ReadFigure(text);
  return figure.IsFigure() ? std::move(figure.plain) : std::string(text);
}

db::Param CheckedDate(std::string_view text, std::string_view field, db::Param empty) {
  if (std::string misfit = ValueMisfit(ColumnRoom{.kind = Kind::Date}, text, field);
      !misfit.empty())
    throw db::Error(misfit);
  return DateParam(text, std::move(empty));
}

void RequireFigure(double value, std::string_view field) {
  // NaN and the infinities are refused first, in words of their own, so the bound is tested on
  // finite values.
  if (!std::isfinite(value)) throw db::Error(std::string(field) + "不是有效的数字");
  if (!text::WithinFigureBound(value))
    throw db::Error(std::string(field) + "超出范围(整数部分最多" +
                    std::to_string(text::kFigureDigits) + "位)");
}

std::string RowField(size_t row, std::string_view name) {
  return "第" + std::to_string(row) + "行的" + std::string(name);
}

}  // namespace koval::server
