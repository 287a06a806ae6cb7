/*
 * Carries the preview and print commands from their checks to the engine. PreviewCommand sets the
 * caller's flag and calls its print function, which goes through PrintChecks to learn whether the
 * job is a preview, and then through RunPrintJob. The flag belongs to the window and is passed by
 * reference, so it links these separate calls.
 */
#include "client/query/QueryPrint.h"

#include "client/query/LayoutFiles.h"
#include "client/query/QueryCommon.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"

namespace koval::client::query {
namespace {

bool EngineMissing(const std::string& creationFailure) {
  if (PrintEngineAvailable()) return false;
  Prompt(creationFailure, ui::MessageIcon::Error);
  return true;
}

bool RefusedWhileEditing(const ClientSession& session, std::string_view action) {
  const std::string refusal = EditStateRefusal(session.EditState(), action);
  if (refusal.empty()) return false;
  Prompt(refusal, ui::MessageIcon::Warning);
  return true;
}

}  // namespace

void PreviewCommand(ClientSession& session, int32_t& previewFlag, int32_t printRight,
                    const std::string& creationFailure, const std::function<void(int)>& print) {
  // The tests stop at the first refusal, so the operator sees one message at most.
  if (EngineMissing(creationFailure) || RefusedWhileEditing(session, "预览")) return;
  previewFlag = 1;
  if (!CheckRight(session, printRight)) return;
  print(1);
}

std::optional<int> PrintChecks(ClientSession& session, int32_t& previewFlag, int32_t printRight,
                               const std::string& creationFailure, int preview) {
  if (EngineMissing(creationFailure)) {
    previewFlag = 0;
    return std::nullopt;
  }
  if (RefusedWhileEditing(session, "打印")) return std::nullopt;
  // A preview of 1 asked for without the flag set becomes 0, an ordinary print.
  if (previewFlag != 1) preview = 0;
  if (!CheckRight(session, printRight)) {
    previewFlag = 0;
    return std::nullopt;
  }
  return preview;
}

void RunPrintJob(ClientSession& session, int32_t tableId, const std::string& title, int preview,
                 int32_t& previewFlag, const std::function<PrintRequest()>& makeJob,
                 const std::string& creationFailure) {
  WaitingProgram waiting(session.SoftPath(), "装载数据");
  const LayoutFiles files = LayoutFiles::Of(session);
  EnsureFolder(files.Folder());
  const std::string settings = files.PrintSettings(tableId);
  // Emptied before the job is built and sent, so a path that can't be written stops the print
  // before the engine is involved.
  if (!WriteFile(settings, "")) {
    waiting.End();
    Prompt(settings + "\nopen file failed.", ui::MessageIcon::Warning);
    previewFlag = 0;
    return;
  }
  const PrintRequest request = makeJob();
  // The waiting display ends before the engine or a failure message can come up, as it does on the
  // failing path above.
  waiting.End();
  // Only a request that was sent is logged.
  if (SendPrintRequest(request, creationFailure))
    session.WriteOperationLog((preview ? "执行预览" : "执行打印") + title + "操作");
  previewFlag = 0;
}

}  // namespace koval::client::query
