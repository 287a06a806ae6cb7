/*
 * Starts a program with a socket on its standard input and a pipe on its output, trades lines with
 * it, and ends it. The constructor either leaves a started child with two open descriptors or
 * throws. ReadLine keeps what it read past a newline for the next call, and Wait records the
 * status once, after which Kill does nothing. The two functions at the end look through /proc for
 * children of this process by program path.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace koval::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  // The child's input is a socket, so a write to a child that has gone fails instead of
  // raising SIGPIPE in the caller.
  int toChild[2], fromChild[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toChild) != 0)
    throw std::runtime_error("socketpair failed");
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    // The destructor does not run for a constructor that throws, so the descriptors are closed by
    // hand here and below.
    close(toChild[0]);
    close(toChild[1]);
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies dup2 makes lack the close-on-exec flag the originals carry, so of these descriptors
  // the child keeps just its standard input and output.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must not stay open here: a write end kept in this process would stop ReadLine
  // from ever seeing the end of the output.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (failed != 0) {
    close(in_);
    close(out_);
    throw std::runtime_error("cannot start " + argv.at(0));
  }
}

ChildProcess::~ChildProcess() {
  if (!waited_) {
    Kill(SIGKILL);
    Wait();
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

std::string ChildProcess::ReadLine() {
  for (;;) {
    const size_t newline = buffered_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t got = read(out_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // At the end of the output, or on a read error, an unfinished last line is returned and the
    // buffer emptied. A blank line from the child also reads as empty.
    if (got <= 0) {
      std::string rest;
      rest.swap(buffered_);
      return rest;
    }
    buffered_.append(chunk, static_cast<size_t>(got));
  }
}

void ChildProcess::WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t wrote = send(in_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;  // the child has gone; its status tells why
    sent += static_cast<size_t>(wrote);
  }
}

void ChildProcess::Kill(int signal) {
  // Once the child has been waited for, its pid may belong to another process, so no signal is
  // sent.
  if (!waited_ && pid_ > 0) kill(pid_, signal);
}

int ChildProcess::Wait() {
  if (!waited_) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
  }
  return status_;
}

namespace {

// The children of this process, by the threads that started them.
std::vector<std::string> Children() {
  std::vector<std::string> children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream file(task.path() / "children");
    for (std::string pid; file >> pid;) children.push_back(pid);
  }
  return children;
}

// A file that cannot be opened gives an empty string, so a child gone since the listing does not
// match.
std::string FirstLine(const std::filesystem::path& file, char end) {
  std::ifstream in(file, std::ios::binary);
  std::string first;
  if (in) std::getline(in, first, end);
  return first;
}

}  // namespace

bool ProgramRuns(const std::string& path) {
  for (const std::string& pid : Children())
    if (FirstLine(std::filesystem::path("/proc") / pid / "cmdline", '\0') == path) return true;
  return false;
}

bool ProgramEndedUnwaited(const std::string& path) {
  // An ended child keeps its name (the file's, cut to 15 bytes) and no command line.
  const std::string name = std::filesystem::path(path).filename().string().substr(0, 15);
  for (const std::string& pid : Children()) {
    const std::filesystem::path proc = std::filesystem::path("/proc") / pid;
    const std::string stat = FirstLine(proc / "stat", '\n');
    // The program's name stands in parentheses and may itself contain ") ", so the last one is
    // sought: in "42 (a) b) Z 1" the state is Z, an ended child not yet waited for.
    const size_t state = stat.rfind(") ");
    if (state != std::string::npos && stat.compare(state + 2, 1, "Z") == 0 &&
        FirstLine(proc / "comm", '\n') == name)
      return true;
  }
  return false;
}

}  // namespace koval::test
