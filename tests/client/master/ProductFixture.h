#pragma once
// The product window tests' account set: the delivered product tree ta_8 (001 产成品, 002 原材料,
// 003 辅助材料, 004 其他, 005 称重产品) with a second-level node 002001 钢材 (id 60000) added, and
// its products ta_9: 称重商品 (50004, delivered) and 螺丝 (50005, scale price 1234.5, shown
// formatted) under 005; units 个 and 米 in ta_1. The helpers read and drive the window's model.
#include <functional>

#include "client/master/ProductModel.h"
#include "client/shell/CTradedeskApp.h"
#include "tests/client/master/MasterFixture.h"
#include "tests/support/Command.h"
#include "tests/support/Workstation.h"

namespace koval::client::master {

inline constexpr int32_t kProducts = 8;
inline constexpr int32_t kPartners = 70;

class ProductTest : public MasterTest {
 protected:
  void SetUp() override {
    theApp.CurrentModuleKind = 2;
    Exec("update ta_8 set l_IsDetail = 0 where l_id = 20000");
    Exec(
        "insert into ta_8 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
        " l_Struct, l_IsDetail, l_type, l_code, l_3002) values"
        " (60000, 2, 2, 1, 0, 0, 0, 0, '333333', 1, 1, '002001', '钢材')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values (60000, 8, 2, '002001')");
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_591) values"
        " (50005, 50000, 8, 2, '螺丝', 1234.5)");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (50005, 9, 2)");
    // The tree designer sends no thousands flag for a field of a tree's detail.
    Exec("update ta_tablestruct set l_isbit = 1, l_bit = 2 where l_id = 591");
    Exec("insert into ta_1 (l_id, l_1) values (10000, '个'), (20000, '米')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (10000, 1, 1), (20000, 1, 1)");
  }

  // Every tree label, a "-" in front per level below the root, in display order.
  static Lines Labels(const ProductModel& model) {
    Lines labels;
    std::function<void(int, int)> walk = [&](int node, int depth) {
      labels.push_back(std::string(static_cast<size_t>(depth), '-') + model.Tree().At(node).label);
      for (int child : model.Tree().At(node).children) walk(child, depth + 1);
    };
    walk(ModelTree::kRoot, 0);
    return labels;
  }

  // A call made by the other workstation's own program (the call tool), which must complete.
  static void CallThere(const test::LoginElsewhere& other, const std::string& call) {
    int status = -1;
    const std::string output =
        test::CallAsWorkstation(KOVAL_MTCALL, other.computerName(), call, status);
    ASSERT_EQ(status, 0) << output;
  }

  // The node labelled so; -1 (and a failure) when there is none or more than one.
  static int Node(const ProductModel& model, const std::string& label) {
    int found = -1, count = 0;
    model.Tree().Walk(ModelTree::kRoot, [&](int node) {
      if (model.Tree().At(node).label == label) found = node, ++count;
    });
    EXPECT_EQ(count, 1) << label;
    return count == 1 ? found : -1;
  }

  // The operator selects the node in the tree.
  static void Select(ProductModel& model, const std::string& label) {
    if (const int node = Node(model, label); node >= 0) model.SelectNode(node);
  }

  // The grid's data rows, cells of columns 1 to endColumn − 1 joined by "|".
  static Lines GridRows(const ProductModel& model, int endColumn) {
    Lines rows;
    for (int r = 1; r < model.Grid().Rows(); ++r) {
      std::string row;
      for (int c = 1; c < endColumn; ++c) row += (c > 1 ? "|" : "") + model.Grid().Text(r, c);
      rows.push_back(row);
    }
    return rows;
  }

  static int Column(const ProductModel& model, const std::string& heading) {
    for (int c = 0; c < model.Grid().Cols(); ++c)
      if (model.Grid().Text(0, c) == heading) return c;
    ADD_FAILURE() << "no column " << heading;
    return -1;
  }

  static std::string Cell(const ProductModel& model, int row, const std::string& heading) {
    return model.Grid().Text(row, Column(model, heading));
  }

  // The operator clicks the cell (which arms editing), types and leaves the editor.
  static void Type(ProductModel& model, int row, int col, const std::string& text) {
    model.SetCurrentCell(row, col, true);
    ASSERT_TRUE(model.Editor().Open()) << "no editor at " << row << "," << col;
    if (model.Editor().kind == CellEditor::Kind::Combo)
      model.CommitChoice(text, -1);
    else
      model.CommitText(text);
  }

  // The operator chooses the combo entry of that text in the cell's editor.
  static void Choose(ProductModel& model, int row, int col, const std::string& text) {
    model.SetCurrentCell(row, col, true);
    ASSERT_EQ(model.Editor().kind, CellEditor::Kind::Combo);
    for (const auto& [id, choice] : model.Editor().items)
      if (choice == text) {
        model.CommitChoice(text, id);
        return;
      }
    ADD_FAILURE() << "no entry " << text;
  }

  bool Shows(const ProductModel& model, ProductModel::Control control) {
    return model.State(control).shown;
  }
  bool Enabled(const ProductModel& model, ProductModel::Control control) {
    return model.State(control).enabled;
  }
};

}  // namespace koval::client::master
