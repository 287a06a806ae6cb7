// Eight workstations doing a shop's mixed work on one account set for minutes, each a process of
// its own with its own login, contending for shared bills, code-table rows and a product category
// (tests/reliability/Soak.h): per kind of work the calls, those done, those contended (made on an
// old version, in use elsewhere), the longest answer against the kind's bound of waiting, and the
// refusals by what they said; then the checks that no number was given twice, every refusal was
// told, the answered changes of each shared bill and row are stored in the order of their
// versions, no refused one stored anything and no audited bill changed. Exits 1 when a check
// fails.
//
//   bench_soak [--seconds N]        (180 when not given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/reliability/Soak.h"

using namespace koval;

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--worker")
    return soak::WorkstationMain(argc - 1, argv + 1);
  soak::Options options;
  options.duration = std::chrono::seconds(180);
  if (argc == 3 && std::string(argv[1]) == "--seconds" && std::atoi(argv[2]) > 0) {
    options.duration = std::chrono::seconds(std::atoi(argv[2]));
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
    return 2;
  }
  options.workstationProgram = {std::filesystem::read_symlink("/proc/self/exe").string(),
                                "--worker"};
  std::printf("%d workstations, %lld s\n", options.workstations,
              static_cast<long long>(options.duration.count()));
  const soak::Outcome outcome = soak::Run(options);
  soak::Print(outcome, stdout);
  return outcome.Passed() ? 0 : 1;
}
