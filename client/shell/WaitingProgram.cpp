#include "client/shell/WaitingProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "client/shell/CTradedeskApp.h"

extern char** environ;

namespace koval::client {

WaitingProgram::WaitingProgram(std::string_view text) : WaitingProgram(theApp.SoftPath, text) {}

WaitingProgram::WaitingProgram(const std::string& installFolder, std::string_view text) {
  // Whether it could be started is not looked at: the work goes on without it.
  std::string program = ProgramPath(installFolder);
  std::string argument = "*" + std::string(text);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) pid_ = pid;
}

WaitingProgram::~WaitingProgram() {
  End();
}

void WaitingProgram::End() {
  if (pid_ <= 0) return;
  // Ended outright, as the original terminated it, and reaped so no zombie stays behind.
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

std::string WaitingProgram::ProgramPath(const std::string& installFolder) {
  return installFolder + "/Pelmarix/等待";
}

}  // namespace koval::client
