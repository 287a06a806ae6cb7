#pragma once
// What the connection tool's dialog computes and does, without widgets: the database provider
// and the network library chosen from the two lists, written to ConnectData.ini by "写文件",
// with the operator told how it went. The dialog stays open after every write.
#include <string>
#include <vector>

#include "tools/linkpicker/ConnectDataFile.h"

namespace koval::linkpicker {

class LinkpickerModel {
 public:
  static constexpr int kNoSelection = -1;

  // The lists' items, in the order offered.
  const std::vector<std::string>& ProviderItems() const { return Providers(); }
  const std::vector<std::string>& LibraryItems() const { return NetworkLibraries(); }

  // "写文件": checks that both lists have a choice, writes the file and says how it went.
  WriteResult Write();

  // The chosen items by index; the first item of each list at start-up.
  int Provider = 0;  // 1001
  int Library = 0;   // 1002
};

}  // namespace koval::linkpicker
