#pragma once
// A test program runs its cases in a child process of itself, so that the cases of one run share
// what is made once per process (the program's start, the Qt application, the template database
// the account sets are copied from) while a case that crashes, trips a sanitizer or hangs still
// fails alone: the supervising process names that case and runs the cases after it in a fresh
// child. Every case's own state is its fixture's, made anew for each case as before.
#include <optional>

namespace koval::test {

// In the supervising process: runs the cases the arguments select in children of this program
// and answers the program's exit status (0 when every case passed). std::nullopt in a process
// that runs its cases itself: a child, a listing of the cases, a death test's own process.
std::optional<int> SuperviseCases(int argc, char** argv);

// In a child: tells the supervisor which cases it will run and when each starts and ends. Call
// after InitGoogleTest, before RUN_ALL_TESTS.
void ReportCasesToSupervisor();

}  // namespace koval::test
