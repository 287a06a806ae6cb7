#pragma once
// A runtime folder of the test's own (KOVAL_RUNTIME_DIR), so named objects of tests that run in
// parallel never meet; restored and removed when the test ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace koval::ipc {

class RuntimeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("KOVAL_RUNTIME_DIR")) previous_ = old;
    folder_ = MakeFolder();
    setenv("KOVAL_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (previous_)
      setenv("KOVAL_RUNTIME_DIR", previous_->c_str(), 1);
    else
      unsetenv("KOVAL_RUNTIME_DIR");
    std::error_code ec;
    for (const auto& f : made_) std::filesystem::remove_all(f, ec);
  }

  std::filesystem::path MakeFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "koval-runtime-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temp folder";
    made_.push_back(pattern);
    return pattern;
  }

  // Runs `hold` in a child process that then waits to be killed; answers once `hold` has run.
  pid_t StartHolder(const std::function<bool()>& hold) {
    int ready[2];
    if (pipe(ready) != 0) ADD_FAILURE() << "no pipe";
    pid_t child = fork();
    if (child == 0) {
      char ok = hold() ? 1 : 0;
      (void)!write(ready[1], &ok, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char ok = 0;
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 1) << "the child could not take the object";
    close(ready[0]);
    return child;
  }
  static void Kill(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }

  std::filesystem::path folder_;

 private:
  std::optional<std::string> previous_;
  std::vector<std::filesystem::path> made_;
};

}  // namespace koval::ipc
