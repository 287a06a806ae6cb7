// Deleting a definition removes its rows and every object generated for it in one transaction,
// so a deletion that fails half-way leaves the definition whole. Generated names are found by the
// same rules that made them (DefinitionNames), long names included. A definition that another
// uses is not deleted: the refusal names every user, since each would fail once it is gone.
#include "server/billcore/DeleteTable.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CellText.h"
#include "common/DateParam.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "server/base/ChangeStamp.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/base/NextTableId.h"

namespace koval {
namespace {

namespace kind = server::kind;
using server::DataTableName;
using server::FitIdentifier;
using server::SqlName;

// A customised bill (cell report) stores the kind its caller passes; the designers pass 15.
constexpr int32_t kCellReport = 15;

// Clearing a set's bills is the backup window's 清除单据, under its right whoever calls.
constexpr std::string_view kClearBillsRight = "清除单据";
// Clearing bills tells every failure itself, so the window adds no box of its own.
const server::FrameOptions kClearing{.transaction = true, .otherErrorText = "删除数据失败!"};

// A generated name made of a prefix, the definition id and a suffix ("p_<id>_total").
struct IdName {
  std::string_view prefix;
  std::string_view suffix;
  std::string For(int32_t id) const {
    return FitIdentifier(std::string(prefix) + std::to_string(id) + std::string(suffix));
  }
};

constexpr std::array<IdName, 5> kTreeQueryRoutines = {
    {{"p_", ""}, {"p_", "_detail"}, {"p_", "_noQQ"}, {"p_", "_noQQ_detail"}, {"p_", "_TB"}}};
constexpr std::array<IdName, 1> kTreeQueryWorkTables = {{{"Ta_table_", ""}}};
constexpr std::array<IdName, 3> kLedgerRoutines = {
    {{"p_", ""}, {"p_", "_detail"}, {"p_", "_total"}}};
constexpr std::array<IdName, 3> kLedgerWorkTables = {
    {{"TA_", "Account"}, {"TA_", "Account1"}, {"TA_", "Account2"}}};

// What a definition of one kind has generated besides its rows.
struct KindObjects {
  int32_t kind;
  bool detail;      // a detail table at the id + 1, when the definition row names it
  bool dataTables;  // ta_<id> with its view (and the detail table's)
  std::span<const IdName> routines;
  std::span<const IdName> workTables;
};

constexpr std::array<KindObjects, 11> kKinds = {{
    {kind::kBasic, false, true, {}, {}},
    {kind::kSimpleTree, false, true, {}, {}},
    {kind::kTree, true, true, {}, {}},
    {kind::kBill, true, true, {}, {}},
    {kind::kOrder, true, true, {}, {}},
    {kind::kBillOfMaterials, false, true, {}, {}},
    {kind::kBillQuery, false, false, {}, {}},
    {kind::kTreeQuery, false, false, kTreeQueryRoutines, kTreeQueryWorkTables},
    {kind::kPlainTreeQuery, false, false, kTreeQueryRoutines, kTreeQueryWorkTables},
    {kind::kLedger, false, false, kLedgerRoutines, kLedgerWorkTables},
    {kCellReport, false, false, {}, {}},
}};

const KindObjects* ObjectsOf(int32_t type) {
  for (const KindObjects& objects : kKinds)
    if (objects.kind == type) return &objects;
  return nullptr;
}

struct DefinitionRow {
  std::string name;
  std::optional<int32_t> tableDetail;
};

std::optional<DefinitionRow> ReadDefinition(db::Connection& db, int32_t id) {
  db::Recordset rs =
      db.Execute("select l_name, l_tableDetail from ta_tablename where l_id = $1", {id});
  if (rs.IsEOF()) return std::nullopt;
  DefinitionRow row{rs.Fields(0).AsText(), std::nullopt};
  if (!rs.Fields(1).IsNull()) row.tableDetail = rs.Fields(1).AsInt();
  return row;
}

// A tree created without detail fields, or a bill without a body, has no detail table, and the
// id + 1 may belong to the next definition: the head row names its detail table when it has one.
bool HasDetailTable(const std::optional<DefinitionRow>& head, int32_t id) {
  return head && head->tableDetail == id + 1;
}

bool TableExists(db::Connection& db, const std::string& name) {
  return !db.Execute(
                "select 1 from pg_class where relname = $1 and relkind in ('r', 'p')"
                " and relnamespace = current_schema()::regnamespace",
                {FitIdentifier(name)})
              .IsEOF();
}

void DropView(db::Connection& db, const std::string& name) {
  db.Execute("drop view if exists " + SqlName(name));
}

void DropTable(db::Connection& db, const std::string& name) {
  db.Execute("drop table if exists " + SqlName(name));
}

// Every routine of that name, whatever its arguments. The signature comes from the catalogue in
// its own quoted form.
void DropRoutines(db::Connection& db, const std::string& name) {
  std::vector<std::string> signatures;
  for (db::Recordset rs =
           db.Execute("select p.oid::regprocedure::text from pg_proc p"
                      " where p.proname = $1 and p.pronamespace = current_schema()::regnamespace",
                      {name});
       !rs.IsEOF(); rs.MoveNext())
    signatures.push_back(rs.Fields(0).AsText());
  for (const std::string& signature : signatures) db.Execute("drop routine " + signature);
}

// The rows kept under the definition's ids: its own, its fields and head fields, a tree query's
// layout, a customised bill's model, and the help-code registry of its rows.
void DeleteDefinitionRows(db::Connection& db, const std::vector<int32_t>& ids) {
  const db::Params params{db::Param::IntArray(ids)};
  db.Execute("delete from ta_tablename where l_id = any($1)", params);
  db.Execute("delete from ta_tablestruct where L_tablenameID = any($1)", params);
  db.Execute("delete from ta_billstruct where L_tablenameID = any($1)", params);
  db.Execute("delete from ta_treequery where l_id = any($1)", params);
  db.Execute("delete from TA_CustomizeModel where l_tableID = any($1)", params);
  db.Execute("delete from ta_ID where l_tablenameid = any($1)", params);
}

// A role is no definition's: a stock bill type may go, and the set's stock leaves it out.
void RefuseUsed(db::Connection& db, const std::vector<int32_t>& ids, const std::string& name) {
  std::vector<std::string> users;
  for (const server::DefinitionUser& user : server::UsersOf(db, ids, ids))
    if (user.kind != server::UseKind::Role) users.push_back(user.name);
  if (!users.empty())
    throw db::Error("表'" + name + "'被" + server::NameList(users) + "使用,不能删除!");
}

void DeleteDefinition(db::Connection& db, int32_t id, const KindObjects& objects,
                      const std::string& passedName) {
  const std::optional<DefinitionRow> head = ReadDefinition(db, id);
  std::vector<int32_t> ids{id};
  if (objects.detail && HasDetailTable(head, id)) ids.push_back(id + 1);
  RefuseUsed(db, ids, head ? head->name : passedName);

  if (objects.dataTables) {
    // The views were made with the stored name; PostgreSQL drops no table while a view of it
    // stands, so the stored name wins over the one passed.
    const std::string name = head ? head->name : passedName;
    DropView(db, server::DefinitionViewName(id, name));
    if (ids.size() > 1) {
      const std::optional<DefinitionRow> detail = ReadDefinition(db, id + 1);
      DropView(db, server::DefinitionViewName(id + 1, (detail ? detail->name : name) + "明细"));
    }
    for (int32_t table : ids) DropTable(db, DataTableName(table));
  }
  for (const IdName& routine : objects.routines) DropRoutines(db, routine.For(id));
  for (const IdName& table : objects.workTables) DropTable(db, table.For(id));
  DeleteDefinitionRows(db, ids);
  if (head) server::KeepDefinitionIdsTaken(db, ids.back());
}

// A walked list ("," closes each right of a rights text, ";" each table of an alarm list) with
// every entry that reads as `from` written as `to`; every other character as it stands.
std::string HandOverEntries(std::string_view text, char mark, int32_t from, int32_t to) {
  std::string result;
  size_t begin = 0;
  for (size_t end = text.find(mark); end != std::string_view::npos;
       begin = end + 1, end = text.find(mark, begin)) {
    const std::string_view entry = text.substr(begin, end - begin);
    const std::vector<int32_t> read = server::WalkIntList(std::string(entry) + mark, mark);
    if (read.size() == 1 && read[0] == from)
      result += std::to_string(to);
    else
      result += entry;
    result += mark;
  }
  result += text.substr(begin);
  return result;
}

// The lists of ids the operators' rows keep: the rights texts (the module's id among them) and
// the alarm lists (the alarm tables the operator sees).
struct IdListColumn {
  const char* table;
  const char* key;
  const char* column;
  char mark;
};
constexpr IdListColumn kIdLists[] = {
    {"TA_EnterEmployee", "l_ID", "l_Purview", ','},
    {"TA_EnterEmployee", "l_ID", "l_EmployeeWorn", ';'},
    {"TA_Employee", "l_EmployeeID", "l_Purview", ','},
};

// What names a definition besides its own rows goes over to its successor.
void HandOver(db::Connection& db, int32_t from, int32_t to) {
  db.Execute(
      "update ta_tablename n set l_picture = o.l_picture, l_number = o.l_number,"
      " l_warn = o.l_warn from ta_tablename o where n.l_id = $2 and o.l_id = $1",
      {from, to});
  db.Execute("update TA_SmallPurview set l_PurivewID = $2 where l_PurivewID = $1", {from, to});
  for (const IdListColumn& list : kIdLists) {
    std::vector<std::pair<int32_t, std::string>> changed;
    for (db::Recordset rs =
             db.Execute(std::string("select ") + list.key + ", " + list.column + " from " +
                        list.table + " where " + list.column + " is not null");
         !rs.IsEOF(); rs.MoveNext()) {
      const std::string text = rs.Fields(1).AsText();
      std::string handed = HandOverEntries(text, list.mark, from, to);
      if (handed != text) changed.emplace_back(rs.Fields(0).AsInt(), std::move(handed));
    }
    for (const auto& [key, text] : changed)
      db.Execute(std::string("update ") + list.table + " set " + list.column + " = $1 where " +
                     list.key + " = $2",
                 {text, key});
  }
}

// The bill and order types chosen: each head table with its detail table (0 when it has none).
std::vector<std::pair<int32_t, int32_t>> BillTables(db::Connection& db, int32_t tableID) {
  std::vector<std::pair<int32_t, int32_t>> tables;
  for (db::Recordset rs =
           db.Execute("select l_id, l_tableDetail from ta_tablename"
                      " where l_type in (4, 11) and ($1 = 0 or l_id = $1) order by l_id",
                      {tableID});
       !rs.IsEOF(); rs.MoveNext()) {
    const int32_t head = rs.Fields(0).AsInt();
    const bool detail = !rs.Fields(1).IsNull() && rs.Fields(1).AsInt() == head + 1;
    tables.emplace_back(head, detail ? head + 1 : 0);
  }
  return tables;
}

// The bills of head table `head` that a wipe deletes (their head rows meet `condition`, its
// values bound in `params`). Each is a change of its bill: new bills of the type wait for the
// wipe (they take the lock of its numbers), and the bills' marks are held before their heads, as
// every change of a bill holds them, to be moved on once the bills are gone; so a window that
// read one of them is told it was deleted instead of storing it again.
std::vector<int32_t> HoldBillsToDelete(db::Connection& db, int32_t head,
                                       const std::string& condition, const db::Params& params) {
  server::LockTableIds(db, DataTableName(head));
  std::vector<int32_t> bills;
  for (db::Recordset rs =
           db.Execute("select distinct l_billid from " + SqlName(DataTableName(head)) + " where " +
                          condition + " and l_billid is not null order by 1",
                      params);
       !rs.IsEOF(); rs.MoveNext())
    bills.push_back(rs.Fields(0).AsInt());
  server::HoldChangeMarks(db, head, bills);
  return bills;
}

}  // namespace

Variant DeleteTable::DelTable(int32_t tableID, int32_t type, const std::string& Name) {
  // The answer is never written: the call's status tells whether the definition went.
  return server::frame::Modifying(Variant(), [&](db::Connection& db, Variant&) {
    // A definition that is not there would leave everything as it was: the caller is told.
    if (!ReadDefinition(db, tableID) && !TableExists(db, DataTableName(tableID)))
      throw db::Error("要删除的定义不存在: " + std::to_string(tableID));
    if (const KindObjects* objects = ObjectsOf(type)) DeleteDefinition(db, tableID, *objects, Name);
    server::RecordUsesOfWritten(db);
  });
}

Variant DeleteTable::ReplaceTable(int32_t tableID, int32_t type, const std::string& Name,
                                  int32_t newID) {
  return server::frame::Modifying(Variant(), [&](db::Connection& db, Variant&) {
    // The rights must never name nothing: without its successor the definition stays.
    if (newID == tableID || !ReadDefinition(db, newID))
      throw db::Error("替换的定义不存在: " + std::to_string(newID));
    HandOver(db, tableID, newID);
    if (const KindObjects* objects = ObjectsOf(type)) DeleteDefinition(db, tableID, *objects, Name);
    server::RecordUsesOfWritten(db);
  });
}

Variant DeleteTable::HeldData(int32_t tableID, int32_t type) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const KindObjects* objects = ObjectsOf(type);
    int32_t rows = 0;
    int32_t audited = 0;
    const std::string table = DataTableName(tableID);
    if (objects && objects->dataTables && TableExists(db, table)) {
      const bool bills = type == kind::kBill || type == kind::kOrder;
      // A bill's head row is the bill; the rows of other tables are what they hold.
      db::Recordset rs = db.Execute(
          bills ? "select count(*)::int, (count(*) filter (where l_Aid = 1))::int from " +
                      SqlName(table)
                : "select count(*)::int, 0 from " + SqlName(table));
      rows = rs.Fields(0).AsInt();
      audited = rs.Fields(1).AsInt();
    }
    const std::optional<DefinitionRow> head = ReadDefinition(db, tableID);
    std::vector<int32_t> ids{tableID};
    if (HasDetailTable(head, tableID)) ids.push_back(tableID + 1);
    // A deletion that will be refused is refused before anyone is asked about it.
    if (head) RefuseUsed(db, ids, head->name);
    bool stock = false;
    for (const server::DefinitionUser& user : server::UsersOf(db, ids, {}))
      stock = stock || user.kind == server::UseKind::Role;
    answer = Variant::IntList({rows, audited, stock ? 1 : 0});
  });
}

