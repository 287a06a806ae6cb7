#pragma once
// The print job as the print object hands it to the drawers, the print dialog and the setting
// pages: the texts and numbers of the job methods and the state the setters leave for later
// jobs. Texts are UTF-8 here; the formats of the delimited texts are those of JobText.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace koval::pressroom {

struct PrintJob {
  int IsDaYin = 0;
  int BillMode = 0;
  int TableID = 0;
  int BillID = 0;
  int TaoDa = 0;  // 1: overlay printing
  int DaWei = 0;  // 1: delivery-note layout
  std::string DaWeiText;
  std::string ShowText;  // the overlay text, lines separated by ";"
  std::string Today;     // "%04d-%02d-%02d"
  int AccountSet = 0;
  int Mode = 0;  // 2: totals mode, the last body row is the totals row
  int AlignmentCount = 0;
  int Preview = 0;
  std::string Heads;
  std::string Rows;
  std::vector<uint32_t> Alignments;  // 1 left, 4 centred, any other right
  std::string Title;
  std::string TopNote;
  std::string Spare;
  std::string BottomNote;
  std::string MulHeadText;
  std::string DoubleHeadNames;
  std::string DoubleHeadColumns;
  int ActivePageSetup = 1;  // 1: the first named setup, 2: the second
  std::vector<std::string> HeadLabels;
  std::vector<std::string> HeadValues;
  // 1: four more row slots in every form; 2: the rows end in no totals row (a ledger's last
  // line is a running total like any before it), so the last row keeps its place; -1 when absent
  int Extra = 0;
  int RanQi1 = 0;
  int RanQi2 = 0;
  int RanQi3 = 0;
  int RanQi4 = 0;

  // Forgets the bill to mark and the delivery-note layout: they hold for one job only.
  void ForgetOneJobSettings();

  // The column kinds sent as numbers separated by "," (a rest after the last "," counts too).
  void SetAlignments(std::string_view text);
  // Entry 0 "空" with no value, entry 1 "打印时间:" with Today, then every "\t;"-closed piece of
  // the labels and of the values.
  void SetHeaderItems(std::string_view labels, std::string_view values);

  // The label and value of a header item; empty for an index that names none.
  std::string HeadLabel(int index) const;
  std::string HeadValue(int index) const;
  // The alignment of a body column as a text format: 0 left for kind 1, 1 centred for kind 4,
  // 2 right otherwise (and for a column without a kind).
  int32_t ColumnFormat(int column) const;
};

}  // namespace koval::pressroom
