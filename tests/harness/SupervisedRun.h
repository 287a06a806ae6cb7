#pragma once
// A helper program of cases run as ctest starts a shard of it: supervised, with a bound per case,
// its output read line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/print/ScopedEnvironment.h"

namespace koval::test {

struct Outcome {
  std::vector<std::string> lines;
  int status = 0;

  bool Has(const std::string& start) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(start); });
  }
  // The names the supervisor's closing summary gives, in order.
  std::vector<std::string> Summary() const {
    std::vector<std::string> names;
    auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& text) {
      return text.starts_with("[ SUPERVISOR ]");
    });
    for (line = line == lines.end() ? line : line + 1; line != lines.end(); ++line)
      if (line->starts_with("[  FAILED  ] ")) names.push_back(line->substr(13));
    return names;
  }
};

// Only a hang waits for its bound; the default bound is long enough for a loaded machine to start
// the program and symbolise a sanitizer's report.
inline Outcome RunSupervised(const std::string& program, const std::string& filter,
                             const char* seconds = "300") {
  // This test runs as a supervised child itself; the helper must supervise its own cases.
  pressroom::test::ScopedEnvironment unsupervised("KOVAL_CASE_CHILD", nullptr);
  pressroom::test::ScopedEnvironment bound("KOVAL_CASE_SECONDS", seconds);
  const std::string command = program + " --gtest_filter='" + filter + "' 2>&1";
  FILE* output = popen(command.c_str(), "r");
  Outcome outcome;
  if (output == nullptr) {
    ADD_FAILURE() << "cannot start " << command;
    return outcome;
  }
  std::string line;
  for (int c; (c = std::fgetc(output)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    outcome.lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) outcome.lines.push_back(line);
  outcome.status = pclose(output);
  return outcome;
}

// The values the helper's cases told as "[ what ] value", in order.
inline std::vector<std::string> Told(const Outcome& outcome, const std::string& what) {
  const std::string start = "[ " + what + " ] ";
  std::vector<std::string> values;
  for (const std::string& line : outcome.lines)
    if (line.starts_with(start)) values.push_back(line.substr(start.size()));
  return values;
}

inline std::string Text(const Outcome& outcome) {
  std::string text;
  for (const std::string& line : outcome.lines) text += line + "\n";
  return text;
}

}  // namespace koval::test
