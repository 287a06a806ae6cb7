/*
 * Converts bill template texts to rows of cells and back, and rearranges their columns.
 * MoveTemplateCells parses the text, reorders each row and writes it again, so escapes are undone
 * before the move and put back after it. MoveTemplateIdParts splits the raw text at each ";"
 * instead, because id parts carry no escapes.
 */
#include "common/BillTemplateText.h"

namespace koval {

namespace {

std::string EscapedCell(std::string_view cell) {
  std::string text;
  for (char c : cell) {
    if (c == '\\' || c == ';' || c == '\t') text += '\\';
    text += c == '\t' ? 't' : c;
  }
  return text;
}

}  // namespace

std::string WriteTemplateRows(const TemplateRows& rows) {
  std::string text;
  for (const std::vector<std::string>& cells : rows) {
    // The TAB goes before each cell but the first, so a row without cells is written like a row of
    // one empty cell and reads back as the latter.
    for (size_t c = 0; c < cells.size(); ++c) text += (c ? "\t" : "") + EscapedCell(cells[c]);
    text += ";";
  }
  return text;
}

TemplateRows ReadTemplateRows(std::string_view text) {
  TemplateRows rows;
  // A row starts with one empty cell because n TABs separate n + 1 cells.
  std::vector<std::string> cells(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      cells.back() += next == 't' ? '\t' : next;
    } else if (c == '\t') {
      cells.emplace_back();
    } else if (c == ';') {
      rows.push_back(std::move(cells));
      // The push above moved the cells away, so the next row needs a fresh first cell for back()
      // to be valid.
      cells.assign(1, std::string());
    } else {
      cells.back() += c;
    }
  }
  return rows;
}

std::string MoveTemplateCells(std::string_view text, const std::vector<int>& from) {
  TemplateRows rows = ReadTemplateRows(text);
  for (std::vector<std::string>& cells : rows) {
    std::vector<std::string> moved;
    // With from = {0, 2, -1}, the cells "", "A", "B" become "", "B", "". Cells are copied, so an
    // index may appear twice.
    for (int k : from)
      moved.push_back(k >= 0 && static_cast<size_t>(k) < cells.size() ? cells[k] : "");
    cells = std::move(moved);
  }
  return WriteTemplateRows(rows);
}

std::string MoveTemplateIdParts(std::string_view text, const std::vector<int>& from) {
  std::vector<std::string_view> parts;
  for (size_t end; (end = text.find(';')) != std::string_view::npos; text.remove_prefix(end + 1))
    parts.push_back(text.substr(0, end));
  std::string moved;
  // With from = {1, -1, 0}, "1,2,;3,;" becomes "3,;;1,2,;": a missing part still writes its ";" so
  // that later parts keep their place.
  for (int k : from) {
    if (k >= 0 && static_cast<size_t>(k) < parts.size()) moved += parts[k];
    moved += ";";
  }
  return moved;
}

}  // namespace koval
