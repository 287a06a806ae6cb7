#pragma once
// The texts a bill template is stored in. Its rows: each row's cells (cell 0 empty, then the
// grid's columns from the row number on) joined by TAB and closed by ";"; a "\", ";" or TAB
// inside a cell is written after a "\" (TAB as "\t"), so no cell can end its row or shift the
// columns. Its lookup ids: one part per lookup column in column order, each its rows' ids "%d,"
// and then ";".
#include <string>
#include <string_view>
#include <vector>

namespace koval {

using TemplateRows = std::vector<std::vector<std::string>>;

std::string WriteTemplateRows(const TemplateRows& rows);
// A tail without ";" is no row.
TemplateRows ReadTemplateRows(std::string_view text);

// The rows with cell k taken from cell from[k] of the stored row (-1, or a cell the row lacks:
// empty). Rows keep their number of cells only where `from` says so.
std::string MoveTemplateCells(std::string_view text, const std::vector<int>& from);
// The lookup ids with part k taken from part from[k] (-1, or a part the text lacks: no ids).
std::string MoveTemplateIdParts(std::string_view text, const std::vector<int>& from);

}  // namespace koval
