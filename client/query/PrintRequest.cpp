/*
 * Turns a grid and its query conditions into the delimited texts of a print job and runs that job
 * on the late-bound engine. A caller fills a PrintRequest, using TakeGrid for the table and
 * SetPeriodHeader for the header block, then passes it to SendPrintRequest. Each job creates its
 * own engine object, and the presence of secondNote decides which engine method runs.
 */
#include "client/query/PrintRequest.h"

#include "client/widgets/Prompt.h"
#include "platform/com/CreateObject.h"

namespace koval::client::query {

// Replaces earlier heads and rows. Cells A and B under heads X and Y give heads "X\tY\t" and rows
// "A\tB\t\t;", the last cell's TAB standing before the row's own "\t;".
void PrintRequest::TakeGrid(const GridRows& grid, int headRow, int firstCol) {
  heads.clear();
  rows.clear();
  for (int c = firstCol; c < grid.Cols(); ++c) (heads += grid.Text(headRow, c)) += '\t';
  for (int r = headRow + 1; r < grid.Rows(); ++r) {
    for (int c = firstCol; c < grid.Cols(); ++c) (rows += grid.Text(r, c)) += '\t';
    rows += "\t;";
  }
}

void PrintRequest::SetPeriodHeader(
    const std::string& start, const std::string& end,
    const std::vector<std::pair<std::string, std::string>>& conditions) {
  topNote = "日期:" + start + "至:" + end;
  // Labels and values grow in step, so the nth label belongs to the nth value.
  labels = "日期:\t;";
  values = start + "至:" + end + "\t;";
  for (const auto& [label, text] : conditions) {
    const std::string value = text.empty() ? "全部" : text;
    topNote += "  " + label + value;
    labels += label + "\t;";
    values += value + "\t;";
  }
}

bool PrintEngineAvailable() {
  return com::CreateObject("Pressroom.Show") != nullptr;
}

bool SendPrintRequest(const PrintRequest& request, const std::string& creationFailure) {
  com::ObjectPtr engine = com::CreateObject("Pressroom.Show");
  if (!engine) {
    Prompt(creationFailure, ui::MessageIcon::Error);
    return false;
  }
  // The arguments are matched by position, so this order must stay that of the numbered fields in
  // PrintRequest.
  std::vector<Variant> args{
      Variant::Text(request.settings),        Variant::Text(request.title),
      Variant::Text(request.heads),           Variant::Text(request.rows),
      Variant::Text(request.aligns),          Variant::Text(request.topNote),
      Variant::Text(request.bottomNote),      Variant::Text(request.extern_),
      Variant::Int(request.preview),          Variant::Int(request.ztId),
      Variant::Text(request.doubleHeadNames), Variant::Text(request.doubleHeadColumns),
      Variant::Text(request.labels),          Variant::Text(request.values)};
  std::string method = "Print";
  // The extra argument and the method name change together, since only MulHeadPrint takes a
  // fifteenth.
  if (request.secondNote) {
    args.push_back(Variant::Text(*request.secondNote));
    method = "MulHeadPrint";
  }
  com::CallStatus status = com::CallStatus::Succeeded;
  try {
    engine->Dispatch().Invoke(*engine, method, args, &status);
  } catch (const com::DispatchError&) {
    // An engine without the job method is no engine for this window.
    Prompt(creationFailure, ui::MessageIcon::Error);
    return false;
  }
  return status == com::CallStatus::Succeeded;
}

}  // namespace koval::client::query
