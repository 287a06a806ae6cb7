#pragma once
// The waiting program around a long server call: started with "*" and the text to show
// ("*装载数据", "*结账", "*建立账套") before the call, ended when the object goes out of scope, on
// every way out of the caller, and before any message is shown meanwhile: its window stays on
// top, and a message box under it could not be answered.
//
//   {
//     WaitingProgram waiting("装载数据");
//     answer = query->FillData(...);
//   }                                   // the waiting program is gone here
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/ui/MessageHook.h"

namespace koval::client {

class WaitingProgram {
 public:
  // "<install folder>/Pelmarix/等待", the install folder being theApp's SoftPath.
  explicit WaitingProgram(std::string_view text);
  WaitingProgram(const std::string& installFolder, std::string_view text);
  ~WaitingProgram();
  WaitingProgram(const WaitingProgram&) = delete;
  WaitingProgram& operator=(const WaitingProgram&) = delete;

  // Ends the program now (the destructor then has nothing left to do). A program that could not
  // be started, or has ended already, is no error.
  void End();
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  static std::string ProgramPath(const std::string& installFolder);
  // The program started with its text; -1 when it could not be. Ended (and reaped) by Stop.
  static pid_t Start(const std::string& installFolder, std::string_view text);
  static void Stop(pid_t pid);

 private:
  // A message on another thread may end it while its owner does.
  std::mutex endMutex_;
  pid_t pid_ = -1;
  ui::BeforeMessages endBeforeMessages_{[this] { End(); }};
};

// The waiting program around a call that is short as a rule but may have to wait: a save, audit
// or delete that meets a bill another workstation holds waits a few seconds for it. The program
// starts only once the call has taken longer than `after` (no window flashes up for a call of a
// few milliseconds) and ends as WaitingProgram's does: with the scope, and before any message.
//
//   {
//     WaitingIfLong waiting(session_.SoftPath(), "保存数据");
//     number = bills->SaveBillData(...);
//   }
class WaitingIfLong {
 public:
  static constexpr std::chrono::milliseconds kAfter{500};

  WaitingIfLong(std::string installFolder, std::string text,
                std::chrono::milliseconds after = kAfter);
  ~WaitingIfLong();
  WaitingIfLong(const WaitingIfLong&) = delete;
  WaitingIfLong& operator=(const WaitingIfLong&) = delete;

  // Ends the program, or keeps it from starting; the destructor then has nothing left to do.
  void End();

 private:
  // End runs once at a time: a message on another thread may end it while its owner does.
  std::mutex endMutex_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool ending_ = false;
  pid_t pid_ = -1;
  // Declared after what it uses: it starts last and is joined first.
  std::thread starter_;
  ui::BeforeMessages endBeforeMessages_{[this] { End(); }};
};

}  // namespace koval::client
