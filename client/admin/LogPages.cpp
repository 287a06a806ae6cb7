/*
 * Fetches log rows page by page and turns them into display lines, with after_ carrying the last
 * row's place into the next request and atEnd_ stopping further requests, so one object's pages
 * come strictly in sequence.
 */
#include "client/admin/LogPages.h"

#include "client/admin/ListAnswer.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Trim.h"
#include "server/admin/rightsdesk/ILoc.h"

namespace koval::client {
namespace {

const CreationFailure kLocFailed = CreationFailure::Text("打开中间层组件失败!");

}  // namespace

std::vector<LogLine> LogLinesOf(const PackedGrid& answer) {
  std::vector<LogLine> lines;
  for (int r = 0; r < answer.Rows(); ++r) {
    const bool superUser = text::LeadingInt(answer.Cell(r, 5)) == 0;
    lines.push_back({text::LeadingInt(answer.Cell(r, 0)),
                     superUser ? "超级用户" : answer.CellString(r, 1), answer.CellString(r, 2),
                     answer.CellString(r, 3), answer.CellString(r, 4)});
  }
  return lines;
}

std::optional<std::vector<LogLine>> LogPages::Next(int32_t lines) {
  if (atEnd_) return std::vector<LogLine>{};
  const auto grid = ListAnswer(AskServer<ILoc>(
      "Rightsdesk.Loc",
      [&](ILoc& l) { return l.SearchPage(1, conditions_.ToVariant(), after_, lines); },
      kLocFailed));
  // Column 6 holds the place to continue from, so a page needs seven columns although LogLinesOf
  // reads only the first six.
  if (!grid || grid->Columns() < 7) {
    atEnd_ = true;
    return std::nullopt;
  }
  if (grid->Rows() > 0) after_ = grid->CellString(grid->Rows() - 1, 6);
  // A full page leaves the end open: 40 lines in pages of 20 take a third call, which brings no
  // row, keeps after_ and sets atEnd_.
  atEnd_ = grid->Rows() < lines;
  return LogLinesOf(*grid);
}

std::optional<int32_t> LogPages::Count() const {
  const std::optional<Variant> count = AskServer<ILoc>(
      "Rightsdesk.Loc", [&](ILoc& l) { return l.SearchCount(1, conditions_.ToVariant()); },
      kLocFailed);
  if (!count || !count->isInt()) return std::nullopt;
  return count->asInt();
}

}  // namespace koval::client
