#pragma once
// The first argument of a print job: the layout path (a ".sam" file beside which the job's setup
// files lie), the layout mode and the extra number. The path is kept as the client sends it, with
// blanks trimmed: its folders are mixed-case on this system, so changing its case would name
// files that are not there; and only the trailing mode is cut off, so an install folder named with
// "-" (even " -1") stays whole.
#include <string>
#include <string_view>

namespace koval::pressroom {

struct JobCommand {
  std::string settingsPath;
  int mode = 0;
  int extra = -1;  // the number after "+"; -1 when there is none
  bool operator==(const JobCommand&) const = default;
};

// "<path> -<mode>[+<extra>]": the words "-N[+M]" that end the text are the trailing mode, the
// first of them gives the mode (and the extra after its "+"), the path is what comes before it.
// The windows send "<path> -2 -1": mode 2. A text that ends in no mode gives no path and mode 0.
JobCommand ParsePrintCommand(std::string_view text);
// "<program>.exe <path> -<mode>": the path starts after "exe" and one more character and ends at
// the trailing mode; no extra.
JobCommand ParseShowCommand(std::string_view text);

}  // namespace koval::pressroom
