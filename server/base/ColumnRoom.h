#pragma once
// What a column of a data table can hold, and whether a value the operator gave fits it. The
// value is looked at before it reaches the database: one the column cannot hold is refused in
// words that name the field and what is wrong (a figure that is no finite number, a number out of
// the column's range or the figures' bound, a text over its length, a date that is no date),
// where the database would either refuse it in its own words or store it.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/DateParam.h"
#include "platform/db/Error.h"
#include "platform/text/Figure.h"

namespace koval::server {

struct ColumnRoom {
  enum class Kind { Integer, SmallInteger, BigInteger, Real, Numeric, Text, Date, Other };
  Kind kind = Kind::Other;
  // The characters a bounded text holds; 0 when unbounded.
  int32_t characters = 0;

  // From the catalogue: pg_type.typname and pg_attribute.atttypmod.
  static ColumnRoom Of(std::string_view typeName, int32_t typeModifier);
};

// Why `text` cannot be stored in such a column, naming the value by `field` ("第2行的数量");
// empty when it fits. An empty text fits every column (it stands for 0 and 1900-01-01).
std::string ValueMisfit(const ColumnRoom& room, std::string_view text, std::string_view field);
// The same without the words, for the many values that fit.
inline bool ValueFits(const ColumnRoom& room, std::string_view text) {
  return ValueMisfit(room, text, {}).empty();
}

// Why a typed or sent figure cannot be used, naming it by `field`; empty when it can. It is read
// by the one rule of typed figures (platform/text/Figure.h): a blank is 0, thousands marks are
// read past, and a text that is no whole figure, or one beyond the figures' bound, is refused.
std::string FigureMisfit(std::string_view text, std::string_view field);
// The same for an integer part (an id, a count): a figure without a decimal part, within the
// range of an int32.
std::string IntegerPartMisfit(std::string_view text, std::string_view field);
// A caller's value as a refusal quotes it: a long one is cut, and bytes that are no text or control
// characters are quoted as "?", so the message and its log line stay readable.
std::string ShownValue(std::string_view value);

// The figure as the database is given it (no thousands marks); the text as it is when it is none.
std::string PlainFigure(std::string_view text);

// The figure, or the integer, a text or a part of a list reads as; refused (db::Error) in words
// naming it by `field()` when it is none that can be used.
template <class FieldName>
double CheckedFigure(std::string_view text, const FieldName& field) {
  const text::TypedFigure figure = text::ReadFigure(text);
  if (!figure.IsFigure()) throw db::Error(FigureMisfit(text, field()));
  return figure.value;
}
template <class FieldName>
int32_t CheckedIntegerPart(std::string_view text, const FieldName& field) {
  if (std::string misfit = IntegerPartMisfit(text, {}); !misfit.empty())
    throw db::Error(IntegerPartMisfit(text, field()));
  return static_cast<int32_t>(text::ReadFigure(text).value);
}

// A date a caller gives ("YYYY-MM-DD", a time after it or not), bound as DateParam binds it (an
// empty one is 1900-01-01, or `empty`); refused (db::Error) naming it by `field` when it is no
// date, in place of the database's refusal.
db::Param CheckedDate(std::string_view text, std::string_view field,
                      db::Param empty = db::Param(kEmptyDate));

// A figure passed as a double argument: refused (db::Error) naming it when it is no finite number
// or beyond the figures' bound.
void RequireFigure(double value, std::string_view field);

// "第<row>行的<name>", the way a refusal names a value of a bill's row.
std::string RowField(size_t row, std::string_view name);

}  // namespace koval::server
