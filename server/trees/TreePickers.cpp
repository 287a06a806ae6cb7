// The tree pickers: one PackedGrid per tree, its rows in the order the client inserts them into
// its tree control. A tree with detail rows answers its nodes in code order, each followed by
// its detail rows in number order (the detail forms); other tables answer their nodes or rows
// (the node forms). The column count tells the forms apart:
//   detail form 19: l_ID, l_Grade, l_First..l_Sixth, l_Struct, shown text, l_DetailID, four
//     further shown texts, l_number, table name, l_code, mnemonic;
//   bill-of-materials form 18: the detail form without the mnemonic;
//   compact detail form 12: the detail form without l_First..l_Struct;
//   node form 15: l_ID, l_Grade, l_First..l_Sixth, l_Struct, first field, 0, the first field's
//     column name, l_IsDetail, table name, l_code;
//   compact node form 8: l_ID, l_Grade, first field, 0, column name, l_IsDetail, table name,
//     l_code (a plain list: grade 1, l_IsDetail -2 and no code).
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/trees/CategoryFilter.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

namespace kind = server::kind;
using showtable::ColumnName;
using showtable::Statement;
using showtable::TableName;

constexpr int kShownFields = 5;
constexpr std::string_view kMnemonicCaption = "助记符";

// The tree a picker shows: a detail table's id stands for its tree. The kind is the stored one,
// or the caller's when the table has no definition; the name is empty then.
struct PickerTree {
  int32_t id = 0;
  int32_t kind = 0;
  std::string name;
};

PickerTree ReadPickerTree(db::Connection& db, int32_t tableID, int32_t type) {
  PickerTree tree{.id = tableID, .kind = type};
  db::Recordset rs = db.Execute("select l_type from ta_tablename where l_id = $1", {tableID});
  if (!rs.IsEOF()) tree.kind = rs.Fields(0).AsInt();
  if (tree.kind == kind::kTreeDetail) tree.id = tableID - 1;
  rs = db.Execute("select l_name from ta_tablename where l_id = $1", {tree.id});
  if (!rs.IsEOF()) tree.name = text::TrimRight(rs.Fields(0).AsText());
  return tree;
}

bool HasDetailRows(const PickerTree& tree) {
  return tree.kind == kind::kTree || tree.kind == kind::kTreeDetail;
}

// The column of the table's first field (by field order); empty for a table without fields.
std::string FirstFieldColumn(db::Connection& db, int32_t table) {
  db::Recordset rs = db.Execute(
      "select L_FliedDataName from ta_tablestruct where l_tablenameid = $1 "
      "order by l_number limit 1",
      {table});
  return rs.IsEOF() ? std::string() : std::string(text::TrimRight(rs.Fields(0).AsText()));
}

std::string ValueOf(const std::string& column, std::string_view alias) {
  return column.empty() ? "null" : std::string(alias) + server::SqlName(column);
}

// The select items of the detail table's first five tree-show fields (a lookup shows its
// source's value), NULL for those it lacks.
std::vector<std::string> ShownValues(db::Connection& db, int32_t detailTable) {
  db::Recordset rs = db.Execute(
      "select L_FliedDataName, L_FliedDataType, l_tableSouceID, l_FliedID from ta_tablestruct "
      "where l_tablenameid = $1 and l_istreeshow = 1 order by l_number limit $2",
      {detailTable, kShownFields});
  std::vector<std::string> values;
  for (const showtable::ShownField& field : showtable::ReadShownFields(rs))
    values.push_back(showtable::ShownValue(field));
  values.resize(kShownFields, "null");
  return values;
}

// The detail table's field captioned 助记符, NULL when it has none.
std::string MnemonicValue(db::Connection& db, int32_t detailTable) {
  db::Recordset rs = db.Execute(
      "select l_id from ta_tablestruct where l_tablenameid = $1 and rtrim(l_fliedname) = $2 "
      "order by l_number limit 1",
      {detailTable, kMnemonicCaption});
  return rs.IsEOF() ? "null" : "b." + ColumnName(rs.Fields(0).AsInt());
}

