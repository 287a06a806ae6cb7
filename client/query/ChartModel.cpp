/*
 * Does the chart's arithmetic without widgets. ReadChartSeries takes the answer's rows into
 * values, passes their dates to RowLabels for one label each, and scales large figures to a bigger
 * unit. PeriodRefusal is a separate check of the chosen period; its dates need months 1 to 12,
 * which ParseChartDate ensures, because Normalised uses the month as a table index.
 */
#include "client/query/ChartModel.h"

#include <cstdio>
#include <cstdlib>

#include "client/widgets/SentNumber.h"
#include "client/widgets/ShownTexts.h"
#include "common/PackedGrid.h"
#include "platform/text/RoundMoney.h"

namespace koval::client::query {
namespace {

std::string Format(const char* format, int a, int b = 0, int c = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// A limit date built as its text would be and read back: a day beyond the month's end moves
// into the next month, as the date reading did.
ChartDate Normalised(int year, int month, int day) {
  // At most three days carry over: a start of 2024-02-29 moved on a year arrives as 2025-02-29 and
  // becomes 2025-03-01.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > last)
    return month == 12 ? ChartDate{year + 1, 1, day - last}
                       : ChartDate{year, month + 1, day - last};
  return {year, month, day};
}

}  // namespace

std::optional<ChartDate> ParseChartDate(const std::string& text) {
  ChartDate date;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &date.year, &date.month, &date.day) != 3)
    return std::nullopt;
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  return date;
}

std::string PeriodRefusal(int periodType, const ChartDate& start, const ChartDate& end) {
  // The week, month and quarter limits compare whole months, with both sides set to day 1: by
  // month, a start of 2023-05-20 allows any end up to 2024-05-31.
  const ChartDate firstOfEnd{end.year, end.month, 1};
  switch (periodType) {
    case 0:
      // The same day a year later is still allowed: from 2023-03-01 an end of 2024-03-01 passes
      // and 2024-03-02 is refused.
      return Normalised(start.year + 1, start.month, start.day) < end
                 ? "按日显示只能选择365日以内的期间段!"
                 : "";
    case 1:
      return ChartDate{start.year + 1, start.month, 1} < firstOfEnd
                 ? "按周显示只能选择1年以内的期间段!"
                 : "";
    case 2:
      return ChartDate{start.year + 1, start.month, 1} < firstOfEnd
                 ? "按月显示只能选择12个月以内的期间段!"
                 : "";
    case 3:
      return ChartDate{start.year + 3, start.month, 1} < firstOfEnd
                 ? "按季显示只能选择3年以内的期间段!"
                 : "";
    default:
      return "";
  }
}

std::vector<std::string> RowLabels(int periodType, const std::vector<std::string>& dates) {
  std::vector<std::string> labels;
  // Carried from row to row so that a label names the year or month only when it changes. By day,
  // 2023-12-30, 2023-12-31, 2024-01-01, 2024-01-02 and 2024-02-01 give the full date, 31, 2024-01,
  // 02 and 02-01.
  int year = 0, month = 0;
  for (size_t i = 0; i < dates.size(); ++i) {
    // An unreadable date becomes zeros instead of being skipped, so the labels stay in step with
    // the values.
    const ChartDate d = ParseChartDate(dates[i]).value_or(ChartDate{});
    if (i == 0) year = d.year, month = d.month;
    std::string label;
    switch (periodType) {
      case 0:
        if (i == 0) {
          label = DateText(d.year, d.month, d.day);
        } else if (d.year != year) {
          label = Format("%04d-%02d", d.year, d.month);
          year = d.year, month = d.month;
        } else if (d.month != month) {
          label = Format("%02d-%02d", d.month, d.day);
          month = d.month;
        } else {
          label = Format("%02d", d.day);
        }
        break;
      case 2:
        if (i == 0 || d.year != year) {
          label = Format("%04d-%02d", d.year, d.month);
          year = d.year;
        } else {
          label = Format("%02d", d.month);
        }
        break;
      case 4:
        if (i == 0 || d.year != year) {
          label = Format("%04d", d.year);
          year = d.year;
        } else {
          label = Format("%02d", d.year);
        }
        break;
      default:  // week and quarter
        label = Format("%04d-%02d", d.year, d.month);
        break;
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

std::optional<ChartSeries> ReadChartSeries(const Variant& answer, int periodType) {
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid || grid->Columns() < 3) return std::nullopt;
  ChartSeries series;
  std::vector<std::string> dates;
  for (int r = 0; r < grid->Rows(); ++r) {
    dates.push_back(grid->CellString(r, 0));
    const std::optional<double> value = SentNumber(grid->CellString(r, 1));
    // One unreadable value refuses the whole answer.
    if (!value) return std::nullopt;
    series.values.push_back(*value);
  }
  // Without rows there is no last row to take the maximum from.
  if (grid->Rows() == 0) return series;
  series.labels = RowLabels(periodType, dates);
  const std::optional<double> sentMaximum = SentNumber(grid->CellString(grid->Rows() - 1, 2));
  if (!sentMaximum) return std::nullopt;
  const double maximum = *sentMaximum;
  series.axisMaximum = maximum;
  // Values and maximum are scaled together so they fit one axis: a maximum of 2500000 becomes 250
  // and a value of 1200000 becomes 120, while a maximum of exactly 1000000 leaves all unscaled.
  if (maximum > 1000000) {
    series.axisMaximum = text::RoundMoney(maximum / 10000);
    for (double& value : series.values) value /= 10000;
    series.tenThousands = true;
  }
  return series;
}

}  // namespace koval::client::query
