// The soak's run: the shop set up, its workstations started at one moment and heard to their
// end, their answers summed by kind of work, and the account set read back against them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "tests/reliability/Soak.h"
#include "tests/reliability/SoakCall.h"
#include "tests/reliability/SoakChecks.h"
#include "tests/reliability/SoakShop.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TableHold.h"
#include "tests/support/TempInstall.h"
#include "tests/support/Workstation.h"

namespace koval::soak {

// Print pads these names to 13 characters; the longest, "product node" and "modification", have
// 12. The switch has no default, so a compiler that warns of unhandled enumerators can point out a
// new kind that lacks a name.
const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::Save:
      return "new bill";
    case Kind::BillChange:
      return "bill change";
    case Kind::Audit:
      return "audit";
    case Kind::Delete:
      return "delete";
    case Kind::CodeTable:
      return "code table";
    case Kind::ProductNode:
      return "product node";
    case Kind::Tree:
      return "tree";
    case Kind::Query:
      return "query";
    case Kind::Modification:
      return "modification";
    case Kind::Settlement:
      return "settlement";
    case Kind::Backup:
      return "backup";
  }
  return "?";
}

// The bound alone, without allowance for a loaded machine: the check of late answers adds
// Options::slack to it, while Print shows it as it is.
std::chrono::milliseconds BoundOf(Kind kind) {
  switch (kind) {
    case Kind::Modification:
      return server::kModificationLockWait;
    case Kind::Settlement:
    case Kind::Backup:
      return server::kLongWorkLockWait;
    // A kind added to the enum gets the ordinary wait unless it is listed above.
    default:
      return server::kLockWait;
  }
}

bool Shared(Kind kind) {
  switch (kind) {
    case Kind::BillChange:
    case Kind::Audit:
    case Kind::Delete:
    case Kind::CodeTable:
    case Kind::ProductNode:
      return true;
    default:
      return false;
  }
}

bool Outcome::Passed() const {
  for (const auto& [name, found] : checks)
    if (!found.empty()) return false;
  // An outcome without checks has not passed, so one that was never filled in does not count as a
  // success.
  return !checks.empty();
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A workstation's process and what it said, heard on a thread of its own so that no
// workstation ever waits for the soak to read another's lines.
class Heard {
 public:
  explicit Heard(std::vector<std::string> argv)
      : process_(std::make_unique<test::ChildProcess>(std::move(argv))) {}
  // Destroying a thread that is still joinable ends the whole program, so one that Finish never
  // joined, as when Run is left by an exception, is joined here. The members outlive this body, so
  // the listener can still read from process_ meanwhile.
  ~Heard() {
    if (listener_.joinable()) listener_.join();
  }

  // To be called before Go: afterwards the listener reads the same output and would take the line.
  bool Ready() { return process_->ReadLine() == "ready"; }
  void Go() {
    process_->WriteLine("go");
    // The thread keeps this object's address, so the object has to stay where it is until the
    // join. An empty line ends the listening. Until then lines_ belongs to the listener alone.
    listener_ = std::thread([this] {
      for (std::string line; !(line = process_->ReadLine()).empty();) lines_.push_back(line);
    });
  }
  // What it said to its end, and its exit status.
  std::vector<std::string> Finish(int* status) {
    // The join comes before lines_ is read: it makes all the listener wrote visible here, so no
    // lock is needed.
    if (listener_.joinable()) listener_.join();
    *status = process_->Wait();
    return lines_;
  }

 private:
  std::unique_ptr<test::ChildProcess> process_;
  std::thread listener_;
  std::vector<std::string> lines_;
};

void Tally(const Call& call, KindFigures& figures) {
  ++figures.calls;
  figures.longestMs = std::max(figures.longestMs, call.ms);
  if (call.answer == Answer::Done)
    ++figures.done;
  else if (call.answer == Answer::Stale)
    ++figures.stale;
  else if (call.answer == Answer::InUse)
    ++figures.inUse;
  // Stale and in-use answers are listed here as well as counted above; outdated ones and faults
  // show only here and in calls. The answer's name leads the key, so the same text told for two
  // different answers is counted apart.
  if (call.answer != Answer::Done)
    ++figures.errors[std::string(NameOf(call.answer)) + ": " +
                     (call.told.empty() ? "(nothing told)" : call.told)];
}

std::string ReadServerLog(const std::filesystem::path& installFolder) {
  std::ifstream log(server::ServerLogPath(installFolder));
  return std::string(std::istreambuf_iterator<char>(log), {});
}

}  // namespace

