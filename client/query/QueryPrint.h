#pragma once
// What the print and preview commands of the query windows share: the refusals while a bill is
// being edited, the print right, the preview flag that only the preview command sets, the empty
// ".sam" file beside which the printing engine keeps its page settings, the job and its log
// line. Each window brings its own job.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/query/PrintRequest.h"
#include "client/shell/ClientSession.h"

namespace koval::client::query {

// Both commands are off while the engine cannot be created: they tell `creationFailure` and do
// nothing else.
// The preview command: refused while a bill is being edited; sets the flag, checks the print
// right (a refusal leaves the flag set for the next print to clear) and prints with 1.
void PreviewCommand(ClientSession& session, int32_t& previewFlag, int32_t printRight,
                    const std::string& creationFailure, const std::function<void(int)>& print);
// The print command's checks: the preview flag counts only while the preview command set it.
// Answers the flag the job takes, or nothing when refused (the flag cleared).
std::optional<int> PrintChecks(ClientSession& session, int32_t& previewFlag, int32_t printRight,
                               const std::string& creationFailure, int preview);
// The job of a grid that has rows: the settings file of `tableId` emptied (or made), the engine
// given the job, "执行预览…操作" or "执行打印…操作" logged; the flag cleared on every way out.
void RunPrintJob(ClientSession& session, int32_t tableId, const std::string& title, int preview,
                 int32_t& previewFlag, const std::function<PrintRequest()>& makeJob,
                 const std::string& creationFailure);

}  // namespace koval::client::query
