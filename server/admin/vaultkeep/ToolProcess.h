#pragma once
// Running one of the database server's programs (pg_dump, pg_restore) as a child process. The
// arguments reach it as they are, one by one: no shell ever reads them. A secret goes in the
// child's environment only, never on its command line.
#include <string>
#include <utility>
#include <vector>

namespace koval::vaultkeep {

struct ToolResult {
  int exitCode = -1;        // -1 when the child did not end normally
  std::string errorOutput;  // what it wrote to standard error
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// The program of the newest installed server version of that name, or the bare name (looked up
// on PATH) when no versioned folder holds it.
std::string ServerProgram(const std::string& name);

// Runs the program and waits for it. The child's environment is this process's without the
// PG... variables (so nothing around it redirects the tool), plus `environment`; its input and
// output are /dev/null. Throws std::runtime_error when it cannot be started.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const Environment& environment);

}  // namespace koval::vaultkeep
