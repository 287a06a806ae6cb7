#pragma once
// A definition as a designer loads it and sends it back: its fields' rows, the texts a
// modification is sent as, and the answer read as lines.
#include <optional>
#include <string>
#include <vector>

#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/billcore/IAlterMainControl.h"
#include "server/billcore/ICreateTable.h"
#include "tests/support/Catalogue.h"

namespace koval::test {

// A stored field as a designer shows it, and the text row it sends for it.
struct Field {
  int32_t id = 0;  // 0: a new field
  std::string name, type = "字符型", width = "80", align = "居左";
  std::string total = "0", thousands = "0", tid, lid, formula, derive = "0", tree = "0";
  std::string isNull = "允许为空", change = "跟着源改变", discount = "否";
  std::string treeShow = "0";
  std::string alter;  // 允许: a computed column the operator may still type into

  std::string BodyRow() const {
    return Cells({name, type, width, align, total, thousands, tid, lid, formula, derive, tree,
                  isNull, change, discount, alter});
  }
  std::string BasicRow() const { return Cells({name, type, width, align}); }
  std::string TreeRow() const { return Cells({name, type, width, align, tid, lid, treeShow}); }
  static std::string Cells(const std::vector<std::string>& cells) {
    std::string row;
    for (const std::string& cell : cells) row += cell + "\t";
    return row + "\t;";
  }
};

struct HeadField {
  int32_t id = 0;
  std::string state, station, name, control, tid, lid, isNull;
  std::string Row() const {
    return Field::Cells({state, station, name, control, tid, lid, isNull});
  }
};

inline std::string TypeWord(const std::string& sql) {
  if (sql == "int") return "整数型";
  if (sql == "float") return "浮点型";
  if (sql == "datetime") return "日期型";
  return "字符型";
}
inline std::string AlignWord(const std::string& code) {
  return code == "4" ? "居中" : code == "7" ? "居右" : "居左";
}

// The fields of a table as a designer loads them.
inline std::vector<Field> DesignedFields(db::Connection& db, int32_t table) {
  std::vector<Field> fields;
  for (const std::string& line :
       Rows(db,
            "select l_id || '|' || L_FliedName || '|' || L_FliedDataType || '|' || l_width"
            " || '|' || l_align || '|' || coalesce(l_istotal, 0) || '|' ||"
            " coalesce(l_isbit, 0) || '|' || coalesce(l_tableSouceID, 0) || '|' ||"
            " coalesce(l_FliedID, 0) || '|' || coalesce(l_Formula, '') || '|' ||"
            " coalesce(l_isDerive, 0) || '|' || coalesce(L_Tree, 0) || '|' ||"
            " coalesce(l_isnull, 0) || '|' || coalesce(l_isVar, 0) || '|' ||"
            " coalesce(l_isdiscount, 0) || '|' || coalesce(l_isTreeShow, 0) || '|' ||"
            " coalesce(l_isalter, 0)"
            " from ta_tablestruct where L_tablenameID = $1 order by l_number",
            {table})) {
    const std::vector<std::string> c = Cells(line);
    Field f{.id = std::stoi(c[0]),
            .name = c[1],
            .type = TypeWord(c[2]),
            .width = c[3],
            .align = AlignWord(c[4]),
            .total = c[5],
            .thousands = c[6],
            .tid = c[7] == "0" ? "" : c[7],
            .lid = c[8] == "0" ? "" : c[8],
            .formula = c[9],
            .derive = c[10],
            .tree = c[11],
            .isNull = c[12] == "1" ? "不允许为空" : "允许为空",
            .change = c[13] == "1" ? "不改变" : "跟着源改变",
            .discount = c[14] == "1" ? "是" : "否",
            .treeShow = c[15],
            .alter = c[16] == "1" ? "允许" : ""};
    fields.push_back(f);
  }
  return fields;
}
// The head fields of a bill as its designer loads them.
inline std::vector<HeadField> DesignedHead(db::Connection& db, int32_t bill) {
  std::vector<HeadField> head;
  for (const std::string& line :
       Rows(db,
            "select l_id || '|' || l_State || '|' || l_Station || '|' || coalesce(l_Name, '')"
            " || '|' || coalesce(l_property, '') || '|' || coalesce(l_tableSouceID, 0) || '|'"
            " || coalesce(l_FliedID, 0) || '|' || coalesce(l_IsNull, 0)"
            " from ta_billstruct where L_tablenameID = $1 order by l_number",
            {bill})) {
    const std::vector<std::string> c = Cells(line);
    head.push_back({std::stoi(c[0]), c[1], c[2], c[3], c[4], c[5] == "0" ? "" : c[5],
                    c[6] == "0" ? "" : c[6], c[7] == "1" ? "不允许为空" : "允许为空"});
  }
  return head;
}
inline std::string Ids(const std::vector<int32_t>& ids) {
  std::string text;
  for (int32_t id : ids) text += std::to_string(id) + ",";
  return text;
}
// The answer as lines: "1|refusal", "2|what|rows" or "3|why nothing was made".
inline std::vector<std::string> Told(const Variant& answer) {
  std::vector<std::string> lines;
  if (auto grid = PackedGrid::FromVariant(answer))
    for (int r = 0; r < grid->Rows(); ++r) {
      const std::string kind = grid->CellString(r, 0);
      lines.push_back(kind + "|" + grid->CellString(r, 1) +
                      (kind == "2" ? "|" + grid->CellString(r, 2) : ""));
    }
  return lines;
}

// A bill type's modification as Formsmith sends it: asked (apply 0), or made (apply 1) agreeing
// to lose what `agreed`, the question's answer, names. nullopt when the call failed.
inline std::optional<Variant> ModifyBillAnswer(int32_t bill, const std::string& name,
                                               const std::vector<HeadField>& head,
                                               const std::vector<Field>& body, int apply,
                                               const Variant& agreed = Variant(),
                                               const std::string& module = "采购管理") {
  std::string headText, bodyText;
  std::vector<int32_t> headIds, bodyIds;
  for (const HeadField& h : head) {
    headText += h.Row();
    headIds.push_back(h.id);
  }
  for (const Field& f : body) {
    bodyText += f.BodyRow();
    bodyIds.push_back(f.id);
  }
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  if (!creator) return std::nullopt;
  const Variant answer =
      creator->ModifyBill(bill, name, headText, 4, static_cast<int32_t>(body.size()), bodyText,
                          module, Ids(headIds), Ids(bodyIds), apply, agreed);
  if (creator.Failed()) return std::nullopt;
  return answer;
}

// A bill type's modification asked (apply 0), or asked and then made agreeing to what the
// question named (apply 1), as lines.
inline std::optional<std::vector<std::string>> ModifyBillAsDesigned(
    int32_t bill, const std::string& name, const std::vector<HeadField>& head,
    const std::vector<Field>& body, int apply, const std::string& module = "采购管理") {
  std::optional<Variant> answer = ModifyBillAnswer(bill, name, head, body, 0, Variant(), module);
  if (answer && apply == 1) answer = ModifyBillAnswer(bill, name, head, body, 1, *answer, module);
  if (!answer) return std::nullopt;
  return Told(*answer);
}

// The console pictures of modules stored as the console settings store them: module
// modules[i] gets pictures[i]. False when the call failed or stored nothing.
inline bool StoreConsolePictures(const std::vector<int32_t>& modules,
                                 const std::vector<int32_t>& pictures) {
  auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
  if (!console) return false;
  const Variant answer =
      console->AlterPic(Variant::IntList(pictures), Variant::IntList(modules));
  return !console.Failed() && answer == Variant::Int(0);
}

}  // namespace koval::test
