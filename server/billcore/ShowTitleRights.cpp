// Fine rights (TA_SmallPurview) and the rights tree. One id space: -1 the system group, -2, -3, …
// the module groups in display order, 10000 to 10006 the system functions, a module's definition
// id, and the fine rights from 5000 upward.
#include <charconv>
#include <optional>
#include <string_view>

#include "common/CellText.h"
#include "common/FineRights.h"
#include "common/PackedGrid.h"
#include "common/ShownNames.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/NextTableId.h"
#include "server/billcore/ShowTitle.h"

namespace koval {
namespace {

constexpr std::string_view kFineRights = "TA_SmallPurview";

// One stored fine right: its id, its place under its parent, its name, its parent's id.
struct FineRight {
  int32_t id = 0;
  int32_t number = 0;
  std::string name;
  int32_t parent = 0;
};

// Reads one value list of the fine-right rows, "id,number,'name',parent", as values: the text
// never reaches a statement. A name's apostrophe is written twice.
class ValueListReader {
 public:
  explicit ValueListReader(std::string_view list) : list_(list) {}

  FineRight Read() {
    FineRight right;
    right.id = Int();
    Comma();
    right.number = Int();
    Comma();
    right.name = Quoted();
    Comma();
    right.parent = Int();
    SkipBlanks();
    if (pos_ != list_.size()) Fail();
    return right;
  }

 private:
  void SkipBlanks() {
    while (pos_ < list_.size() && (list_[pos_] == ' ' || list_[pos_] == '\t' ||
                                   list_[pos_] == '\r' || list_[pos_] == '\n'))
      ++pos_;
  }
  int32_t Int() {
    SkipBlanks();
    const char* begin = list_.data() + pos_;
    const char* end = list_.data() + list_.size();
    if (begin != end && *begin == '+') ++begin;
    int32_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc()) Fail();
    pos_ = static_cast<size_t>(stop - list_.data());
    return value;
  }
  void Comma() {
    SkipBlanks();
    if (pos_ >= list_.size() || list_[pos_] != ',') Fail();
    ++pos_;
  }
  std::string Quoted() {
    SkipBlanks();
    if (pos_ >= list_.size() || list_[pos_] != '\'') Fail();
    std::string text;
    for (++pos_; pos_ < list_.size(); ++pos_) {
      if (list_[pos_] != '\'') {
        text += list_[pos_];
        continue;
      }
      if (pos_ + 1 < list_.size() && list_[pos_ + 1] == '\'') {
        text += '\'';
        ++pos_;
        continue;
      }
      ++pos_;
      return text;
    }
    Fail();
  }
  [[noreturn]] void Fail() const { throw db::Error("权限数据格式错误: " + std::string(list_)); }

  std::string_view list_;
  size_t pos_ = 0;
};

// Every value list closed by ";". A text that ends in a list without its ";" lost that list on
// the way (the rights would be stored short of it, and with Flag 1 the old ones deleted): it is
// refused whole, as is a text that is no list of rights at all, before the old rights are touched.
std::vector<FineRight> ReadFineRightRows(std::string_view text) {
  std::vector<FineRight> rights;
  for (size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';')) {
    rights.push_back(ValueListReader(text.substr(0, end)).Read());
    text.remove_prefix(end + 1);
  }
  if (!text::Trim(text).empty())
    throw db::Error("权限数据格式错误,最后一项没有以\";\"结束: " + std::string(text));
  return rights;
}

// The greatest fine-right id, one less than the first when there is none; bound with that.
constexpr std::string_view kGreatestFineRight =
    "select coalesce(max(l_SmallPurivewID), $1) from TA_SmallPurview";

void StoreFineRight(db::Connection& db, const FineRight& right) {
  db.Execute(
      "insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
      "values ($1, $2, $3, $4)",
      {right.id, right.number, right.name, right.parent});
}

// The rights tree is built in a table of the call's own session, row by row as it is ordered.
// Its names are never NULL.
void CreateTreeTable(db::Connection& db) {
  db.Execute(
      "create temp table ta_purview (l_name varchar not null, l_ID int, l_Grade int, l_Sort int,"
      " l_number int, l_number1 int, l_type int)");
  db.MarkSessionState();
}

// The tree's rows as the rights window shows them: a name is held in 40 bytes of the
// workstations' code page, so one made longer before the creators refused such names is shown
// cut, with a mark at its end (the login tells which definition to rename); the rights are ids.
Variant TreeAnswer(db::Recordset& rs) {
  PackedGridWriter grid(4);
  std::string scratch;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    grid.AddCell(ShortenedName(CellTextView(rs.Fields(0), CellRule::Billcore, scratch),
                               server::kTitleBytes));
    for (int c = 1; c < 4; ++c)
      grid.AddCell(CellTextView(rs.Fields(c), CellRule::Billcore, scratch));
  }
  return grid.Finish();
}

// A group (grade 1) or a system function (grade 2); a group without a name is refused by the
// table.
void AddTreeRow(db::Connection& db, const std::optional<std::string>& name, int32_t id,
                int32_t grade, int32_t sort, int32_t number) {
  db.Execute("insert into ta_purview values ($1, $2, $3, $4, $5, 0, 0)",
             {name ? db::Param(*name) : db::Param::Null(), id, grade, sort, number});
}

constexpr int32_t kSystemGroup = -1;
constexpr const char* kSystemGroupName = "系统设置";

