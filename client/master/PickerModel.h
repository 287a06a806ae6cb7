#pragma once
// The data side of the product picker (CPmcTreeDlg), without widgets: the rows and the tree built
// from ITree::ShowTreeDlg (the window's first level before it by ITree::ShowTreeDlgTop), the
// filter labels from ITree::TreeShowCol, the per-row texts the list is filled from, the filter
// searches, the filtered list with its tick pictures, the choice rules and the components of one
// product. The dialog shows the tree a level at a time (the
// children of an item when it is expanded) and the list a page at a time, both by index into
// this model, and asks it what every click and keystroke means.
//
// The answer is kept as it came and its texts read from it when asked for: a catalogue of a
// hundred thousand products opens without copying each of its texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client::master {

// One loaded row: a node of the tree or, in the 19-column form, a detail row under its node.
struct PickerRow {
  int32_t nodeId = 0;
  int32_t level = 0;
  int32_t detailId = 0;
  int32_t number = 0;
  int32_t leaf = 0;  // 15-column form only
};

// The filter edits: 0 code, 1 first show column, 2 second, 3 third, 4 mnemonic, 5 fourth,
// 6 fifth.
inline constexpr int kFilterKinds = 7;

enum class PickOutcome {
  Accepted,
  NothingTicked,  // "请选择项目!"
  NoDetail,       // "请选择明细!"
  NotOneRow,      // "请选择一个条目!"
  MoreThanOne,    // "只能选择一个项目!"
  NoObject,       // the server object could not be made; the operator has been told
  NoAnswer,       // the server answered nothing usable; it has told why
};
// What the operator is told; empty for Accepted.
const char* PickOutcomeText(PickOutcome outcome);

// What a choice hands back to the caller.
struct PickResult {
  std::string name;
  int32_t id = 0;
  int32_t detail = 0;
  std::vector<int32_t> ids;
  std::vector<std::string> names;
};

// A row of the list as the choice rules read it.
struct ListRow {
  std::vector<std::string> cells;  // 0 the code, then the show cells
  int32_t id = 0;
  int picture = 0;
};

class PickerModel {
 public:
  // The caller's inputs (CPmcTreeDlg's m_nTableID, m_nShowTableID, m_bMulti, m_nBomTableID).
  struct Request {
    int32_t tableId = 0;
    int32_t showTableId = 0;
    bool multi = false;
    int32_t bomTableId = 0;
    // With `multi`, the items ticked as it opens (ids as CollectChecked answers them).
    std::vector<int32_t> ticked;
  };

  // The start-up's server side: the tree and, in the 19-column form, the filter labels. When
  // "Billcore.Tree" cannot be created the operator is told ("创建中间层组件失败!"); a failed call
  // or an answer that is no PackedGrid leaves the tree empty (or the labels unread).
  void Open(const Request& request);
  // The window's opening: what it shows first, the tree's first level, by a call of its own
  // (ITree::ShowTreeDlgTop), so a large catalogue's window need not wait for the rest; LoadWhole
  // reads the rest once something looks beyond the first level. A tree without detail rows, or a
  // multiple choice with items ticked as it opens, comes whole at once.
  void OpenFirstLevel(const Request& request);
  // Every level is loaded (or the server failed to answer the rest, and has said so).
  bool Whole() const { return whole_; }
  // Reads every level when only the first is loaded. The first level's items keep their indexes,
  // the deeper ones come after them; false when the whole tree's first level is not the one shown
  // (a filter left a deeper node without its parent), and every item is numbered afresh.
  bool LoadWhole();
  // An item of the first level that may have children not loaded yet, or any item that has.
  bool MayHaveChildren(int item) const;
  const Request& Inputs() const { return request_; }
  // Whether ITree::TreeShowCol answered (else the filter labels stay as the template has them).
  bool LabelsRead() const { return labelsRead_; }
  // 产品组成 is offered: multi-selection with a bill-of-materials table.
  bool OffersComposition() const { return request_.multi && request_.bomTableId != 0; }

  struct Item {
    int row = -1;  // index of its loaded row; -1 for the root
    int parent = -1;
    std::vector<int> children;
    int picture = 0;
  };

  // Builds everything from the answer; `multi` starts every picture unticked, a single choice
  // shows the detail items ticked.
  void Load(PackedGrid answer, bool multi);
  void SetShowColumnNames(std::vector<std::string> names);

  const std::vector<Item>& Items() const { return items_; }
  // What the tree shows for an item: its code and texts (the root: the tree's name).
  std::string ItemText(int item) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  static constexpr int kRoot = 0;
  const PickerRow* RowOf(int item) const;
  bool IsDetailItem(int item) const;
  bool HasChildren(int item) const;
  int32_t ItemId(int item) const;
  // The item's text from the character after its first blank.
  std::string NameOf(int item) const;
  void SetPicture(int item, int picture);
  // 0 becomes 1, anything else 0.
  void TogglePicture(int item);
  static int Toggled(int picture) { return picture == 0 ? 1 : 0; }

