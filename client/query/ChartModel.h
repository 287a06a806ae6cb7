#pragma once
// What the comparison chart computes: whether a period may be shown by a period type, the
// category labels of its rows, and the unit of its values.
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

namespace koval::client::query {

struct ChartDate {
  int year = 0, month = 0, day = 0;
  bool operator<(const ChartDate& o) const {
    return year != o.year ? year < o.year : month != o.month ? month < o.month : day < o.day;
  }
};
// "YYYY-MM-DD" (more text may follow); nullopt for a text that is no date.
std::optional<ChartDate> ParseChartDate(const std::string& text);

// The refusal of a period too long for the period type (0 日 … 4 年); empty when it may be shown.
std::string PeriodRefusal(int periodType, const ChartDate& start, const ChartDate& end);

// The category label of every row date, by the period type.
std::vector<std::string> RowLabels(int periodType, const std::vector<std::string>& dates);

struct ChartSeries {
  std::vector<std::string> labels;
  std::vector<double> values;
  double axisMaximum = 0;
  bool tenThousands = false;  // values and maximum in units of ten thousand
};
// The series of a FillTBData answer (period, value, maximum); nullopt for an answer that is no
// grid, and a series without rows for an empty one.
std::optional<ChartSeries> ReadChartSeries(const Variant& answer, int periodType);

}  // namespace koval::client::query
