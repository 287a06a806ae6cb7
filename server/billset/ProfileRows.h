#pragma once
// The profile's fields and head controls as the rows a designer would have sent for them, which
// the definition writer writes: the builder of a new set writes the whole bill set from them, the
// login upgrade the fields it adds to a set of an earlier build.
#include <vector>

#include "common/FieldDefText.h"
#include "server/billset/BillSetProfile.h"

namespace koval::delivered {

std::vector<BasicFieldRow> BasicRows(const std::vector<FieldSpec>& fields);
std::vector<TreeFieldRow> TreeRows(const std::vector<FieldSpec>& fields);
std::vector<BillDetailRow> BodyRows(const std::vector<FieldSpec>& fields);
std::vector<BillHeadRow> HeadRows(const std::vector<HeadSpec>& heads);

}  // namespace koval::delivered