Outcome Run(const Options& options) {
  // Made before the workstation, which logs in to it by its id, and so destroyed after it.
  // SetUpShop in turn needs that login, as it saves the shared bills through the middle tier.
  test::AccountSet accountSet;
  test::Workstation workstation(test::Workstation::Login{.ztId = accountSet.ztId()},
                                {"Billcore", "Gatehouse", "Vaultkeep"});
  Shop shop = SetUpShop(accountSet);
  shop.backupFile = (workstation.install().folder() / "soak.bak").string();

  std::random_device seeds;
  std::vector<std::unique_ptr<Heard>> heard;
  for (int k = 0; k < options.workstations; ++k) {
    std::vector<std::string> argv = options.workstationProgram;
    // Eight values follow the program's own arguments, told apart by their place alone. The first,
    // k, is also the index of the workstation's answers, from which the checks work out its
    // operator and its tags.
    for (const std::string& argument :
         {std::to_string(k), std::to_string(options.duration.count()),
          std::to_string(options.callsPerWorkstation), std::to_string(accountSet.ztId()),
          accountSet.name(), std::to_string(shop.productNode), shop.backupFile,
          std::to_string(seeds())})
      argv.push_back(argument);
    heard.push_back(std::make_unique<Heard>(argv));
  }
  Outcome outcome;
  std::vector<std::string> unready;
  // All processes are started before the first is waited for, so they get ready side by side. One
  // that is not ready is still told to go and heard to its end, but the run then fails its first
  // check.
  for (int k = 0; k < options.workstations; ++k)
    if (!heard[k]->Ready()) unready.push_back(std::to_string(k));
  // Another workstation in the middle of changing one of the shared rows, as a save in another
  // shop holds it: a change of it meets "in use".
  auto held = std::make_unique<test::TableHold>(
      accountSet.name(), "ta_72", "l_id = " + std::to_string(kHeldCodeRow),
      test::Holding{.asInAShop = true, .work = server::Work::Change});
  // Taken once all have been waited for and the row is held, so the seconds leave out set-up and
  // logins.
  const Clock::time_point start = Clock::now();
  for (auto& station : heard) station->Go();

  // One list for each workstation, even one that reports nothing, so that the index stays its
  // number.
  Answers answers(options.workstations);
  std::string unfinished;
  for (int k = 0; k < options.workstations; ++k) {
    int status = 0;
    std::vector<std::string> lines = heard[k]->Finish(&status);
    // An exit status of 0 is not enough: the last line heard must be "end", else the report may
    // have been cut short.
    if (status != 0 || lines.empty() || lines.back() != "end")
      unfinished +=
          " workstation " + std::to_string(k) + " (exit status " + std::to_string(status) + ")";
    for (const std::string& line : lines) {
      if (line == "end") continue;
      if (std::optional<Call> call = ParseCall(line)) {
        answers[k].push_back(*call);
        Tally(*call, outcome.kinds[call->kind]);
      } else {
        // A line that cannot be read as a call fails the run instead of dropping out of the
        // figures.
        unfinished += " said \"" + line + "\"";
      }
    }
  }
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Held until the last workstation has ended, so the row stays contended throughout the work, and
  // let go before Check reads the account set back.
  held.reset();
  outcome.checks.push_back({"every workstation logged in, worked and ended",
                            unready.empty() && unfinished.empty()
                                ? ""
                                : "not ready:" + std::to_string(unready.size()) + unfinished});
  for (auto& check : Check(accountSet, shop, answers, options.slack))
    outcome.checks.push_back(std::move(check));
  // Read while the workstation, whose install folder is passed here, still exists.
  if (!outcome.Passed()) outcome.serverLog = ReadServerLog(workstation.install().folder());
  return outcome;
}

void Print(const Outcome& outcome, std::FILE* to) {
  std::fprintf(to,
               "%.0f s of work; per kind: calls, done, contended (made on an old version, in use"
               " elsewhere), other refusals, longest answer (its bound of waiting)\n",
               outcome.seconds);
  // Goes by kKinds and not by the map, so a kind without calls still gets its row, all zeros.
  for (Kind kind : kKinds) {
    const auto found = outcome.kinds.find(kind);
    const KindFigures figures = found == outcome.kinds.end() ? KindFigures{} : found->second;
    // Other refusals are what remains: of 10 calls with 6 done, 2 stale and 1 in use, 1 is other,
    // an outdated save or a fault.
    std::fprintf(to,
                 "  %-13s %6ld calls %6ld done %5ld contended (%ld stale, %ld in use) %4ld other"
                 "  longest %7.0f ms (%lld ms)\n",
                 NameOf(kind), figures.calls, figures.done, figures.stale + figures.inUse,
                 figures.stale, figures.inUse,
                 figures.calls - figures.done - figures.stale - figures.inUse, figures.longestMs,
                 static_cast<long long>(BoundOf(kind).count()));
    for (const auto& [told, count] : figures.errors)
      std::fprintf(to, "      %5ld  %s\n", count, told.c_str());
  }
  for (const auto& [name, found] : outcome.checks)
    std::fprintf(to, "check %s: %s\n", name.c_str(), found.empty() ? "holds" : found.c_str());
  if (!outcome.serverLog.empty())
    std::fprintf(to, "the server log:\n%s\n", outcome.serverLog.c_str());
}

}  // namespace koval::soak
