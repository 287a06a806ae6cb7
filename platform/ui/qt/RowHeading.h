#pragma once
// How a reader hears a row's heading: by the row it heads, counted from 1 under the column
// headings ("第3行"); the row a window marks current (its heading shows "★") is said to be so by
// the heading's description, where the mark itself means nothing read out. A view's row of totals,
// which the view's property kTotalsRow names (-1 or none: no such row), is heard as 合计.
//
//   heading->setData(Qt::AccessibleTextRole, ui::RowHeard(2));                 // "第3行"
//   heading->setData(Qt::AccessibleDescriptionRole, ui::RowHeadingTold("★"));  // "当前行"
//   ui::RowHeard(0, "2025-06-30");                                            // "第1行 2025-06-30"
#include <QString>

namespace koval::ui {

inline constexpr char kTotalsRow[] = "totalsRow";
// The heading the corner over the rows' headings shows, of the column those headings are: a reader
// hears it as that column's heading (none or empty: the corner heads nothing).
inline constexpr char kCornerHeading[] = "cornerHeading";

inline QString TotalsHeard() {
  return QStringLiteral("合计");
}

inline QString RowHeard(int row) {
  return QStringLiteral("第%1行").arg(row + 1);
}

inline QString RowHeadingTold(const QString& shown) {
  return shown.trimmed() == QStringLiteral("★") ? QStringLiteral("当前行") : QString();
}

// A heading that shows what identifies its row (the date of a voucher line) is heard with it
// after the row ("第1行 2025-06-30"); a mark, or the row's own number, is not; one that shows 合计
// is the totals'.
inline QString RowHeard(int row, const QString& shown) {
  const QString words = shown.trimmed();
  if (words == TotalsHeard()) return words;
  if (words.isEmpty() || !RowHeadingTold(words).isEmpty() || words == QString::number(row + 1))
    return RowHeard(row);
  return RowHeard(row) + u' ' + words;
}

}  // namespace koval::ui
