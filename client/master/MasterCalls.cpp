#include "client/master/MasterCalls.h"

#include "client/master/GridCells.h"
#include "client/widgets/ServerObject.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"

namespace koval::client::master {

std::optional<FieldList> LoadFieldList(int32_t tableId, const std::string& creationFailure) {
  auto show =
      CreateServerObject<IShowTable>("Billcore.ShowTable", CreationFailure::Text(creationFailure));
  if (!show) return std::nullopt;
  const Variant head = show->GridHead(tableId, 1);
  if (show.Failed()) return std::nullopt;
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(head);
  return rows ? FieldList::FromGridHead(*rows) : FieldList{};
}

std::optional<PackedGrid> LoadRows(int32_t tableId, int32_t tabletype, int32_t firstId,
                                   const std::string& creationFailure) {
  auto show =
      CreateServerObject<IShowTable>("Billcore.ShowTable", CreationFailure::Text(creationFailure));
  if (!show) return std::nullopt;
  const Variant rows = show->FillGrid(tableId, tabletype, firstId);
  if (show.Failed()) return std::nullopt;
  return PackedGrid::FromVariant(rows);
}

std::vector<ChoiceItem> LoadChoices(int32_t sourceTable, int32_t sourceField,
                                    const std::string& creationFailure) {
  std::vector<ChoiceItem> choices;
  auto show =
      CreateServerObject<IShowTable>("Billcore.ShowTable", CreationFailure::Text(creationFailure));
  if (!show) return choices;
  const Variant answer = show->FillCombobox(sourceTable, sourceField);
  if (show.Failed()) return choices;
  const std::optional<PackedGrid> rows = PackedGrid::FromVariant(answer);
  for (int r = 0; rows && r < rows->Rows(); ++r)
    choices.push_back({text::LeadingInt(rows->Cell(r, 0)), rows->CellString(r, 1)});
  return choices;
}

void StartFieldGrid(TextGrid& grid, const FieldList& fields) {
  grid.Resize(0, fields.Count() + 2);
  grid.AddRow({});
  grid.SetText(0, 1, "序号");
  for (int k = 0; k < fields.Count(); ++k)
    grid.SetText(0, k + 2, fields.fields[static_cast<size_t>(k)].caption);
}

}  // namespace koval::client::master
