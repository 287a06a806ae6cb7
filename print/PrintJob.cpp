/*
 * Turns the delimited texts of a job into lists and answers lookups by index. The setters replace
 * their lists whole, so nothing of an earlier job's list remains, and the lookups accept any
 * index.
 */
#include "print/PrintJob.h"

#include "print/FontRecord.h"
#include "print/JobText.h"

namespace koval::pressroom {

void PrintJob::ForgetOneJobSettings() {
  BillMode = 0;
  TableID = 0;
  BillID = 0;
  DaWei = 0;
  DaWeiText.clear();
}

void PrintJob::SetAlignments(std::string_view text) {
  Alignments.clear();
  for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    Alignments.push_back(static_cast<uint32_t>(LeadingNumber(text.substr(0, comma))));
    text.remove_prefix(comma + 1);
  }
  // Only a non-empty rest counts: "1,4" and "1,4," both give two kinds.
  if (!text.empty()) Alignments.push_back(static_cast<uint32_t>(LeadingNumber(text)));
  AlignmentCount = static_cast<int>(Alignments.size());
}

// Today is copied here, so it must be set first. The two built-in entries shift the sent items:
// the first sent label and value are found at index 2. Labels and values are paired by index
// alone.
void PrintJob::SetHeaderItems(std::string_view labels, std::string_view values) {
  HeadLabels = {"空", "打印时间:"};
  HeadValues = {"", Today};
  for (std::string& label : ClosedPieces(labels, "\t;")) HeadLabels.push_back(std::move(label));
  for (std::string& value : ClosedPieces(values, "\t;")) HeadValues.push_back(std::move(value));
}

std::string PrintJob::HeadLabel(int index) const {
  return index >= 0 && index < static_cast<int>(HeadLabels.size()) ? HeadLabels[index] : "";
}

std::string PrintJob::HeadValue(int index) const {
  return index >= 0 && index < static_cast<int>(HeadValues.size()) ? HeadValues[index] : "";
}

int32_t PrintJob::ColumnFormat(int column) const {
  uint32_t kind =
      column >= 0 && column < static_cast<int>(Alignments.size()) ? Alignments[column] : 0;
  if (kind == 1) return TextFormat::kLeft;
  if (kind == 4) return TextFormat::kCenter;
  return TextFormat::kRight;
}

}  // namespace koval::pressroom
