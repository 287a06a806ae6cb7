#pragma once
// What the accounting-subject chooser CSelSubjectDlg computes and does, without widgets: the tree
// of the finance program's subjects under the root "会计科目", and the choice of one detail
// subject with its code and the names of its path.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client {

struct SubjectNode {
  int32_t id = 0;    // the root's is 0
  std::string text;  // code, one blank, name; "会计科目" for the root
  SubjectNode* parent = nullptr;
  std::vector<std::unique_ptr<SubjectNode>> children;
};

class SelSubjectModel {
 public:
  // 1 from the voucher-template window, 2 from the cashier window.
  int32_t Mode = 1;

  // The tree from the subject service; false (the root alone) when it cannot be read.
  bool LoadSubjectTree();
  // Builds the tree from a FillSubjectTree answer (level, id, six level numbers, ..., name in
  // column 10, level widths in column 11), each subject under the one last placed a level above.
  void BuildTree(const PackedGrid& answer);
  const SubjectNode& Root() const { return root_; }

  // OK on a node: false and the dialog stays for no node, the root, or a subject with
  // sub-subjects ("请选择明细科目"); else the choice is kept.
  bool OnOK(const SubjectNode* selected);

  int32_t ChosenId = 0;
  std::string ChosenCode;
  std::string ChosenPath;  // names from the top level down, joined by "/"

 private:
  SubjectNode root_{0, "会计科目", nullptr, {}};
};

}  // namespace koval::client
