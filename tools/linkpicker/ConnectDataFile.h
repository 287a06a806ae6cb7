#pragma once
// ConnectData.ini as the connection tool writes it: the install folder's Pelmarix/ConnectData.ini
// with exactly two sections, [PROVIDER] and [NETLIB], each with the key name. Every server's
// connection helper reads it for each connection.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval::linkpicker {

// What the database layer accepts, in the order the lists offer them. The last network library
// stands for none: the servers then connect without naming one.
const std::vector<std::string>& Providers();
const std::vector<std::string>& NetworkLibraries();
inline constexpr std::string_view kNoNetworkLibrary = "空类型";

// The install folder: the registry value FILEPATH, one trailing separator cut; nullopt when the
// value cannot be read.
std::optional<std::string> InstallFolder();

enum class WriteResult { Written, NotChosen, NoInstallFolder, FileNotWritten };

// Creates the file anew (whatever it held goes) with the two sections; a network library of
// kNoNetworkLibrary is written as an empty value.
WriteResult WriteConnectData(const std::string& provider, const std::string& networkLibrary);

}  // namespace koval::linkpicker