void AddSystemGroup(db::Connection& db) {
  AddTreeRow(db, kSystemGroupName, kSystemGroup, 1, 1, 0);
  int32_t number = 0;
  for (const fineright::SystemFunction& function : fineright::SystemFunctions())
    AddTreeRow(db, std::string(function.name), function.id, 2, 1, ++number);
}

// The first group takes id -2 and place 2, the next -3 and 3, …; the system group has place 1.
void AddModuleGroups(db::Connection& db) {
  int32_t place = 1;
  for (const std::optional<std::string>& group : ShowTitle::ModuleGroups(db)) {
    ++place;
    AddTreeRow(db, group, -place, 1, place, 0);
  }
}

// Each visible definition that is not a detail table and names a group: under the row of that
// name, at its own definition order; 0 (before everything) when no row has the name.
void AddModules(db::Connection& db) {
  db.Execute(
      "insert into ta_purview (l_name, l_ID, l_Grade, l_Sort, l_number, l_number1, l_type) "
      "select t.l_name, t.l_id, 2,"
      "       coalesce((select p.l_Sort from ta_purview p"
      "                 where lower(rtrim(p.l_name)) = lower(rtrim(t.l_extern))"
      "                 order by p.l_Sort limit 1), 0),"
      "       t.l_number, 0, t.l_type "
      "from ta_tablename t "
      "where t.l_extern is not null and t.l_type not in (3, 5, 12)"
      "  and coalesce(t.l_IsShow, 0) = 0");
}

// Each fine right under the row of its parent, at its own number; 0 when no row is its parent.
void AddFineRights(db::Connection& db) {
  db.Execute(
      "insert into ta_purview (l_name, l_ID, l_Grade, l_Sort, l_number, l_number1, l_type) "
      "select s.l_Name, s.l_SmallPurivewID, 3, coalesce(parent.l_Sort, 0),"
      "       coalesce(parent.l_number, 0), s.l_Number, 0 "
      "from TA_SmallPurview s "
      "left join lateral (select p.l_Sort, p.l_number from ta_purview p"
      "                   where p.l_ID = s.l_PurivewID"
      "                   order by p.l_Sort, p.l_number limit 1) parent on true");
}

// Every operator's rights without fine-right ids.
void DropOperatorsFineRights(db::Connection& db) {
  for (db::Recordset rs = db.Execute(
           "select l_ID, coalesce(l_Purview, '') from TA_EnterEmployee order by l_ID for update");
       !rs.IsEOF(); rs.MoveNext()) {
    const std::string held = rs.Fields(1).AsText();
    const std::string kept = fineright::WithoutFineRights(held);
    if (kept != held)
      db.Execute("update TA_EnterEmployee set l_Purview = $1 where l_ID = $2",
                 {kept, rs.Fields(0).AsInt()});
  }
}

}  // namespace

Variant ShowTitle::SmallPurview(int32_t BigID) {
  return server::frame::GridAnswer(
      "select l_SmallPurivewID, l_Name from TA_SmallPurview where l_PurivewID = $1 "
      "order by l_Number, l_SmallPurivewID",
      {BigID}, 2);
}

// The rights are stored as sent, ids included (the client numbers new ones from GetMaxPurview),
// all or none; a text with none is refused. The answer is never written: the call's status tells
// whether they were stored.
Variant ShowTitle::SetPurview(const std::string& PurviewStr, int32_t Flag) {
  // Subdividing rights is the rights window's 权限细分, under its right whoever calls.
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    server::RequireFineRight(db, server::Held(held), server::kRightsFunction, "权限细分");
    const std::vector<FineRight> rights = ReadFineRightRows(PurviewStr);
    // No right at all would replace every right of the set by none, or store nothing and still
    // answer success.
    if (rights.empty()) throw db::Error("权限数据为空,没有保存任何权限!");
    server::LockTableIds(db, kFineRights);
    if (Flag != 0) db.Execute("delete from TA_SmallPurview");
    for (const FineRight& right : rights) StoreFineRight(db, right);
    // Every right made anew: the ids the operators hold name other rights now, and go in the
    // same change.
    if (Flag != 0) DropOperatorsFineRights(db);
  });
}

// Asked before every protected command of every window: one statement, no transaction.
Variant ShowTitle::SingleSmallPurview(int32_t BigID, const std::string& PurviewName) {
  return server::frame::IntAnswer(server::kFineRightIdSql, {BigID, PurviewName}, {},
                                  server::FrameOptions{});
}

// Sorted by the place of the group, the place in the group and the place under the parent, the
// rows are the tree in pre-order; the last two keys only settle ties the same way every time.
Variant ShowTitle::NewTitle() {
  return server::frame::WithoutTransaction(Variant(), [](db::Connection& db, Variant& answer) {
    CreateTreeTable(db);
    AddSystemGroup(db);
    AddModuleGroups(db);
    AddModules(db);
    AddFineRights(db);
    db::Recordset rs = db.Execute(
        "select l_name, l_ID, l_Grade, l_type from ta_purview "
        "order by l_Sort, l_number, l_number1, l_Grade, l_ID");
    answer = TreeAnswer(rs);
  });
}

Variant ShowTitle::GetMaxPurview() {
  return server::frame::IntAnswer(kGreatestFineRight, {kFirstFineRight - 1});
}

}  // namespace koval
