#pragma once
// The product window tests' account set: the delivered product tree ta_8 (001 产成品, 002 原材料,
// 003 辅助材料, 004 其他, 005 称重产品) with a second-level node 002001 钢材 (id 60000) added, and
// its products ta_9: 称重商品 (50004, delivered) and 螺丝 (50005, scale price 1234.5, shown
// formatted) under 005; units 个 and 米 in ta_1.
#include <QTreeWidget>
#include <functional>

#include "client/master/CCpDlg.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "tests/client/master/MasterFixture.h"

namespace koval::client::master {

inline constexpr int32_t kProducts = 8;
inline constexpr int32_t kPartners = 70;

class ProductTest : public MasterTest {
 protected:
  void SetUp() override {
    theApp.CurrentModuleKind = 2;
    Exec("update ta_8 set l_IsDetail = 0 where l_id = 20000");
    Exec("insert into ta_8 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
         " l_Struct, l_IsDetail, l_type, l_code, l_3002) values"
         " (60000, 2, 2, 1, 0, 0, 0, 0, '333333', 1, 1, '002001', '钢材')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values (60000, 8, 2, '002001')");
    Exec("insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_591) values"
         " (50005, 50000, 8, 2, '螺丝', 1234.5)");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (50005, 9, 2)");
    Exec("update ta_tablestruct set l_isbit = 1, l_bit = 2 where l_id = 591");
    Exec("insert into ta_1 (l_id, l_1) values (10000, '个'), (20000, '米')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (10000, 1, 1), (20000, 1, 1)");
  }

  std::unique_ptr<CCpDlg> OpenProducts() { return Open<CCpDlg>(2, kProducts); }

  // Every tree label, a "-" in front per level below the root, in display order.
  static Lines Labels(const CCpDlg& window) {
    Lines labels;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
      labels.push_back(std::string(static_cast<size_t>(depth), '-') + item->text(0).toStdString());
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < window.m_tree->topLevelItemCount(); ++i)
      walk(window.m_tree->topLevelItem(i), 0);
    return labels;
  }

  static QTreeWidgetItem* Item(const CCpDlg& window, const std::string& label) {
    const QList<QTreeWidgetItem*> found = window.m_tree->findItems(
        QString::fromStdString(label), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << label;
    return found.isEmpty() ? nullptr : found.front();
  }

  // The operator clicks the node in the tree.
  static void Select(CCpDlg& window, const std::string& label) {
    if (QTreeWidgetItem* item = Item(window, label)) window.m_tree->setCurrentItem(item);
  }

  // The grid's data rows, cells of columns 1 to endColumn − 1 joined by "|".
  static Lines GridRows(const CCpDlg& window, int endColumn) {
    Lines rows;
    for (int r = 1; r < window.m_grid->Rows(); ++r) {
      std::string row;
      for (int c = 1; c < endColumn; ++c)
        row += (c > 1 ? "|" : "") + window.m_grid->TextMatrix(r, c).toStdString();
      rows.push_back(row);
    }
    return rows;
  }

  static int Column(const CCpDlg& window, const std::string& heading) {
    for (int c = 0; c < window.m_grid->Cols(); ++c)
      if (window.m_grid->TextMatrix(0, c).toStdString() == heading) return c;
    ADD_FAILURE() << "no column " << heading;
    return -1;
  }

  static std::string Cell(const CCpDlg& window, int row, const std::string& heading) {
    return window.m_grid->TextMatrix(row, Column(window, heading)).toStdString();
  }
};

}  // namespace koval::client::master
