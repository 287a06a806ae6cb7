#pragma once
// The waiting program around a long server call: started with "*" and the text to show
// ("*装载数据", "*结账", "*建立账套") once the call has run for a moment (kShowAfter), so a call
// that ends sooner shows no window at all; ended when the object goes out of scope, on every way
// out of the caller, and before any message is shown meanwhile: its window stays on top, and a
// message box under it could not be answered. Once ended it never appears. A call that is short
// as a rule but may have to wait (a save meeting a bill another workstation holds) takes it too.
//
//   {
//     WaitingProgram waiting("装载数据");
//     answer = query->FillData(...);
//   }                                   // the waiting program is gone here, or never came
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/ui/MessageHook.h"

namespace koval::client {

class WaitingProgram {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a call runs before its waiting window appears.
  static constexpr std::chrono::milliseconds kShowAfter{400};

  // "<install folder>/Pelmarix/等待", the install folder being the one the client program shows
  // (ShowInstallFolder).
  explicit WaitingProgram(std::string_view text);
  WaitingProgram(const std::string& installFolder, std::string_view text);
  ~WaitingProgram();
  WaitingProgram(const WaitingProgram&) = delete;
  WaitingProgram& operator=(const WaitingProgram&) = delete;

  // Ends the program now, or keeps it from appearing (the destructor then has nothing left to
  // do). A program that could not be started, or has ended already, is no error.
  void End();
  // Whether the program runs now: its moment came and it could be started.
  bool started() const;
  pid_t pid() const;

  static std::string ProgramPath(const std::string& installFolder);
  // The install folder the one-text form reads, kept by the client program for as long as it
  // lives (Tradedesk's SoftPath, as Sitecard names it); null for none.
  static void ShowInstallFolder(const std::string* folder);
  // How many waiting programs this process has started so far.
  static int Starts();

  struct Start;

 private:
  // A message on another thread may end it while its owner does.
  mutable std::mutex endMutex_;
  std::shared_ptr<Start> start_;
  ui::BeforeMessages endBeforeMessages_{[this] { End(); }};
};

}  // namespace koval::client
