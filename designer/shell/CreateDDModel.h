#pragma once
// What the bill-order designer does, without widgets. An order (kind 11, its rows kind 12) is made
// from a source bill or order; its main matched column (the item) and main computed column (the
// quantity) say how bills drawn from it are matched and counted, and its check flag whether a
// bill may exceed it. A source has at most one order. Loaded for modification it shows the two
// columns and the flag it was made with.
#include "designer/shell/SourcedDesignerModel.h"

namespace koval::designer {

class CreateDDModel : public SourcedDesignerModel {
 public:
  CreateDDModel();

  // The fields of the chosen source in both column lists, the kept choices selected again (the
  // first field when none is kept).
  void FillColumnCombos();
  // Another source: both columns start again from its first field.
  void OnBillChange(int index);
  void OnMatchedColumnChange(int index);
  void OnComputedColumnChange(int index);
  void SetCheck(bool checked) { CheckFlag = checked ? 1 : 0; }

  // The source's fields (the data is the field id), and the entries chosen in the two lists.
  const ListItems& Columns() const { return columns_; }
  int MatchedSelected() const { return matchedSelected_; }
  int ComputedSelected() const { return computedSelected_; }

  int32_t MatchedColumnId = 0;
  int32_t ComputedColumnId = 0;
  int32_t CheckFlag = 0;

 protected:
  void ListsFilled() override { FillColumnCombos(); }
  // The loaded order's two columns and check flag are read back and shown.
  void SourceLoaded() override;
  std::string ShownExtras() const override {
    return std::to_string(MatchedColumnId) + "," + std::to_string(ComputedColumnId) + "," +
           std::to_string(CheckFlag);
  }
  void Emptied(bool abandoned) override;
  bool SourceAccepted(int32_t sourceDetail, const std::vector<int32_t>& oldIds) override;
  bool Send(int32_t sourceDetail) override;
  std::optional<Variant> SendModification(int32_t sourceDetail,
                                          const AgreedAnswer& agreed) override;

 private:
  ListItems columns_;
  int matchedSelected_ = -1;
  int computedSelected_ = -1;
};

}  // namespace koval::designer
