/*
 * Settles a column's alignment code from its type, its source table and its definition, then turns
 * the code into the grid's own alignment.
 */
#include "client/widgets/ColumnAlignment.h"

namespace koval::client {
namespace {

constexpr int kLeft = 1, kCentre = 4, kRight = 7;
constexpr int kText = 1, kReal = 3, kInteger = 2, kDate = 4;

// The grid codes 3 to 5 centre a column.
bool Centred(int align) {
  return align >= 3 && align <= 5;
}

}  // namespace

int ColumnAlignment(int typeCode, int32_t sourceTable, int definedAlign) {
  // An integer with a source table is no figure: type 2 defined as 7 gives 7 with table 0, but 1
  // with table 5, where only a centred definition is kept.
  const bool figure = sourceTable == 0 && (typeCode == kInteger || typeCode == kReal);
  if (figure) return kRight;
  if (sourceTable == 0 && typeCode == kDate) return definedAlign;
  return Centred(definedAlign) ? definedAlign : kLeft;
}

ui::FlexGrid::Align ColumnAlignment(ColumnShows shows) {
  switch (shows) {
    case ColumnShows::Figure:
      // The kLeft passed here has no effect, since a figure is set right whatever its definition
      // says.
      return GridAlign(ColumnAlignment(kReal, 0, kLeft));
    case ColumnShows::Mark:
      return GridAlign(ColumnAlignment(kText, 0, kCentre));
    case ColumnShows::Text:
      break;
  }
  return GridAlign(ColumnAlignment(kText, 0, kLeft));
}

ui::FlexGrid::Align GridAlign(int code) {
  if (Centred(code)) return ui::FlexGrid::Align::Center;
  if (code >= 6 && code <= 8) return ui::FlexGrid::Align::Right;
  return ui::FlexGrid::Align::Left;
}

}  // namespace koval::client
