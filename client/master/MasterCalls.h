#pragma once
// The definition-service reads every master-data window makes, each on its own object created for
// the call: the field list of a table, a table's rows, the choices of a lookup column. Each
// answers nullopt when the object cannot be created (the operator is told the window's text) or
// when the call failed or answered no PackedGrid (the server has told why).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/master/MasterFields.h"
#include "client/widgets/CellEditor.h"
#include "common/PackedGrid.h"

namespace koval::client::master {

class TextGrid;

// What most of these windows tell when a server object cannot be created (without the mark).
inline constexpr const char* kCreateFailed = "创建中间层组件失败";

std::optional<FieldList> LoadFieldList(int32_t tableId, const std::string& creationFailure);

// IShowTable::FillGrid(tableId, tabletype, firstId).
std::optional<PackedGrid> LoadRows(int32_t tableId, int32_t tabletype, int32_t firstId,
                                   const std::string& creationFailure);

// IShowTable::FillCombobox: (row id, text) in the server's order; empty when nothing came.
std::vector<ChoiceItem> LoadChoices(int32_t sourceTable, int32_t sourceField,
                                    const std::string& creationFailure);

// A grid of the heads alone: "序号" over column 1, the captions over the field columns.
void StartFieldGrid(TextGrid& grid, const FieldList& fields);

}  // namespace koval::client::master
