#pragma once
// A workstation whose client is logged in (operator 设计员 on an account set of the test's own),
// the design platform's application object pointed at its install folder and every design-state
// global at its start value, a message recorder, and reading the account set back. The designers
// made by a test are shown and their window activated, as on a screen, so the in-place editors
// get and lose the focus as an implementer's clicks and keys make them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/FieldDefTexts.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ICreateTable.h"
#include "tests/support/Catalogue.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::designer {

using Lines = std::vector<std::string>;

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

  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Rows(c, sql, params);
  }
  Lines ColumnsOf(const std::string& relation) const {
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Columns(c, relation);
  }
  // The ids of the definitions bearing the name, in id order.
  Lines IdsNamed(const std::string& name) const {
    return Query("select l_id || ':' || l_type from ta_tablename where l_name = $1 order by l_id",
                 {name});
  }
  int32_t IdOf(const std::string& name, int kind) const {
    Lines ids =
        Query("select l_id from ta_tablename where l_name = $1 and l_type = $2", {name, kind});
    return ids.empty() ? 0 : std::stoi(ids.front());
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
    EXPECT_TRUE(creator->CreateNewBill(name, head, 4, 2, body, module, "", "").isEmpty());
    return IdOf(name, 4);
  }
  // The field ids of a table's fields, in order.
  Lines FieldIds(int32_t table) const {
    return Query("select l_id from ta_tablestruct where L_tablenameID = $1 order by l_number",
                 {table});
  }

  // A designer made as the child view makes it, by the design mode of the moment, and shown.
  template <class Window>
  static std::unique_ptr<Window> Open() {
    auto window = std::make_unique<Window>();
    ShowActive(*window);
    return window;
  }
  // The same in modify mode, for the stored definition `tableId`.
  template <class Window>
  static std::unique_ptr<Window> OpenForModify(int32_t tableId) {
    DesignMode = 1;
    CurTableID = tableId;
    return Open<Window>();
  }

  // Shown at a screen's size and active, so focus moves as it does for a user.
  static void ShowActive(QWidget& window) {
    window.resize(1000, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
  }

  test::ClientInstall client_;
  int designer_;
  ui::MessageRecorder messages_;
};

}  // namespace koval::designer