Variant DeleteTable::FillGirdData() {
  return server::frame::WithTransaction(Variant(), [](db::Connection& db, Variant& answer) {
    // Basic tables, simple trees, trees, then every other kind by its number. The order is read,
    // not stored: a list looked at changes no definition.
    db::Recordset rs = db.Execute(
        "select l_id, l_name, l_extern, l_type from ta_tablename where l_type not in (3, 5, 12)"
        " order by case l_type when 2 then 3 when 7 then 2 else l_type end, l_id");
    answer = GridFromRecordset(rs, 4, CellRule::Billcore);
  });
}

Variant DeleteTable::DelBillData() {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(Variant(), kClearing, [&](db::Connection& db, Variant& answer) {
    server::RequireFineRight(db, server::Held(held), server::kBackupFunction, kClearBillsRight);
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    std::vector<std::pair<int32_t, bool>> tables;  // id, whether its rows are bills' heads
    for (db::Recordset rs = db.Execute("select l_id, (l_type in (4, 11))::int from ta_tablename "
                                       "where l_type in (4, 5, 11, 12)"
                                       " order by l_id");
         !rs.IsEOF(); rs.MoveNext())
      tables.emplace_back(rs.Fields(0).AsInt(), rs.Fields(1).AsInt() == 1);
    for (const auto& [table, heads] : tables) {
      if (!TableExists(db, DataTableName(table))) continue;
      const std::vector<int32_t> bills =
          heads ? HoldBillsToDelete(db, table, "true", {}) : std::vector<int32_t>();
      db.Execute("delete from " + SqlName(DataTableName(table)));
      server::MoveChangeMarks(db, table, bills, author);
    }
    for (const char* table : {"ta_cb", "ta_monthsettle"})
      if (TableExists(db, table)) db.Execute(std::string("delete from ") + table);
    answer = Variant::Int(0);
  });
}

