#include "client/widgets/ColumnAlignment.h"

namespace koval::client {
namespace {

constexpr int kLeft = 1, kRight = 7;
constexpr int kInteger = 2, kReal = 3, kDate = 4;

// The grid codes 3 to 5 centre a column.
bool Centred(int align) {
  return align >= 3 && align <= 5;
}

}  // namespace

int ColumnAlignment(int typeCode, int32_t sourceTable, int definedAlign) {
  const bool figure = sourceTable == 0 && (typeCode == kInteger || typeCode == kReal);
  if (figure) return kRight;
  if (sourceTable == 0 && typeCode == kDate) return definedAlign;
  return Centred(definedAlign) ? definedAlign : kLeft;
}

}  // namespace koval::client
