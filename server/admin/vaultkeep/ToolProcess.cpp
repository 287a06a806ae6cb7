/*
 * Starts a child program with posix_spawn, waits for it and hands back its exit code with its
 * standard error text. RunTool wires the child's streams, builds its argument and environment
 * arrays, then drains the error pipe before collecting the exit status. ServerProgram is a
 * separate step that turns a bare tool name into a path, which a caller can pass to RunTool. Small
 * owner classes release the descriptors and spawn actions even when an exception leaves RunTool.
 */
#include "server/admin/vaultkeep/ToolProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace koval::vaultkeep {
namespace {

constexpr const char* kServerPrograms = "/usr/lib/postgresql";

// Closes a descriptor once, on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Resetting to -1 makes a second call harmless: RunTool closes the write end early and the
  // destructor runs later, when the number could already belong to another open file.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The filter applies to the inherited entries alone, so PG variables passed in `extra` do reach
// the child.
std::vector<std::string> ChildEnvironment(const Environment& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry)
    if (std::strncmp(*entry, "PG", 2) != 0) entries.emplace_back(*entry);
  for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A read error other than an interruption ends the text like end of file, keeping what came
// before.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return text;
    }
  }
}

// A child ended by a signal has no exit code and yields -1, as does a failed wait.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Versions compare as numbers: 16 beats 9, though as text "9" would sort higher. A missing base
// folder leaves the loop empty and the bare name is returned.
std::string ServerProgram(const std::string& name) {
  std::filesystem::path newest;
  int newestVersion = -1;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kServerPrograms, ec)) {
    const std::string version = entry.path().filename().string();
    if (version.empty() || version.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::filesystem::path program = entry.path() / "bin" / name;
    if (std::stoi(version) > newestVersion && ::access(program.c_str(), X_OK) == 0) {
      newestVersion = std::stoi(version);
      newest = program;
    }
  }
  return newestVersion >= 0 ? newest.string() : name;
}

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const Environment& environment) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the started program; the duplicate made on standard
  // error does not inherit that flag and stays open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot make a pipe: " + std::string(std::strerror(errno)));
  Descriptor readEnd(pipeFds[0]), writeEnd(pipeFds[1]);

  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);

  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = ChildEnvironment(environment);
  std::vector<char*> argPointers = Pointers(argv), envPointers = Pointers(envp);

  pid_t pid = 0;
  const int spawned = program.find('/') == std::string::npos
                          ? ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr,
                                           argPointers.data(), envPointers.data())
                          : ::posix_spawn(&pid, program.c_str(), actions.get(), nullptr,
                                          argPointers.data(), envPointers.data());
  if (spawned != 0)
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  // Our copy of the write end goes, so the read sees the end when the child is done.
  writeEnd.Close();
  ToolResult result;
  // Reading comes before waiting: a child that filled the pipe would block, and a parent already
  // waiting would never return.
  result.errorOutput = ReadAll(readEnd.get());
  result.exitCode = WaitFor(pid);
  return result;
}

}  // namespace koval::vaultkeep
