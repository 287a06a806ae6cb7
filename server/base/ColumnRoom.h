#pragma once
// What a column of a data table can hold, and whether a value the operator gave fits it. The
// value is looked at before it reaches the database: one the column cannot hold is refused in
// words that name the field and what is wrong (a figure that is no finite number, a number out of
// the column's range, a text over its length, a date that is no date), where the database would
// either refuse it in its own words or, for a NaN or an infinity, store it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"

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

// The figure a text begins with, as the C library reads a real (blanks, a sign, digits with a
// fraction and an exponent); 0 when it begins with none; nothing when the figure it begins with
// is not a finite number (NaN, an infinity, beyond the range of a double).
std::optional<double> LeadingFigure(std::string_view text);

// Why a figure read from a list cannot be used, naming it by `field`; empty when it can: the
// rows of a quantity check and the like, whose parts are read as the numbers they begin with.
std::string FigureMisfit(std::string_view text, std::string_view field);
// The same for an integer part (an id, a count), read as the integer it begins with: the figure it
// begins with must be a finite number within the range of an int32.
std::string IntegerPartMisfit(std::string_view text, std::string_view field);

// The figure, or the integer, a part of a list begins with; refused (db::Error) in words naming it
// by `field()` when it is none that can be used.
template <class FieldName>
double CheckedFigure(std::string_view text, const FieldName& field) {
  if (std::optional<double> figure = LeadingFigure(text)) return *figure;
  throw db::Error(FigureMisfit(text, field()));
}
template <class FieldName>
int32_t CheckedIntegerPart(std::string_view text, const FieldName& field) {
  if (std::string misfit = IntegerPartMisfit(text, {}); !misfit.empty())
    throw db::Error(IntegerPartMisfit(text, field()));
  return text::LeadingInt(text);
}

// A figure passed as a double argument: refused (db::Error) naming it when it is no finite number.
void RequireFinite(double value, std::string_view field);

// "第<row>行的<name>", the way a refusal names a value of a bill's row.
std::string RowField(size_t row, std::string_view name);

}  // namespace koval::server
