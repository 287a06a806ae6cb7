/*
 * The reader walks views over the caller's text without copying, so that text must outlive the
 * reader and the cells it hands out. NextRow must come before the first NextCell. The writer
 * produces the same format: cells a and b give a TAB b TAB TAB ";".
 */
#include "common/TabRowText.h"

#include "platform/text/Trim.h"

namespace koval {

bool TabRowReader::NextRow() {
  size_t end = rest_.find("\t;");
  if (end == std::string_view::npos) {
    // Cells asked for after the last row read empty.
    row_ = {};
    return false;
  }
  row_ = rest_.substr(0, end);
  rest_ = rest_.substr(end + 2);
  return true;
}

std::string_view TabRowReader::NextCell() {
  size_t tab = row_.find('\t');
  if (tab == std::string_view::npos) return {};
  std::string_view cell = row_.substr(0, tab);
  row_ = row_.substr(tab + 1);
  return cell;
}

int TabRowReader::NextInt() {
  return text::LeadingInt(NextCell());
}

void TabRowReader::Skip(int cells) {
  for (int i = 0; i < cells; ++i) NextCell();
}

// Each row gets exactly `cells` strings, copied so that they outlive `text`: cells a row lacks are
// empty, extra ones are dropped.
std::vector<std::vector<std::string>> TabRowReader::ReadAll(std::string_view text, int cells) {
  std::vector<std::vector<std::string>> rows;
  TabRowReader reader(text);
  while (reader.NextRow()) {
    std::vector<std::string> row;
    row.reserve(static_cast<size_t>(cells));
    for (int i = 0; i < cells; ++i) row.emplace_back(reader.NextCell());
    rows.push_back(std::move(row));
  }
  return rows;
}

TabRowWriter& TabRowWriter::Cell(std::string_view text) {
  text_.append(text);
  text_ += '\t';
  return *this;
}

TabRowWriter& TabRowWriter::Cell(int value) {
  return Cell(std::to_string(value));
}

TabRowWriter& TabRowWriter::EndRow() {
  text_ += "\t;";
  return *this;
}

}  // namespace koval
