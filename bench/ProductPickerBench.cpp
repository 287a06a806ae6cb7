// The product picker and the bill-of-materials editor on a large catalogue, through their models:
// products under a category tree of four levels (1,110 nodes on the first three, one last-level
// node per ten products), each product with a help code. Side by side in alternating rounds: the
// tree service's answer against a raw SELECT of the same rows packed the same way (a PackedGrid
// of the texts as the server sends them); the picker's opening (the answer read and the first
// level ready to show) and the editor's opening and refresh. Then the picker window as a person
// waits for it, from the command that opens it to its first screen of rows painted, beside the
// model's opening alone. Then a search by help code and the list of matching rows.
//
//   bench_product_picker [products]        (100000 when not given)
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/BenchClock.h"
#include "bench/ClientLogin.h"
#include "client/master/BomModel.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/master/PickerModel.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "client/widgets/CMytree.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/billcore/ICreateTable.h"
#include "server/trees/ITree.h"
#include "tests/support/client/ClientInstall.h"

using namespace koval;

namespace {

constexpr int kProductsPerNode = 10;
constexpr int32_t kComposition = 173;  // the delivered bill-of-materials table

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_product_picker: %s\n", what);
  std::exit(1);
}

std::string Column(const test::ClientInstall& client, int32_t table, const std::string& caption) {
  return "l_" + client
                    .QueryAccountSet(
                        "select l_id from ta_tablestruct where l_tablenameid = $1 and "
                        "L_FliedName = $2",
                        {table, caption})
                    .Fields(0)
                    .AsText();
}

// The digit (from 1) of place `place` (1 the highest of `places`) of k written in base 10.
std::string Digit(const std::string& k, int place, int places) {
  int divisor = 1;
  for (int p = place; p < places; ++p) divisor *= 10;
  return "((" + k + " / " + std::to_string(divisor) + ") % 10 + 1)";
}

// Node number k of level `level` (from 1) has the id (offset + k) × 10000. Levels 1 to 3 have
// 10, 100 and 1,000 nodes, k's digits their level numbers; level 4 has `last` nodes, node k
// under level-3 node k % 1000.
void InsertLevel(const test::ClientInstall& client, int32_t table, const std::string& name,
                 int level, long offset, long last) {
  std::array<std::string, 6> levels{"0", "0", "0", "0", "0", "0"};
  const std::string parent = level == 4 ? "(k % 1000)" : "k";
  const int places = level == 4 ? 3 : level;
  for (int l = 1; l <= places; ++l) levels[l - 1] = Digit(parent, l, places);
  if (level == 4) levels[3] = "(k / 1000 + 1)";
  std::string code, columns;
  for (int l = 0; l < 6; ++l) {
    columns += ", " + levels[l];
    if (l < level)
      code += std::string(code.empty() ? "" : " || ") + "lpad(" + levels[l] + "::text, 3, '0')";
  }
  const long count = level == 4 ? last : (level == 1 ? 10 : level == 2 ? 100 : 1000);
  client.accountSet().Exec(
      "insert into ta_" + std::to_string(table) +
      " (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Struct,"
      " l_IsDetail, l_type, l_code, " +
      name + ") select (" + std::to_string(offset) + " + k) * 10000, " + std::to_string(level) +
      columns + ", '333333', " + (level == 4 ? "1" : "0") + ", 0, " + code + ", '类别' || k" +
      " from generate_series(0, " + std::to_string(count - 1) + ") as k");
}

// The raw reference: the same rows, each node followed nowhere in particular by the rows of its
// products, packed from the texts the server sends.
Variant RawAnswer(db::Connection& db, const std::string& sql) {
  db::Recordset rs = db.Execute(sql);
  PackedGridWriter writer(19);
  for (; !rs.IsEOF(); rs.MoveNext())
    for (int c = 0; c < 19; ++c) writer.AddCell(rs.Fields(c).Text());
  return writer.Finish();
}

