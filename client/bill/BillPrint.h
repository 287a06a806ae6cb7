#pragma once
// The bill window's side of a print or preview: one job handed to the printing engine
// ("pressroom.Show", created for this one job and released after it) and the printed mark the
// engine answers. The engine runs its print dialog or preview modally inside the job call; it
// marks the stored bill it was given as printed on the middle tier only when pages reached the
// printer, so a cancelled, failed or preview-only run leaves the bill unmarked.
//
//   BillPrint print(server);
//   if (!print.Open()) return;                       // "创建中间层组件失败" was shown
//   std::optional<bool> printed = print.Run(job, true);
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/bill/BillServer.h"
#include "client/bill/BillSheetTexts.h"
#include "platform/com/Object.h"
#include "print/IShow.h"

namespace koval::client {

inline constexpr std::string_view kPrintEngine = "pressroom.Show";

struct BillPrintJob {
  std::string layoutPath;  // "<install>/Pelmarix/SysParameter/<set>/<table>.sam"
  std::string title;       // the bill type's name
  BillPrintTexts texts;
  int32_t preview = 0;
  int32_t ztId = 0;
  std::string doublePrint, doublePrintData;
  bool secondRow = false;  // the second head row is in use: the multi-head print
  // The stored bill the engine marks once it printed; nothing for a bill that is not the one
  // stored under its number (new, or changed and not saved).
  std::optional<std::pair<int32_t, int32_t>> billToMark;  // table id, bill number
};

class BillPrint {
 public:
  explicit BillPrint(BillServer& server) : server_(server) {}
  BillPrint(const BillPrint&) = delete;
  BillPrint& operator=(const BillPrint&) = delete;

  // Whether the engine can be created on this workstation (its library registered and loading).
  static bool EngineAvailable();

  // Creates the engine; false after telling "创建中间层组件失败" when it cannot be created.
  bool Open();
  // Runs the job on the engine Open made. Nothing when an engine call failed (the operator has
  // been told); else whether the engine answers that it marked the bill as printed, asked only
  // when askPrinted is set (false otherwise).
  std::optional<bool> Run(const BillPrintJob& job, bool askPrinted);

  // The mode path the engine takes: the layout, " -2" (the last row is the totals row), " -1".
  static std::string ModePath(const std::string& layoutPath);

 private:
  BillServer& server_;
  com::Ref<IShow> engine_;
};

}  // namespace koval::client