  int AnswerColumns() const { return answerCols_; }
  bool PlainTree() const { return plainTree_; }
  const std::string& TreeName() const { return treeName_; }
  const std::vector<std::string>& ShowColumnNames() const { return showColNames_; }

  // The row arrays, one entry per loaded row in answer order.
  const std::vector<int32_t>& RowIds() const { return rowIds_; }
  const std::vector<int32_t>& RowIsDetail() const { return rowIsDetail_; }
  // A loaded row's text of a filter kind as the list and its filters read it: 0 the code (a
  // detail row's with "%03d" of its number), 1 to 3, 5 and 6 the show cells, 4 the mnemonic;
  // nullopt where the form has none (a 15-column tree's mnemonic and last two cells).
  std::optional<std::string> RowText(int kind, int row) const;

  // The walk of a filter search: items in display order from the root, each expanded when
  // visited; the first item other than the root whose field of `kind` matches the text (code and
  // show cells whole, the first show cell as a part) becomes the found item. Without a match the
  // found item stays what it was. `expanded` gets every item the walk expanded.
  int FindInTree(int kind, const std::string& text, std::vector<int>* expanded = nullptr);
  int FoundItem() const { return foundItem_; }

  // The list for a filter of `kind` (texts of all seven edits given; `compound` the 复合查询 box).
  std::vector<ListRow> FillList(int kind, const std::string& filter, bool compound,
                                const std::array<std::string, kFilterKinds>& edits) const;
  // The rows (indexes into Rows()) that list for that filter, in answer order.
  std::vector<int> MatchRows(int kind, const std::string& filter, bool compound,
                             const std::array<std::string, kFilterKinds>& edits) const;
  // A list row of a loaded row: its code, its show cells, its item id.
  ListRow ListRowOf(int row) const;

  // The list the dialog shows: a filter edit changed (the tree search of its kind, then the list
  // built again, every picture 0).
  void Filter(int kind, const std::string& text, bool compound,
              const std::array<std::string, kFilterKinds>& edits);
  int ListCount() const { return static_cast<int>(list_.size()); }
  ListRow ListAt(int position) const;
  int ListPicture(int position) const;
  // The click on a list row: its tick toggled (a single choice of a 15-column tree keeps one
  // tick), its item found in the tree and answered (-1 when none).
  int ClickList(int position, int32_t moduleKind);
  enum class Ticks { All, None, Invert };
  void TickList(Ticks ticks);
  // The list's rows ordered by the texts of a column, as the list control sorts them.
  void SortList(int column, bool down);
  // The list choice on the model's own list.
  PickOutcome ChooseFromList(int selected, int32_t moduleKind, PickResult& out,
                             int* chosenItem = nullptr);
  // 产品组成: the components (names, ids, quantities) of the one ticked product.
  PickOutcome Composition(PickResult& out, std::vector<std::string>& quantities);

  // Every ticked detail item, depth-first from the root, collapsed branches included.
  void CollectChecked(std::vector<int32_t>& ids, std::vector<std::string>& names) const;

  // The tree choice with `selected` (-1 for none), on the levels loaded; the list choice with the
  // list's rows.
  PickOutcome ChooseFromTree(int selected, bool multi, int32_t moduleKind, PickResult& out) const;
  PickOutcome ChooseFromList(const std::vector<ListRow>& list, int selected, bool multi,
                             int32_t moduleKind, PickResult& out, int* chosenItem = nullptr,
                             std::vector<int>* expanded = nullptr);

  // A detail item refused for a single choice in the bill windows and the account book.
  static bool RefusesNodes(int32_t moduleKind);

 private:
  std::string_view Cell(int row, int column) const { return answer_->Cell(row, column); }
  std::string Code(int row) const;
  // The text a tree search of `kind` compares.
  std::string FieldOf(int row, int kind) const;
  // The tree of the request read, whole or its first level; false when the server gave none.
  bool ReadTree(bool whole);
  void OpenTree(const Request& request, bool whole);
  // The loaded rows of the first level: ids and whether each is a detail row.
  std::vector<std::pair<int32_t, int32_t>> FirstLevel() const;
  // The root's children take the indexes after it; the other items follow in their order.
  void NumberFirstLevelFirst();

  std::optional<PackedGrid> answer_;
  std::vector<PickerRow> rows_;
  std::vector<Item> items_;
  Request request_;
  bool labelsRead_ = false;
  struct ListEntry {
    int row;
    int picture;
  };
  std::vector<ListEntry> list_;
  int answerCols_ = 0;
  bool plainTree_ = false;
  std::string treeName_;
  std::vector<std::string> showColNames_;
  std::vector<int32_t> rowIds_;
  std::vector<int32_t> rowIsDetail_;
  int foundItem_ = -1;
  bool whole_ = true;
};

}  // namespace koval::client::master
