#pragma once
// A named mutex of this workstation, as the original's single-instance and "is the design
// platform running" mutexes were: a lock file in the runtime folder, locked (an open-file-
// description lock) by its holder for as long as it holds it. The kernel drops the lock when the
// holder ends, crashed or not, so a dead holder never keeps the name taken.
#include <optional>
#include <string>
#include <string_view>

namespace koval::ipc {

class NamedMutex {
 public:
  enum class State {
    Failed,         // the lock file could not be made: the name can be neither taken nor tested
    Owned,          // created and owned by this object
    AlreadyExists,  // another holder (any process, this one too) has it; nothing is held here
  };

  // CreateMutex with initial ownership. Destroying the object releases and closes it.
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Whether some holder has the name now, asked without creating the lock file or taking the
  // lock, so asking never races a holder that is about to take it; nothing when the runtime
  // folder cannot be used.
  static std::optional<bool> IsHeld(std::string_view name);

  State state() const { return state_; }
  bool owned() const { return state_ == State::Owned; }

 private:
  int fd_ = -1;
  State state_ = State::Failed;
};

}  // namespace koval::ipc
