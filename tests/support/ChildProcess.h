#pragma once
// A program run by a test or benchmark as a process of its own, with its standard input and
// output joined to the caller by pipes, so the caller can hold it at a start line, read what it
// reports, and kill it at any moment. The environment is the caller's.
#include <sys/types.h>

#include <string>
#include <vector>

namespace koval::test {

class ChildProcess {
 public:
  // argv[0] is the program's path. Throws std::runtime_error when it cannot be started.
  explicit ChildProcess(const std::vector<std::string>& argv);
  // Kills a child still running and waits for it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The next line the child wrote, without its newline; empty once its output has ended.
  std::string ReadLine();
  void WriteLine(const std::string& line);
  void Kill(int signal);
  // Waits for the child's end; answers its wait status (as waitpid gives it).
  int Wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // the child's standard input
  int out_ = -1;  // the child's standard output
  bool waited_ = false;
  int status_ = 0;
  std::string buffered_;
};

// Whether a child of this process runs the program at `path` now (its command line's first word
// is `path`). Only this process's children are read: another process's command line is read under
// that process's memory lock, which a process of a loaded machine may hold for seconds.
bool ProgramRuns(const std::string& path);
// Whether a child of this process that ran the program at `path` has ended of itself and is not
// yet waited for.
bool ProgramEndedUnwaited(const std::string& path);

}  // namespace koval::test
