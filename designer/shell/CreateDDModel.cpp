/*
 * Defines an order by its source, two of the source's fields and a check flag. The field ids are
 * the lasting choice, while the list indexes are worked out again whenever FillColumnCombos reads
 * the source's fields. The ids must therefore be cleared or loaded before that call, as
 * OnBillChange, SourceLoaded and Emptied do. Server calls take the source as its detail id minus
 * 1.
 */
#include "designer/shell/CreateDDModel.h"

#include <algorithm>

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/bills/ICreateDD.h"

namespace koval::designer {
namespace {

client::CreationFailure Failure() {
  return client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning);
}

int IndexOfId(const ListItems& items, int32_t id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].data == id) return static_cast<int>(i);
  return -1;
}

// The entry whose id is kept, or the first entry and its id when none is kept.
int Choose(const ListItems& columns, int32_t& id) {
  // With fields 31 and 32, a kept 32 gives index 1, and a kept 0 becomes 31 with index 0. A kept
  // id not in the list gives -1 and stays unchanged.
  if (id > 0) return IndexOfId(columns, id);
  if (columns.empty()) return -1;
  id = columns.front().data;
  return 0;
}

}  // namespace

CreateDDModel::CreateDDModel() : SourcedDesignerModel("单据订单", 11, "创建单据订单(&J)") {
  InitCommon();
}

void CreateDDModel::FillColumnCombos() {
  BusyScope busy;
  columns_.clear();
  // If the field read fails, the list stays empty and both selections end at -1, while kept ids
  // survive.
  matchedSelected_ = computedSelected_ = -1;
  if (std::optional<ListItems> fields = FieldPickItems(SourceDetail())) columns_ = *fields;
  matchedSelected_ = Choose(columns_, MatchedColumnId);
  computedSelected_ = Choose(columns_, ComputedColumnId);
}

void CreateDDModel::OnBillChange(int index) {
  SelectSource(index);
  // Field ids belong to one source. Left in place, they would be looked up among the new source's
  // fields instead of giving way to the first one.
  MatchedColumnId = ComputedColumnId = 0;
  FillColumnCombos();
}

void CreateDDModel::OnMatchedColumnChange(int index) {
  // An index outside the list, such as -1 for no selection, keeps the previous choice.
  if (index < 0 || index >= static_cast<int>(columns_.size())) return;
  matchedSelected_ = index;
  MatchedColumnId = columns_[static_cast<size_t>(index)].data;
}

void CreateDDModel::OnComputedColumnChange(int index) {
  if (index < 0 || index >= static_cast<int>(columns_.size())) return;
  computedSelected_ = index;
  ComputedColumnId = columns_[static_cast<size_t>(index)].data;
}

void CreateDDModel::SourceLoaded() {
  // Reset first, so that a failed or empty answer leaves nothing of an earlier order; the refill
  // below then picks the first fields.
  MatchedColumnId = ComputedColumnId = CheckFlag = 0;
  const std::optional<Variant> answer = AskServer<ICreateDD>(
      "billcore.CreateDD", [&](ICreateDD& o) { return o.DDColumns(CurTableID); }, Failure(),
      ReadFailed());
  if (answer) {
    if (auto grid = PackedGrid::FromVariant(*answer); grid && grid->Rows() > 0) {
      MatchedColumnId = text::LeadingInt(grid->Cell(0, 0));
      ComputedColumnId = text::LeadingInt(grid->Cell(0, 1));
      // Any stored value other than 1 counts as unchecked.
      CheckFlag = text::LeadingInt(grid->Cell(0, 2)) == 1 ? 1 : 0;
    }
  }
  FillColumnCombos();
}

void CreateDDModel::Emptied(bool) {
  // A new order starts from the first fields of the first source, unchecked as the box shows.
  MatchedColumnId = ComputedColumnId = 0;
  FillColumnCombos();
}

bool CreateDDModel::SourceAccepted(int32_t sourceDetail, const std::vector<int32_t>& oldIds) {
  const std::optional<Variant> checked = AskServer<ICreateDD>(
      "billcore.CreateDD", [&](ICreateDD& o) { return o.CheckDD(sourceDetail - 1); }, Failure(),
      ReadFailed());
  // A check that got no answer refuses the source.
  if (!checked) return false;
  // 0 means the source has no order yet. With oldIds holding 52, an answer of 52 is accepted and
  // 60 is refused.
  const int32_t existing = checked->asInt();
  // The order being modified does not count against its own source.
  if (existing != 0 && std::find(oldIds.begin(), oldIds.end(), existing) == oldIds.end()) {
    Tell("一张单据只能有一个订单,此单据已经有订单了!");
    return false;
  }
  return true;
}

bool CreateDDModel::Send(int32_t sourceDetail) {
  return AskServer<ICreateDD>(
      "billcore.CreateDD",
      [&](ICreateDD& o) {
        o.CreateDD(Name(), ModuleText(), 11, sourceDetail - 1, MatchedColumnId, ComputedColumnId,
                   CheckFlag);
      },
      Failure());
}

// Passes the same choices as Send, with LoadedId naming the order to change.
std::optional<Variant> CreateDDModel::SendModification(int32_t sourceDetail,
                                                       const AgreedAnswer& agreed) {
  return AskServer<ICreateDD>(
      "billcore.CreateDD",
      [&](ICreateDD& c) {
        return c.ModifyDD(LoadedId, Name(), ModuleText(), sourceDetail - 1, MatchedColumnId,
                          ComputedColumnId, CheckFlag, agreed ? 1 : 0, agreed.value_or(Variant()));
      },
      Failure());
}

}  // namespace koval::designer