std::string FilterOf(db::Connection& db, int32_t definition) {
  db::Recordset rs =
      db.Execute("select coalesce(l_filter, '') from ta_tablename where l_id = $1", {definition});
  return rs.IsEOF() ? std::string() : rs.Fields(0).AsText();
}

// Which nodes and detail rows a detail form keeps.
struct Narrowing {
  // Nodes whose category passes the filter of the calling definition; with restrictedSubtree
  // only those of the restricted code's subtree.
  server::CategoryFilter filter;
  bool restrictedSubtree = false;
  // Nodes whose category is below the bound (the bill-of-materials picker).
  std::optional<int32_t> categoryBelow;
  // Detail rows of one department (0: of none).
  std::optional<int32_t> department;
  // Detail rows that the project's bills use, and nodes that have children or own such a row.
  std::optional<int32_t> project;
  // Only the nodes of the first level, without detail rows.
  bool firstLevel = false;
};

Narrowing FilterNarrowing(db::Connection& db, int32_t ShowTableID, bool restrictedSubtree) {
  Narrowing narrowing{.filter = server::CategoryFilter::Parse(FilterOf(db, ShowTableID))};
  narrowing.restrictedSubtree = restrictedSubtree && !narrowing.filter.IsEmpty();
  return narrowing;
}

// The nodes both parts of a detail form read: the tree, or those of its nodes that pass the
// filter and the category bound.
std::string NodeSource(Statement& statement, int32_t tree, const Narrowing& narrowing) {
  std::vector<std::string> conditions;
  if (!narrowing.filter.IsEmpty())
    conditions.push_back(narrowing.filter.Condition("coalesce(l_type, 0)",
                                                    statement.Bind(narrowing.filter.Value())));
  if (narrowing.restrictedSubtree)
    conditions.push_back("l_code ilike " +
                         statement.Bind(trees::PrefixPattern(billset::kRestrictedNodeCode)));
  if (narrowing.categoryBelow)
    conditions.push_back("coalesce(l_type, 0) < " + statement.Bind(*narrowing.categoryBelow));
  if (conditions.empty()) return TableName(tree);
  std::string source = "(select * from " + TableName(tree) + " where ";
  for (size_t i = 0; i < conditions.size(); ++i) source += (i ? " and " : "") + conditions[i];
  return source + ")";
}

std::string ProjectItems() {
  return "(select l_id from " + server::SqlName(showtable::kProjectItems) + ")";
}

// Select-list positions of the node rows' statement.
enum NodeColumn {
  kId,
  kGrade,
  kFirstLevel,
  kStruct = kFirstLevel + TreeNodeRecord::kLevels,
  kCode,
  kNodeText
};
// Select-list positions of the detail rows' statement.
enum DetailColumn { kNode, kDetailId, kNumber, kShown, kMnemonic = kShown + kShownFields };

enum class Form { Detail, BillOfMaterials, CompactDetail };

// The nodes of a detail form in code order.
db::Recordset ReadNodes(db::Connection& db, int32_t tree, const Narrowing& narrowing,
                        const std::string& nodeText) {
  Statement statement;
  statement << "select a.l_ID, a.l_Grade, a.l_First, a.l_Second, a.l_Third, a.l_Fourth,"
               " a.l_Fifth, a.l_Sixth, a.l_Struct, a.l_code, "
            << nodeText << " from " << NodeSource(statement, tree, narrowing) << " as a";
  const char* joint = " where ";
  if (narrowing.firstLevel) {
    statement << joint << "a.l_Grade = 1";
    joint = " and ";
  }
  if (narrowing.project)
    statement << joint << "(a.l_IsDetail = 0 or exists (select 1 from " << TableName(tree + 1)
              << " as d where d.l_firstid = a.l_ID and d.l_id in " << ProjectItems() << "))";
  statement << " order by a.l_code nulls first, a.l_ID";
  return statement.Run(db);
}

