#pragma once
// What the operator typed on a bill and has not saved, kept by field id rather than by place: a
// window made again from a definition Formsmith changed meanwhile shows it in the fields that are
// still there, in whatever place they now stand, and names those that are gone.
#include <QDate>
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillTransfers.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

class BillWindowModel;

// A value as the bill shows it: the text, and the id behind a looked-up one.
struct TypedValue {
  std::string text;
  int32_t id = 0;

  bool Empty() const;
};

// A head field or body column the typing was made on.
struct TypedField {
  int32_t fieldId = 0;
  std::string name;
  int32_t sourceTable = 0;
};

struct BillTyping {
  // Which bill it is and how far it has come: new or being changed, its number, date and
  // stamps, the bills it was taken from.
  int editState = 0;
  int newBill = 0;
  int32_t changeStamp = -1;
  QDate date;
  BillControls controls;
  BillMarks marks;
  BillSourceLinks links;
  int32_t orderState = 0;
  int confirmed = 0;
  int audited = 0;
  int32_t voucher = 0;
  double discountRate = 100;
  std::vector<std::string> rowBills, rowNumbers;
  bool headEditable = false;

  std::vector<TypedField> headFields;
  std::vector<TypedValue> head;  // one per head field
  std::vector<TypedField> columns;
  std::vector<std::vector<TypedValue>> rows;  // the data rows, one value per column
};

// What the window holds; the open cell editor is committed before.
BillTyping TakeTyping(BillWindowModel& window);

// The typing shown on a window of the same bill type, made from its definition as it stands now:
// each value in the field of its id (a looked-up id only where the field still looks up the same
// table), the bill as new or changed as it was. The names of the fields no longer defined that
// held a value, the head's first.
std::vector<std::string> ShowTyping(BillWindowModel& window, const BillTyping& typing);

// What the operator is told once the typing on the bill type `billName` is shown in its new
// layout, with the fields `removed` whose values are no longer kept.
std::string CarriedTypingText(const std::string& billName, const std::vector<std::string>& removed);

}  // namespace koval::client
