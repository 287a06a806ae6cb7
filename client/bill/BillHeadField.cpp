/*
 * Turns the rows of a head-definition answer into records, in row order, so a record's index is
 * also its head slot.
 */
#include "client/bill/BillHeadField.h"

#include "client/bill/BillColumn.h"
#include "platform/text/Trim.h"

namespace koval::client {

std::vector<BillHeadField> ReadBillHeadFields(const PackedGrid& head) {
  std::vector<BillHeadField> fields;
  for (int r = 0; r < head.Rows(); ++r) {
    BillHeadField f;
    f.fieldId = text::LeadingInt(head.Cell(r, 0));
    f.enabled = text::LeadingInt(head.Cell(r, 1));
    f.name = head.CellString(r, 2);
    f.controlKind = head.CellString(r, 3);
    f.sourceTable = text::LeadingInt(head.Cell(r, 4));
    f.sourceField = text::LeadingInt(head.Cell(r, 5));
    // Columns are picked by position and 6 and 8 to 10 are skipped, so a changed column order
    // would misfile values without an error.
    f.dataName = head.CellString(r, 7);
    f.required = text::LeadingInt(head.Cell(r, 11));
    f.typeCode = FieldTypeCode(head.Cell(r, 12));
    fields.push_back(std::move(f));
  }
  return fields;
}

int SecondRowFields(const std::vector<BillHeadField>& fields) {
  int sum = 0;
  // With four definitions or fewer the loop does not run and the sum is 0; flags 1, 1, 1, 1, 0, 1
  // give 1.
  for (size_t k = 4; k < fields.size(); ++k) sum += fields[k].enabled;
  return sum;
}

}  // namespace koval::client
