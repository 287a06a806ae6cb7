#pragma once
// The first argument of a print job: the layout path (a ".sam" file beside which the job's setup
// files lie), the layout mode and the extra number. The path is kept as the client sends it, with
// blanks trimmed: its folders are mixed-case on this system, so changing its case would name
// files that are not there; and a folder named with "-" stays whole, the mode being the number
// after the first " -".
#include <string>
#include <string_view>

namespace koval::pressroom {

struct JobCommand {
  std::string settingsPath;
  int mode = 0;
  int extra = -1;  // the number after "+"; -1 when there is none
  bool operator==(const JobCommand&) const = default;
};

// "<path> -<mode>[+<extra>]": the mode is the number after the first " -" (the first "-" when
// there is no " -"), the path what comes before it, the extra the number after the next "+".
// The windows send "<path> -2 -1": mode 2.
JobCommand ParsePrintCommand(std::string_view text);
// "<program>.exe <path> -<mode>": the path starts after "exe" and one more character; no extra.
JobCommand ParseShowCommand(std::string_view text);

}  // namespace koval::pressroom