// The detail rows a detail form may list, in no order: those of nodes the narrowing keeps, of
// the department or the project it names.
db::Recordset ReadDetails(db::Connection& db, int32_t tree, const Narrowing& narrowing,
                          const std::vector<std::string>& shown, const std::string& mnemonic) {
  Statement statement;
  statement << "select b.l_firstid, b.l_id, coalesce(b.l_number, 0)";
  for (const std::string& value : shown) statement << ", " << value;
  statement << ", " << mnemonic << " from " << TableName(tree + 1)
            << " as b where b.l_firstid is not null";
  const std::string nodes = NodeSource(statement, tree, narrowing);
  if (nodes != TableName(tree))
    statement << " and b.l_firstid in (select l_ID from " << nodes << " as n)";
  if (narrowing.department)
    statement << " and coalesce(b." << ColumnName(billset::kDepartmentField)
              << ", 0) = " << statement.Bind(*narrowing.department);
  if (narrowing.project) statement << " and b.l_id in " << ProjectItems();
  return statement.Run(db);
}

class DetailFormWriter {
 public:
  DetailFormWriter(const PickerTree& tree, Form form)
      : tree_(tree), form_(form), writer_(ColumnsOf(form)) {}

  // The node row; then each of its detail rows, beside the node's own cells.
  void Node(db::Recordset& node) { Row(node, nullptr); }
  void Detail(db::Recordset& node, db::Recordset& detail) { Row(node, &detail); }
  Variant Finish() const { return writer_.Finish(); }

 private:
  static int ColumnsOf(Form form) {
    switch (form) {
      case Form::Detail:
        return 19;
      case Form::BillOfMaterials:
        return 18;
      default:
        return 12;
    }
  }
  void Add(db::Recordset& rs, int column) {
    writer_.AddCell(CellTextView(rs.Fields(column), CellRule::Billcore, scratch_));
  }
  void Row(db::Recordset& node, db::Recordset* detail) {
    Add(node, kId);
    Add(node, kGrade);
    if (form_ != Form::CompactDetail)
      for (int c = kFirstLevel; c <= kStruct; ++c) Add(node, c);
    if (!detail) {
      Add(node, kNodeText);
      writer_.AddCell("0");
      for (int i = 1; i < kShownFields; ++i) writer_.AddCell("");
      writer_.AddCell("0");
    } else {
      Add(*detail, kShown);
      Add(*detail, kDetailId);
      for (int i = 1; i < kShownFields; ++i) Add(*detail, kShown + i);
      Add(*detail, kNumber);
    }
    writer_.AddCell(tree_.name);
    Add(node, kCode);
    if (form_ == Form::BillOfMaterials) return;
    if (detail)
      Add(*detail, kMnemonic);
    else
      writer_.AddCell("");
  }

  const PickerTree& tree_;
  Form form_;
  PackedGridWriter writer_;
  std::string scratch_;
};

// The key nodes are ordered by: the code (none first), then the id (none last).
struct NodeKey {
  bool noCode;
  std::string code;
  bool noId;
  int32_t id;
  bool operator==(const NodeKey&) const = default;
};

NodeKey KeyOf(db::Recordset& nodes) {
  const db::Field code = nodes.Fields(kCode), id = nodes.Fields(kId);
  return {code.IsNull(), std::string(code.Text()), id.IsNull(), id.AsInt()};
}

