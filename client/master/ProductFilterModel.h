#pragma once
// What the product filter dialog (CCpOptionDlg, "过滤条件") computes, without widgets: its
// condition fields labelled with the names of a table's tree-show columns (at most five), the
// fixed mnemonic field after them, and the check on OK. It collects texts only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::client::master {

// The names of the table's tree-show columns (ITree::TreeShowCol), at most `most`; nullopt when
// "Billcore.Tree" cannot be created (the operator is told) or the call fails.
std::optional<std::vector<std::string>> LoadTreeShowColumns(int32_t tableId, size_t most);

class ProductFilterModel {
 public:
  static constexpr int kPositions = 5;
  // Template labels of the five positions, shown when the names cannot be read.
  static const std::vector<std::string>& TemplateNames();

  // The labels: the table's tree-show names; after a failure the template labels, which then
  // count as conditions under those names, so names and texts still pair up.
  void Load(int32_t tableId);
  // The positions shown (the others are hidden with their labels).
  int Shown() const { return shown_; }
  // The labels in field order, then "助记符".
  const std::vector<std::string>& Names() const { return names_; }
  // OK with the texts of the shown positions in order and the mnemonic's: false after
  // "请输入至少一个过滤条件!" when every text is empty. Texts are taken as typed.
  bool Confirm(std::vector<std::string> positionTexts, std::string mnemonic);
  const std::vector<std::string>& Values() const { return values_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> values_;
  int shown_ = 0;
};

}  // namespace koval::client::master
