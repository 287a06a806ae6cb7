#pragma once
// The folder that holds this user's named objects (the lock files of named mutexes and the
// liveness files of named mappings): KOVAL_RUNTIME_DIR when set (tests give each simulated
// workstation one of its own), else $XDG_RUNTIME_DIR/koval, else /tmp/koval-<uid>.
#include <filesystem>
#include <string>
#include <string_view>

namespace koval::ipc {

// Created with owner-only access on first use; empty when it cannot be had or belongs to
// someone else, so no named object is ever shared with another user.
std::filesystem::path RuntimeFolder();

// `told` (a named object could not be had), followed by what is wrong with the runtime folder
// where something is: the folder, its owner or its mode, so the operator can mend it.
std::string WithRuntimeFolderFault(std::string_view told);

// A name of the original's named objects as a file name: "/" and NUL cannot be part of one.
std::string FileNameOf(std::string_view objectName);

}  // namespace koval::ipc
