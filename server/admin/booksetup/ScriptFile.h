#pragma once
// The statement scripts that may lie beside an installation, read into their batches: a script is
// lines ended by CR LF, and a line "GO" closes the batch of the lines before it. The account-set
// creation carries this reader, but none of its operations runs a script.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace koval::booksetup {

// The script `which` names (1 the basic script, 2 and 3 the additions to the account set and to
// the system database) in the install folder; an empty path for any other number.
std::filesystem::path ScriptPath(const std::string& installFolder, int which);

// The batches of the script: each line trimmed and followed by one blank; a line "GO" closes the
// batch; text after the last CR LF and a batch no "GO" closed are left out. When the file cannot
// be opened, says so ("打开文件'…'失败") and answers nothing.
std::optional<std::vector<std::string>> LoadScript(const std::string& installFolder, int which);

}  // namespace koval::booksetup