// Each node in code order followed by its detail rows by number: the nodes and the rows are read
// apart, each in its own order, and put together here, as the order of their union would put
// them (nodes of one code and id first, then their rows, a row once under each of them).
Variant DetailForm(db::Connection& db, const PickerTree& tree, const Narrowing& narrowing,
                   Form form) {
  const std::string nodeText = ValueOf(FirstFieldColumn(db, tree.id), "a.");
  const std::vector<std::string> shown = ShownValues(db, tree.id + 1);
  const std::string mnemonic =
      form == Form::BillOfMaterials ? "null" : MnemonicValue(db, tree.id + 1);
  if (narrowing.project) showtable::FillProjectItems(db, *narrowing.project);
  db::Recordset nodes = ReadNodes(db, tree.id, narrowing, nodeText);
  DetailFormWriter writer(tree, form);
  if (narrowing.firstLevel) {
    for (; !nodes.IsEOF(); nodes.MoveNext()) writer.Node(nodes);
    return writer.Finish();
  }
  db::Recordset details = ReadDetails(db, tree.id, narrowing, shown, mnemonic);
  // The rows ordered by node, number (none as 0) and id (none last) here: sorted by the server,
  // a catalogue's rows did not fit its sorting memory.
  struct RowKey {
    int32_t node, number;
    bool noId;
    int32_t id;
    auto operator<=>(const RowKey&) const = default;
  };
  std::vector<RowKey> keys;
  keys.reserve(static_cast<size_t>(details.RowCount()));
  for (; !details.IsEOF(); details.MoveNext()) {
    const db::Field id = details.Fields(kDetailId);
    keys.push_back(
        {details.Fields(kNode).AsInt(), details.Fields(kNumber).AsInt(), id.IsNull(), id.AsInt()});
  }
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  // The rows of each node id: where they begin in that order, and where they end.
  std::unordered_map<int32_t, std::pair<int, int>> rowsOf;
  for (int place = 0; place < static_cast<int>(order.size()); ++place) {
    auto [range, added] = rowsOf.try_emplace(keys[order[place]].node, place, place + 1);
    if (!added) range->second.second = place + 1;
  }
  for (int first = 0, count = nodes.RowCount(); first < count;) {
    nodes.MoveTo(first);
    const NodeKey key = KeyOf(nodes);
    int end = first + 1;
    for (; end < count; ++end) {
      nodes.MoveTo(end);
      if (!(KeyOf(nodes) == key)) break;
    }
    for (int n = first; n < end; ++n) {
      nodes.MoveTo(n);
      writer.Node(nodes);
    }
    if (const auto rows = rowsOf.find(key.id); !key.noId && rows != rowsOf.end())
      for (int place = rows->second.first; place < rows->second.second; ++place) {
        details.MoveTo(order[place]);
        for (int n = first; n < end; ++n) {
          nodes.MoveTo(n);
          writer.Detail(nodes, details);
        }
      }
    first = end;
  }
  return writer.Finish();
}

enum class NodeForm { Full, CompactTree, CompactList };

// The node forms, built by one statement each; the texts the form carries are bound.
Variant NodeFormAnswer(db::Connection& db, const PickerTree& tree, NodeForm form) {
  const std::string column = FirstFieldColumn(db, tree.id);
  const std::string first = ValueOf(column, "");
  Statement statement;
  statement << "select l_ID, ";
  if (form == NodeForm::CompactList) {
    statement << "1, " << first << ", 0, " << statement.Bind(column) << "::text, -2, "
              << statement.Bind(tree.name) << "::text, null::text from " << TableName(tree.id)
              << " order by l_id";
    db::Recordset rs = statement.Run(db);
    return GridFromRecordset(rs, 8, CellRule::Billcore);
  }
  statement << "l_Grade, ";
  if (form == NodeForm::Full)
    statement << "l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Struct, ";
  statement << first << ", 0, " << statement.Bind(column) << "::text, l_IsDetail, "
            << statement.Bind(tree.name) << "::text, l_code from " << TableName(tree.id)
            << " order by l_code nulls first, l_id";
  db::Recordset rs = statement.Run(db);
  return GridFromRecordset(rs, form == NodeForm::Full ? 15 : 8, CellRule::Billcore);
}

// The frame of the five tree methods: no transaction; a table id of 0 answers nothing at once.
Variant PickerAnswer(int32_t tableID, const std::function<Variant(db::Connection&)>& read) {
  if (tableID == 0) return Variant();
  return server::frame::Run(Variant(), {},
                            [&](db::Connection& db, Variant& answer) { answer = read(db); });
}

