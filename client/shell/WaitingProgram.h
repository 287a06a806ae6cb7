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

#include <string>
#include <string_view>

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

 private:
  pid_t pid_ = -1;
  ui::BeforeMessages endBeforeMessages_{[this] { End(); }};
};

}  // namespace koval::client
