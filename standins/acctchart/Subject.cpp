/*
 * Gathers the query's rows first, then cuts each code into levels and writes the subjects within
 * the asked range as grid rows. The query fetches no parent: it is found by taking the last level
 * off the code and looking up the rest among codes already passed. That relies on the sort by
 * code, which puts a parent before its children.
 */
#include "standins/acctchart/Subject.h"

#include <algorithm>
#include <map>

#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "standins/financedb/FinanceFrame.h"

namespace koval::acctchart {
namespace {

constexpr int kFirstLevelWidth = 4;
constexpr int kLowerLevelWidth = 2;
constexpr int kMaxLevels = 6;

// An empty code fails too, so each kept row has at least one level and widths.back() has an
// element to read.
bool AllDigits(std::string_view code) {
  return !code.empty() &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Row {
  int32_t id = 0;
  std::string code;
  std::string name;
  int32_t detail = 0;
};

}  // namespace

// A short rest becomes a shorter level, and the sixth level takes all that is left: 10010 gives 4,
// 1 and fifteen digits give 4, 2, 2, 2, 2, 3.
std::vector<int> LevelWidths(std::string_view code) {
  std::vector<int> widths;
  size_t at = 0;
  while (at < code.size()) {
    const bool last = widths.size() + 1 == static_cast<size_t>(kMaxLevels);
    const size_t scheme = widths.empty() ? kFirstLevelWidth : kLowerLevelWidth;
    const size_t width = last ? code.size() - at : std::min(scheme, code.size() - at);
    widths.push_back(static_cast<int>(width));
    at += width;
  }
  return widths;
}

Variant Subject::FillSubjectTree(int32_t FirstLevel, int32_t LastLevel) {
  Variant answer;
  financedb::RunOnFinanceDatabase(
      answer, {}, [&](db::Connection& db, Variant& grid, const HostInfoRecord&) {
        std::vector<Row> rows;
        for (db::Recordset rs =
                 db.Execute("select l_subjectid, rtrim(coalesce(l_subjectcode, '')),"
                            " rtrim(coalesce(l_subjectdescription, '')), coalesce(l_IsDetail, 0)"
                            " from TA_Subject order by l_subjectcode, l_subjectid");
             !rs.IsEOF(); rs.MoveNext()) {
          Row row{rs.Fields(0).AsInt(), rs.Fields(1).AsText(), rs.Fields(2).AsText(),
                  rs.Fields(3).AsInt()};
          if (AllDigits(row.code)) rows.push_back(std::move(row));
        }
        std::map<std::string, int32_t> idOfCode;
        PackedGridWriter writer(13);
        for (const Row& row : rows) {
          // Entered before the level filter, so a child still finds a parent the filter leaves
          // out; of equal codes the first stays.
          idOfCode.emplace(row.code, row.id);
          const std::vector<int> widths = LevelWidths(row.code);
          const int levels = static_cast<int>(widths.size());
          if (levels < FirstLevel || (LastLevel > 0 && levels > LastLevel)) continue;
          writer.AddCell(std::to_string(levels));
          writer.AddCell(std::to_string(row.id));
          std::string widthDigits;
          size_t at = 0;
          // 10010203 fills these cells with 1001, 2, 3, 0, 0, 0 and makes the width text 422.
          for (int k = 0; k < kMaxLevels; ++k) {
            const int width = k < levels ? widths[k] : 0;
            writer.AddCell(
                std::to_string(width ? text::LeadingInt(row.code.substr(at, width)) : 0));
            if (width) widthDigits += std::to_string(width);
            at += width;
          }
          // 10010203 looks for 100102; a first-level code leaves an empty text, which is never a
          // key, so its parent id is 0.
          const std::string parentCode = row.code.substr(0, row.code.size() - widths.back());
          const auto parent = idOfCode.find(parentCode);
          writer.AddCell(std::to_string(parent == idOfCode.end() ? 0 : parent->second));
          writer.AddCell(row.code);
          writer.AddCell(row.name);
          writer.AddCell(widthDigits);
          writer.AddCell(std::to_string(row.detail));
        }
        grid = writer.Finish();
      });
  return answer;
}

}  // namespace koval::acctchart
