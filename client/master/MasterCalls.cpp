/*
 * Fetches field lists, rows and lookup choices from the Billcore.ShowTable service and lays out
 * the heading row for a field list. Each load passes one call through AskServer, gives up when no
 * answer came, and otherwise unpacks the Variant as a PackedGrid. The load functions share no
 * state, so they may be called in whatever order a window needs.
 */
#include "client/master/MasterCalls.h"

#include "client/master/GridCells.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"

namespace koval::client::master {

// Nullopt comes back only when there was no answer. An answer that does not unpack gives an empty
// list, so a caller must also be ready for Count() 0.
std::optional<FieldList> LoadFieldList(int32_t tableId, const std::string& creationFailure) {
  const std::optional<Variant> head = AskServer<IShowTable>(
      "Billcore.ShowTable", [&](IShowTable& s) { return s.GridHead(tableId, 1); },
      CreationFailure::Text(creationFailure));
  if (!head) return std::nullopt;
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(*head);
  return rows ? FieldList::FromGridHead(*rows) : FieldList{};
}

std::optional<PackedGrid> LoadRows(int32_t tableId, int32_t tabletype, int32_t firstId,
                                   const std::string& creationFailure) {
  const std::optional<Variant> rows = AskServer<IShowTable>(
      "Billcore.ShowTable", [&](IShowTable& s) { return s.FillGrid(tableId, tabletype, firstId); },
      CreationFailure::Text(creationFailure));
  if (!rows) return std::nullopt;
  return PackedGrid::FromVariant(*rows);
}

std::vector<ChoiceItem> LoadChoices(int32_t sourceTable, int32_t sourceField,
                                    const std::string& creationFailure) {
  std::vector<ChoiceItem> choices;
  const std::optional<Variant> answer = AskServer<IShowTable>(
      "Billcore.ShowTable", [&](IShowTable& s) { return s.FillCombobox(sourceTable, sourceField); },
      CreationFailure::Text(creationFailure));
  if (!answer) return choices;
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(*answer);
  // Testing `rows` in the loop condition makes an answer that does not unpack end as an empty
  // list, the same as a failed call.
  for (int r = 0; rows && r < rows->Rows(); ++r)
    choices.push_back({text::LeadingInt(rows->Cell(r, 0)), rows->CellString(r, 1)});
  return choices;
}

// Resizing to 0 rows drops the old contents and sets the width first, because AddRow pads to the
// current column count. Three fields give five columns, with captions in 2 to 4 and the marker
// head left blank.
void StartFieldGrid(TextGrid& grid, const FieldList& fields) {
  grid.Resize(0, fields.Count() + 2);
  grid.AddRow({});
  grid.SetText(0, 1, "序号");
  for (int k = 0; k < fields.Count(); ++k)
    grid.SetText(0, k + 2, fields.fields[static_cast<size_t>(k)].caption);
}

}  // namespace koval::client::master