// ShowTreeDlg's answer, or with `firstLevel` what its window shows first.
Variant ProductPicker(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag,
                      bool firstLevel) {
  return PickerAnswer(tableID, [&](db::Connection& db) {
    const PickerTree tree = ReadPickerTree(db, tableID, type);
    if (!HasDetailRows(tree)) return NodeFormAnswer(db, tree, NodeForm::Full);
    Narrowing narrowing = FilterNarrowing(db, ShowTableID, tag == 1);
    narrowing.firstLevel = firstLevel;
    return DetailForm(db, tree, narrowing, Form::Detail);
  });
}

}  // namespace

Variant Tree::ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) {
  return ProductPicker(tableID, type, ShowTableID, tag, false);
}

Variant Tree::ShowTreeDlgNew(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) {
  return PickerAnswer(tableID, [&](db::Connection& db) {
    const PickerTree tree = ReadPickerTree(db, tableID, type);
    if (HasDetailRows(tree))
      return DetailForm(db, tree, FilterNarrowing(db, ShowTableID, tag == 1), Form::CompactDetail);
    if (tree.kind == kind::kSimpleTree) return NodeFormAnswer(db, tree, NodeForm::CompactTree);
    if (tree.kind == kind::kBasic) return NodeFormAnswer(db, tree, NodeForm::CompactList);
    throw db::Error("此表不能以树的形式显示: " + server::DataTableName(tree.id));
  });
}

Variant Tree::ShowTreeDlgTop(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) {
  return ProductPicker(tableID, type, ShowTableID, tag, true);
}

Variant Tree::G_ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t BMID,
                            int32_t tag) {
  return PickerAnswer(tableID, [&](db::Connection& db) {
    const PickerTree tree = ReadPickerTree(db, tableID, type);
    if (!HasDetailRows(tree)) return NodeFormAnswer(db, tree, NodeForm::Full);
    Narrowing narrowing = FilterNarrowing(db, ShowTableID, false);
    narrowing.department = tag == 0 ? 0 : BMID;
    return DetailForm(db, tree, narrowing, Form::Detail);
  });
}

Variant Tree::RQ_ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t XMID) {
  return PickerAnswer(tableID, [&](db::Connection& db) {
    const PickerTree tree = ReadPickerTree(db, tableID, type);
    if (!HasDetailRows(tree)) return NodeFormAnswer(db, tree, NodeForm::Full);
    Narrowing narrowing = FilterNarrowing(db, ShowTableID, false);
    narrowing.project = XMID;
    return DetailForm(db, tree, narrowing, Form::Detail);
  });
}

// type is the category bound, not a kind.
Variant Tree::ShowTreeBom(int32_t tableID, int32_t type) {
  return PickerAnswer(tableID, [&](db::Connection& db) {
    const PickerTree tree = ReadPickerTree(db, tableID, type);
    return DetailForm(db, tree, Narrowing{.categoryBelow = type}, Form::BillOfMaterials);
  });
}

// The project tree of the bill set; tag 1 shows its information field, any other tag its works
// number. tableID is not read.
Variant Tree::RQ_TreeXM(int32_t tableID, int32_t tag) {
  const bool information = tag == 1;
  const std::string caption = information ? "项目信息设置" : "工程号";
  const std::string shown =
      ColumnName(information ? billset::kProjectInfoField : billset::kProjectWorksField);
  const std::string name = ColumnName(billset::kProjectNameField);
  return server::frame::GridAnswer(
      "select l_ID, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Struct, "
      "coalesce(" +
          shown + "::text, ' ') || '  ' || coalesce(" + name +
          "::text, ' '), 0, $1::text, l_IsDetail, $2::text, l_code from " +
          TableName(billset::kProjectTree) + " order by l_code nulls first, l_id",
      {server::FieldColumnName(billset::kProjectNameField), caption}, 15);
}

Variant Tree::TreeShowCol(int32_t tableID) {
  return server::frame::GridAnswer(
      "select l_fliedname from ta_tablestruct where l_tablenameid = $1 and l_istreeshow = 1 "
      "order by l_number",
      {tableID}, 1);
}

}  // namespace koval