// Closes the picker once its tree has painted its first screen: the paint is seen as it begins,
// and the window closes from the event loop after it, so the time taken covers the whole paint.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(client::CPmcTreeDlg& picker) : picker_(picker) {
    picker_.m_tree->viewport()->installEventFilter(this);
  }
  ~FirstPaint() override { picker_.m_tree->viewport()->removeEventFilter(this); }
  int rowsPainted = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && rowsPainted == 0) {
      rowsPainted = picker_.m_tree->topLevelItemCount() > 0
                        ? picker_.m_tree->topLevelItem(0)->childCount()
                        : 0;
      if (rowsPainted > 0) QTimer::singleShot(0, &picker_, [this] { picker_.reject(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  client::CPmcTreeDlg& picker_;
};

// The picker window opened as the bill window opens it, until its first screen of rows is
// painted; the rows of its first level painted.
int OpenPainted(int32_t table) {
  client::CPmcTreeDlg picker;
  picker.m_nTableID = table;
  FirstPaint painted(picker);
  picker.exec();
  return painted.rowsPainted;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long products = bench::SizeArgument(argc, argv, 100000);
  const long lastNodes = std::max(1L, products / kProductsPerNode);
  ui::MessageRecorder messages;
  test::ClientInstall client;
  if (!bench::LogInWithEveryRight(client)) Fail("login refused");
  client::theApp.CurrentModuleKind = 13;

  const int32_t table =
      client.QueryAccountSet("select max(l_id) + 1 from ta_tablename").Fields(0).AsInt();
  {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    const Variant made = creator->CreateNewTable(
        "器材", "类别\t字符型\t20\t居左\t\t;", 2, 1,
        "品名\t字符型\t30\t居左\t0\t0\t1\t0\t\t;规格\t字符型\t20\t居左\t0\t0\t1\t0\t\t;"
        "助记符\t字符型\t10\t居左\t0\t0\t0\t0\t\t;",
        "产品资料");
    if (!made.isEmpty()) Fail("the product tree could not be defined");
  }
  const std::string category = Column(client, table, "类别");
  const std::string name = Column(client, table + 1, "品名");
  const std::string spec = Column(client, table + 1, "规格");
  const std::string mnemonic = Column(client, table + 1, "助记符");
  const double written = bench::MillisOf([&] {
    long offset = 1;
    for (int level = 1; level <= 4; ++level) {
      InsertLevel(client, table, category, level, offset, lastNodes);
      offset += level == 1 ? 10 : level == 2 ? 100 : 1000;
    }
    client.accountSet().Exec(
        "insert into ta_" + std::to_string(table + 1) + " (l_id, l_firstid, l_number, " + name +
        ", " + spec + ", " + mnemonic +
        ") select n.l_id + p, n.l_id, p, '产品' || (n.l_id + p), 'M' || p, 'HC' || (n.l_id + p)"
        " from ta_" +
        std::to_string(table) + " as n cross join generate_series(1, " +
        std::to_string(kProductsPerNode) + ") as p where n.l_Grade = 4; analyze ta_" +
        std::to_string(table) + "; analyze ta_" + std::to_string(table + 1));
  });
  const int32_t lastLeaf = (1110 + static_cast<int32_t>(lastNodes)) * 10000;
  const std::string lastCode = "HC" + std::to_string(lastLeaf + kProductsPerNode);
  std::printf("%ld products under %ld nodes of 4 levels written in %.1f s\n",
              lastNodes * kProductsPerNode, 1110 + lastNodes, written / 1000);

  // The service's answer against the raw SELECT, in turns.
  const std::string nodes = "ta_" + std::to_string(table), rows = "ta_" + std::to_string(table + 1);
  const std::string columns =
      "a.l_ID, a.l_Grade, a.l_First, a.l_Second, a.l_Third, a.l_Fourth, a.l_Fifth, a.l_Sixth,"
      " a.l_Struct, ";
  const std::string raw = "select " + columns + "a." + category +
                          ", 0, null, null, null, null, 0, '器材', a.l_code, null from " + nodes +
                          " as a union all select " + columns + "b." + name + ", b.l_id, b." +
                          spec + ", null, null, null, b.l_number, '器材', a.l_code, b." + mnemonic +
                          " from " + nodes + " as a join " + rows + " as b on b.l_firstid = a.l_ID";
  db::Connection db;
  client.accountSet().Open(db);
  int answered = 0, rawRows = 0;
  const auto [served, selected] = bench::InTurns(
      7,
      [&] {
        auto tree = com::CreateInstance<ITree>("Billcore.Tree");
        const std::optional<PackedGrid> grid =
            PackedGrid::FromVariant(tree->ShowTreeDlg(table + 1, 2, 0, 0));
        answered = grid ? grid->Rows() : 0;
      },
      [&] { rawRows = PackedGrid::FromVariant(RawAnswer(db, raw))->Rows(); });
  if (answered != rawRows) Fail("the service and the raw SELECT answer different rows");
  std::printf(
      "the tree service's answer (%d rows of 19 cells) %.1f ms, a raw SELECT of the same rows"
      " packed the same way %.1f ms (medians of 7 rounds in turn): ratio %.2f (target at most"
      " 2)\n",
      answered, served, selected, served / selected);
  bench::Figure("tree-answer.service", served, "ms");
  bench::Figure("tree-answer.raw", selected, "ms");

  // The windows' models opening, in turns with the raw SELECT again.
  client::master::PickerModel picker;
  const auto [open, rawAgain] = bench::InTurns(
      7, [&] { picker.Open({.tableId = table + 1, .showTableId = 0}); },
      [&] { RawAnswer(db, raw); });
  const size_t firstLevel = picker.Items()[client::master::PickerModel::kRoot].children.size();
  std::printf(
      "product picker: open, first level of %zu items ready, %.1f ms (target at most 500);"
      " the raw SELECT %.1f ms\n",
      firstLevel, open, rawAgain);
  bench::Figure("picker-open", open, "ms");
  // The window itself, painted, in turns with the model's opening alone.
  int painted = 0;
  const auto [window, modelOpen] = bench::InTurns(
      7, [&] { painted = OpenPainted(table + 1); },
      [&] { picker.Open({.tableId = table + 1, .showTableId = 0}); });
  if (painted == 0) Fail("the picker painted no rows");
  std::printf(
      "product picker window: from the command to its first screen of rows painted (%d rows of"
      " the first level) %.1f ms (target at most 300), the model's opening alone %.1f ms"
      " (medians of 7 rounds in turn)\n",
      painted, window, modelOpen);
  bench::Figure("picker-painted", window, "ms");
  client::AppSession session;
  client::master::BomModel editor(session);
  const double editorOpen =
      bench::Median({bench::MillisOf([&] { editor.Open(kComposition, table); }),
                     bench::MillisOf([&] { editor.Open(kComposition, table); }),
                     bench::MillisOf([&] { editor.Open(kComposition, table); })});
  const double editorRefresh = bench::Median({bench::MillisOf([&] { editor.Refresh(); }),
                                              bench::MillisOf([&] { editor.Refresh(); }),
                                              bench::MillisOf([&] { editor.Refresh(); })});
  std::printf(
      "bill-of-materials editor over the same tree (%d nodes): open %.1f ms, refresh %.1f ms"
      " (medians of 3; target at most 500)\n",
      editor.Tree().Capacity() - 1, editorOpen, editorRefresh);
  bench::Figure("bom-editor-open", editorOpen, "ms");
  bench::Figure("bom-editor-refresh", editorRefresh, "ms");

  const std::array<std::string, client::master::kFilterKinds> none{};
  const double found = bench::MillisOf([&] { picker.Filter(4, lastCode, true, none); });
  const bool hit = picker.ListCount() == 1 && picker.FoundItem() >= 0;
  const double broad = bench::MillisOf([&] { picker.Filter(4, "HC1", true, none); });
  const int broadRows = picker.ListCount();
  const double page = bench::MillisOf([&] {
    for (int r = 0; r < std::min(broadRows, 200); ++r) picker.ListAt(r);
  });
  std::printf("  search by help code %s (%s)  %8.1f ms\n", lastCode.c_str(),
              hit ? "found" : "NOT FOUND", found);
  std::printf("  search by help code prefix HC1, %d rows listed  %8.1f ms\n", broadRows, broad);
  std::printf("  first list page of 200 rows built  %8.2f ms\n", page);
  std::printf("  resident memory after the searches  %8.1f MB\n",
              bench::ResidentBytes() / 1048576.0);
  return hit ? 0 : 1;
}
