#include "tests/support/OwnServer.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/Command.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

// The user the shared server's logins use.
constexpr const char* kUser = "koval";

// For the shell: one argument, whatever it holds.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

OwnServer::OwnServer() {
  if (TestServer::Read())
    throw std::runtime_error("the shared test server was read before this one replaced it");
  // The server runs as the postgres user when the tests run as root: its folder must be open
  // to it, which a folder made by mkdtemp is not.
  std::string pattern = (std::filesystem::temp_directory_path() / "koval-own-pg-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the server");
  folder_ = pattern;
  std::filesystem::permissions(
      folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                   std::filesystem::perms::others_exec);
  data_ = folder_ / "data";
  try {
    password_ = RunScript("pg_random_password");
    RunScript("pg_init " + ShellWord(data_.string()) + " " + kUser + " " + ShellWord(password_) +
              " \"$(pg_free_port)\"");
    try {
      port_ = RunScript("pg_first_start " + ShellWord(data_.string()) + " \"$PG_TEST_OPTIONS\"");
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(e.what() + std::string(" (its log ends: ") + LogEnd() + ")");
    }
    RunScript("pg_one_round_password " + ShellWord(data_.string()) + " " + kUser + " " +
              ShellWord(password_));
    mark_ = RunScript("pg_mark_for_tests " + ShellWord(data_.string()));
  } catch (...) {
    Remove();
    throw;
  }
  UseInThisProcess();
}

OwnServer::~OwnServer() {
  Remove();
}

void OwnServer::Remove() noexcept {
  try {
    RunScript("pg_stop " + ShellWord(data_.string()));
  } catch (const std::exception&) {
    // Removing the folder below takes the rest.
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string OwnServer::RunScript(const std::string& lines) const {
  const std::string script =
      "source " + ShellWord(std::string(KOVAL_SCRIPTS_DIR) + "/pg.sh") + " && " + lines;
  int status = 0;
  std::string output = RunCommand("bash -c " + ShellWord(script), status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the server script failed: " + lines);
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return output;
}

bool OwnServer::Running() const {
  return std::filesystem::exists(data_ / "postmaster.pid");
}

void OwnServer::Stop() {
  RunScript("pg_stop " + ShellWord(data_.string()));
  if (Running()) throw std::runtime_error("the server in " + data_.string() + " did not stop");
}

void OwnServer::Start() {
  // With the shared server's options: nothing of it outlives the test. A server that does not
  // start says why at the end of its log.
  try {
    RunScript("pg_start " + ShellWord(data_.string()) + " \"$PG_TEST_OPTIONS\"");
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(e.what() + std::string(" (its log ends: ") + LogEnd() + ")");
  }
  if (!Running())
    throw std::runtime_error("the server in " + data_.string() +
                             " did not start (its log ends: " + LogEnd() + ")");
}

std::string OwnServer::LogEnd() const {
  std::ifstream log(data_ / "server.log");
  std::string line, last;
  while (std::getline(log, line))
    if (!line.empty()) last = line;
  return last;
}

void OwnServer::UseInThisProcess() const {
  setenv("KOVAL_TEST_PGHOST", "127.0.0.1", 1);
  setenv("KOVAL_TEST_PGPORT", port_.c_str(), 1);
  setenv("KOVAL_TEST_PGSOCKET", data_.c_str(), 1);
  setenv("KOVAL_TEST_PGUSER", kUser, 1);
  setenv("KOVAL_TEST_PGPASSWORD", password_.c_str(), 1);
  setenv("KOVAL_TEST_PGMARK", mark_.c_str(), 1);
}

}  // namespace koval::test
