#include "client/admin/ZtAidModel.h"

#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/session/IEnter.h"

namespace koval::client {
namespace {

// The characters the directory keeps of a unit's or a set's name.
constexpr size_t kNameLimit = 200;

size_t Characters(const std::string& utf8) {
  size_t count = 0;
  for (const char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// A name the directory would not take, told naming its field; true when it fits.
bool NameFits(const std::string& name, const std::string& field) {
  const size_t length = Characters(name);
  if (length <= kNameLimit) return true;
  Prompt(
      field + "最长" + std::to_string(kNameLimit) + "个字,现有" + std::to_string(length) + "个字!",
      ui::MessageIcon::Warning);
  return false;
}

}  // namespace

std::optional<ZtAidValues> ZtAidModel::Read(int32_t ztId) {
  ServerAsk<IEnter> enter("gatehouse.Enter");
  if (!enter) return std::nullopt;
  const std::optional<Variant> answer =
      enter([&](IEnter& e) { return e.SingleZtInformation(ztId); });
  auto rows = ListAnswer(answer);
  if (!rows) return std::nullopt;
  ZtAidValues values;
  // Columns l_ZtName, l_ZtID, l_Extern, l_IsUse, l_warn, l_Property; the last row wins.
  for (int r = 0; r < rows->Rows(); ++r)
    values = {rows->CellString(r, 0), rows->CellString(r, 2), text::LeadingInt(rows->Cell(r, 3)),
              text::LeadingInt(rows->Cell(r, 4)), text::LeadingInt(rows->Cell(r, 5))};
  return values;
}

ZtAidModel::ZtAidModel(int32_t ztId, ZtAidValues stored)
    : ztId_(ztId), stored_(std::move(stored)) {}

AidChecks ZtAidModel::StoredChecks() const {
  return AidChecksOf(stored_.isUse, stored_.warn, stored_.property);
}

bool ZtAidModel::OnOK(const std::string& unitName, const std::string& setName,
                      const AidChecks& checks) {
  if (EditFlag == 0) return false;
  // What the directory would refuse is told before anything is asked.
  if (!NameFits(unitName, "单位名称") || !NameFits(setName, "账套名称")) return false;
  // A set without a name could not be told apart in the list.
  if (text::Trim(setName).empty()) {
    Prompt("账套名称不能为空!", ui::MessageIcon::Warning);
    return false;
  }
  if (Prompt("您确认修改如下信息吗?一旦修改,以前的信息将被覆盖,请慎重!", ui::MessageIcon::Question,
             ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return false;
  const AidValues values = AidValuesOf(checks);
  ServerAsk<IEnter> enter("gatehouse.Enter");
  if (!enter) return false;
  const std::optional<Variant> answer = enter([&](IEnter& e) {
    return e.AlterAidInformation(ztId_, unitName, setName, values.isUse, values.warn,
                                 values.property, "");
  });
  if (!answer || !answer->isInt()) {
    Prompt("更新程序过程中出现问题,请关闭程序!", ui::MessageIcon::Error);
    return false;
  }
  Prompt("修改账套信息成功,重新登录后设置将生效!", ui::MessageIcon::Information);
  stored_ = {setName, unitName, values.isUse, std::stoi(values.warn), std::stoi(values.property)};
  EditFlag = 0;
  changed_ = true;
  return true;
}

}  // namespace koval::client
