// The folders stand in layers (the README's layout section): a file includes from its own layer
// and those below it. Every #include "folder/…" of the tree is checked against that order, so a
// server that reaches into the design program, or a stand-in into the servers, fails here. The
// middle tier's folders each have a rank of their own, so two of them that include each other
// fail too, and a new folder there fails until it is given its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Lowest first; a longer prefix wins. Tradedesk's module folders follow its shell in this order,
// Pressroom standing beside the shell. Billcore's library gathers the tree, bill and period
// folders under its component's own.
struct Layer {
  const char* prefix;
  double rank;
};
constexpr Layer kLayers[] = {
    {"platform/", 1},
    {"common/", 2},
    {"standins/", 3},
    {"server/", 4},
    {"server/base/", 4.01},
    {"server/treequerysql/", 4.02},
    {"server/trees/", 4.03},
    {"server/billset/", 4.04},
    {"server/bills/", 4.05},
    {"server/period/", 4.06},
    {"server/billcore/", 4.07},
    {"server/session/", 4.08},
    {"server/admin/staffrights/", 4.09},
    {"server/admin/rightsdesk/", 4.10},
    {"server/admin/vaultkeep/", 4.11},
    {"server/admin/booksetup/", 4.12},
    {"server/admin/quotawatch/", 4.13},
    {"delivered/", 5},
    {"client/widgets/", 6},
    {"addins/", 7},
    {"client/shell/", 8},
    {"print/", 8},
    {"client/query/", 8.1},
    {"client/bill/", 8.2},
    {"client/master/", 8.3},
    {"client/admin/", 8.4},
    {"client/finance/", 8.5},
    {"designer/", 9},
    {"tools/", 10},
};

std::optional<double> RankOf(const std::string& path) {
  std::optional<double> rank;
  size_t matched = 0;
  for (const Layer& layer : kLayers) {
    const std::string prefix = layer.prefix;
    if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > matched) {
      matched = prefix.size();
      rank = layer.rank;
    }
  }
  return rank;
}

// "file: include" for every include of the layered folders under `root` that points to a layer
// above its file's.
std::vector<std::string> UpwardIncludes(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<std::string> found;
  for (const Layer& layer : kLayers) {
    const fs::path folder = root / layer.prefix;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::optional<double> own = RankOf(file);
      if (!own || *own != layer.rank) continue;  // a deeper prefix's folder checks it
      std::ifstream in(entry.path());
      std::smatch match;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::optional<double> target = RankOf(match[1].str());
        if (target && *target > *own) found.push_back(file + ": " + match[1].str());
      }
    }
  }
  return found;
}

TEST(IncludeLayers, NoFolderOfTheTreeIncludesOneAboveIt) {
  const fs::path root = KOVAL_SOURCE_DIR;
  ASSERT_TRUE(fs::is_directory(root / "server" / "base")) << root;
  EXPECT_EQ(UpwardIncludes(root), std::vector<std::string>{});
}

TEST(IncludeLayers, AnUpwardIncludeIsFoundAndOnesDownwardOrAlongsideAreNot) {
  const fs::path root = fs::temp_directory_path() / ("koval-layers-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("server/trees/Check.cpp",
        "#include \"server/base/Frame.h\"\n#include \"common/DateParam.h\"\n"
        "  #  include \"designer/query/Generator.h\"\n#include <designer/not/quoted.h>\n");
  write("standins/financedb/Stand.h", "#include \"server/base/FinanceFrame.h\"\n");
  write("client/finance/Turn.cpp", "#include \"client/bill/BillSession.h\"\n");
  write("client/query/Query.cpp", "#include \"client/bill/BillSession.h\"\n");
  write("client/widgets/Button.h", "#include \"client/shell/Theme.h\"\n");
  write("print/Draw.cpp", "#include \"client/shell/Prompt.h\"\n#include \"server/bills/X.h\"\n");
  write("designer/shell/Frame.cpp", "#include \"client/bill/CBillDlg.h\"\n");
  // Inside the middle tier: a cycle between two folders, a base file reaching up to Billcore's
  // component, a folder without a place, and includes down the order.
  write("server/bills/Pair.cpp", "#include \"server/period/MonthSettle.h\"\n");
  write("server/period/Pair.cpp", "#include \"server/bills/BillTable.h\"\n");
  write("server/base/Up.cpp", "#include \"server/billcore/CreateTable.h\"\n");
  write("server/newcomer/New.cpp", "#include \"server/base/DefinitionWriter.h\"\n");
  write("server/billcore/Module.cpp",
        "#include \"server/bills/BillTable.h\"\n#include \"server/treequerysql/Parts.h\"\n");
  write("server/admin/quotawatch/Up.cpp", "#include \"server/billset/BillSetProfile.h\"\n");

  std::vector<std::string> found = UpwardIncludes(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "client/query/Query.cpp: client/bill/BillSession.h",
                       "client/widgets/Button.h: client/shell/Theme.h",
                       "server/base/Up.cpp: server/billcore/CreateTable.h",
                       "server/bills/Pair.cpp: server/period/MonthSettle.h",
                       "server/newcomer/New.cpp: server/base/DefinitionWriter.h",
                       "server/trees/Check.cpp: designer/query/Generator.h",
                       "standins/financedb/Stand.h: server/base/FinanceFrame.h",
                   }));
  fs::remove_all(root);
}

}  // namespace
