#pragma once
// A workstation whose client is logged in (operator 设计员 on an account set of the test's own),
// the design platform's application object pointed at its install folder and every design-state
// global at its start value, a message recorder, reading the account set back, and an
// implementer's hand on a designer's model: a click on a cell opens its editor, what is typed or
// chosen there is committed.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/FieldDefTexts.h"
#include "designer/shell/FieldDesignerModel.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "server/billcore/ICreateTable.h"
#include "tests/support/Catalogue.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::designer {

using Lines = std::vector<std::string>;

// The grid's data rows as lines, cells from `firstCol` on joined by "|".
inline Lines GridLines(const DesignGrid& grid, int firstCol = 1) {
  Lines lines;
  for (int r = 1; r < grid.Rows(); ++r) {
    std::string line;
    for (int c = firstCol; c < grid.Cols(); ++c)
      line += (c > firstCol ? "|" : "") + grid.Text(r, c);
    lines.push_back(line);
  }
  return lines;
}

// A click on the cell and, through the editor it opens, the text typed or the entry of that text
// chosen.
inline void Fill(FieldDesignerModel& m, int grid, int row, int col, const std::string& text) {
  m.OnCellClick(grid, row, col);
  const DesignEditor& editor = m.Editor();
  ASSERT_TRUE(editor.Open()) << "no editor at " << row << "," << col;
  if (editor.kind == DesignEditor::Kind::Edit) {
    m.CommitEditor(text, -1);
    return;
  }
  const int entry = FindExact(editor.items, text);
  ASSERT_GE(entry, 0) << text << " is not offered";
  m.CommitEditor({}, entry);
}

// A field row appended with 增加 (增加明细) and typed cell by cell.
inline void AddField(FieldDesignerModel& m, int grid, const std::string& name,
                     const std::string& type, const std::string& width,
                     const std::string& position) {
  m.OnAddRow(grid);
  const int row = m.Grid(grid).Rows() - 1;
  Fill(m, grid, row, 2, name);
  Fill(m, grid, row, 3, type);
  Fill(m, grid, row, 4, width);
  Fill(m, grid, row, 5, position);
}

class DesignerTest : public ::testing::Test {
 protected:
  DesignerTest() : designer_(client_.AddOperator("设计员", "secret", ",13,21,")) {
    EXPECT_TRUE(client_.LogIn(designer_, "secret"));
    ResetDesignState();
    theApp.SoftPath = client_.folder().string();
  }
  ~DesignerTest() override { theApp.ExitInstance(); }

  // The texts of the messages shown so far, and a fresh start for the next step.
  Lines Texts() const {
    Lines texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  Lines TakeTexts() {
    Lines texts = Texts();
    messages_.Clear();
    return texts;
  }
  // The same with each message's icon ("信息: 修改单据成功!").
  Lines TakeRead() {
    Lines read = test::WithIcons(messages_.Messages());
    messages_.Clear();
    return read;
  }

  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Rows(c, sql, params);
  }
  // The columns of a table or view in PostgreSQL's catalogue, "name type" each.
  Lines ColumnsOf(const std::string& relation) const {
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Columns(c, relation);
  }
  // The names of those columns alone.
  Lines ColumnNames(const std::string& relation) const {
    Lines names;
    for (const std::string& column : ColumnsOf(relation))
      names.push_back(column.substr(0, column.find(' ')));
    return names;
  }
  // Those columns ("name type") that match the pattern, in their order: the columns made for
  // designed fields among the fixed ones.
  Lines ColumnsMatching(const std::string& relation, const std::string& pattern) const {
    Lines kept;
    const std::regex matched(pattern);
    for (const std::string& column : ColumnsOf(relation))
      if (std::regex_match(column, matched)) kept.push_back(column);
    return kept;
  }
  // The views of the account set whose names begin with "ta_<id>".
  Lines ViewsOf(int32_t id) const {
    return Query(
        "select viewname from pg_views where schemaname = current_schema() and viewname like "
        "$1 || '%' and substr(viewname, length($1) + 1, 1) !~ '[0-9]' order by viewname",
        {"ta_" + std::to_string(id)});
  }
  // The ids and kinds of the definitions bearing the name, in id order.
  Lines IdsNamed(const std::string& name) const {
    return Query("select l_id || ':' || l_type from ta_tablename where l_name = $1 order by l_id",
                 {name});
  }
  int32_t IdOf(const std::string& name, int kind) const {
    Lines ids =
        Query("select l_id from ta_tablename where l_name = $1 and l_type = $2", {name, kind});
    return ids.empty() ? 0 : std::stoi(ids.front());
  }
  int Definitions() const { return std::stoi(Query("select count(*) from ta_tablename").at(0)); }
  // The id the next definition will get.
  int32_t NextDefinitionId() const {
    return std::stoi(Query("select coalesce(max(l_id), 0) + 1 from ta_tablename").at(0));
  }
  // A table under the name the next definition's data table would take, so that its creation
  // fails inside the creator.
  void OccupyNextDataTable() const {
    client_.accountSet().Exec("create table ta_" + std::to_string(NextDefinitionId()) +
                              " (l_id int)");
  }

  // A bill type stored as the bill designer stores one: 单位 (a combo over 计量单位) above left;
  // body 产品 over 计量单位 and 数量. Answers its head table id.
  int32_t StoredBill(const std::string& name, const std::string& module = "采购管理") const {
    const std::string head = BillHeadText(
        {{" ", "√", "上左", "单位", "组合框", "计量单位", "单位名称", "1", "1", "允许为空"},
         {" ", "", "上右", "", "", "", "", "", "", ""},
         {" ", "", "下左", "", "", "", "", "", "", ""},
         {" ", "", "下右", "", "", "", "", "", "", ""}});
    const std::string body =
        BillDetailText({{" ", "1", "产品", "整数型", "20", "居左", "", "", "", "", "1", "1", "",
                         "主", "", "允许为空", "跟着源改变", "否"},
                        {" ", "2", "数量", "浮点型", "12", "居右", "", "", "√", "", "", "", "", "",
                         "", "允许为空", "跟着源改变", "否"}});
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    creator->CreateNewBill(name, head, 4, 2, body, module, "", "");
    EXPECT_FALSE(creator.Failed());
    return IdOf(name, 4);
  }
  // The field ids of a table's fields, in order.
  Lines FieldIds(int32_t table) const {
    return Query("select l_id from ta_tablestruct where L_tablenameID = $1 order by l_number",
                 {table});
  }

  // A designer's model made as the child view makes its window, in modify mode for `tableId`.
  template <class Model>
  static std::unique_ptr<Model> ForModify(int32_t tableId) {
    DesignMode = 1;
    CurTableID = tableId;
    return std::make_unique<Model>();
  }

  test::ClientInstall client_;
  int designer_;
  ui::MessageRecorder messages_;
};

}  // namespace koval::designer
