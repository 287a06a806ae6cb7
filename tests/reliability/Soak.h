#pragma once
// Workstations doing a shop's mixed work on one account set at once, each a process of its own
// with a login of its own, calling the middle tier as Tradedesk and Formsmith call it: new bills
// saved, tree rows added and renumbered, a whole period queried, and once each a Formsmith
// modification of the bill the others save, a month settlement and a backup. Besides, they
// contend for what every workstation shows at once: a few stored bills (saved over, audited and
// withdrawn, deleted), a few rows of a code table and one product category, each change made on
// the version the workstation read, as an open window holds it; one of the rows is held by
// another workstation meanwhile. Every answer is timed and sorted by what it said; at the end the
// account set is read back to check that no number was given twice, every refusal was told,
// every answered change is stored in the order of its version and every refused one stored
// nothing, and no audited bill changed. The benchmark runs it for minutes, the tests for seconds.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace koval::soak {

// Save: a new bill. BillChange, Audit (and its withdrawal) and Delete: of a shared bill.
// CodeTable and ProductNode: a cell of a shared row.
enum class Kind {
  Save,
  BillChange,
  Audit,
  Delete,
  CodeTable,
  ProductNode,
  Tree,
  Query,
  Modification,
  Settlement,
  Backup
};
inline constexpr Kind kKinds[] = {Kind::Save,         Kind::BillChange,  Kind::Audit, Kind::Delete,
                                  Kind::CodeTable,    Kind::ProductNode, Kind::Tree,  Kind::Query,
                                  Kind::Modification, Kind::Settlement,  Kind::Backup};
// The kinds whose calls contend for what all workstations share.
bool Shared(Kind kind);

const char* NameOf(Kind kind);
// How long a call of the kind may wait for what others hold.
std::chrono::milliseconds BoundOf(Kind kind);

struct Options {
  int workstations = 8;
  // Each workstation works until the time is up or it has made its calls, whichever is first.
  std::chrono::seconds duration{120};
  int callsPerWorkstation = 0;  // 0: no count
  // The program a workstation runs as: its arguments go to WorkstationMain.
  std::vector<std::string> workstationProgram;
  // What a loaded machine may add to a kind's bound before an answer counts as late.
  std::chrono::milliseconds slack{5000};
};

struct KindFigures {
  long calls = 0;
  long done = 0;
  long stale = 0;  // refused as changed, deleted or audited by another workstation since it read
  long inUse = 0;  // the bounded refusal: another workstation held what the call needed
  double longestMs = 0;
  std::map<std::string, long> errors;  // what the refusals said, by their text
};

struct Outcome {
  std::map<Kind, KindFigures> kinds;
  double seconds = 0;
  // Each check by its name: empty when it holds, else what was found.
  std::vector<std::pair<std::string, std::string>> checks;
  // The server log's lines when a check failed: the database's own words for the faults.
  std::string serverLog;
  bool Passed() const;
};

Outcome Run(const Options& options);
void Print(const Outcome& outcome, std::FILE* to);

// A workstation's process, started by Run with the arguments it gives.
int WorkstationMain(int argc, char** argv);

}  // namespace koval::soak