Variant DeleteTable::DelFilterBillData(int32_t tableID, int32_t BillRangFlag, int32_t BNumber,
                                       int32_t ENumber, int32_t DateFlag, const std::string& BTime,
                                       const std::string& ETime) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Run(Variant(), kClearing, [&](db::Connection& db, Variant& answer) {
    server::RequireFineRight(db, server::Held(held), server::kBackupFunction, kClearBillsRight);
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    std::string condition = "true";
    db::Params params;
    const auto bind = [&](db::Param value) {
      params.push_back(std::move(value));
      return "$" + std::to_string(params.size());
    };
    if (BillRangFlag != 0)
      condition += " and l_billid between " + bind(BNumber) + " and " + bind(ENumber);
    if (DateFlag != 0)
      condition += " and l_date between " + bind(DateParam(BTime)) + "::timestamp and " +
                   bind(DateParam(ETime)) + "::timestamp";
    for (const auto& [head, detail] : BillTables(db, tableID)) {
      if (!TableExists(db, DataTableName(head))) continue;
      const std::vector<int32_t> bills = HoldBillsToDelete(db, head, condition, params);
      for (int32_t table : {head, detail})
        if (table && TableExists(db, DataTableName(table)))
          db.Execute("delete from " + SqlName(DataTableName(table)) + " where " + condition,
                     params);
      server::MoveChangeMarks(db, head, bills, author);
    }
    answer = Variant::Int(0);
  });
}

}  // namespace koval
