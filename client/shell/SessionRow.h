#pragma once
// This workstation's session row in the system database, and the one place in the client that
// stores and removes it. Other programs on the computer (the design platform, the automation
// libraries) take the row as the operator's login, and every middle-tier call reads it as its
// host record: the row must stand for the session the client works in, and go whenever that
// session ends, however the client ends.
//
// A login stores its row in place of the session's (Store); once the login holds, its row is
// the session's (Confirm). A login refused after its row was stored takes it back, and the
// session that was in force gets its own row again (Withdraw): a refused re-login leaves the
// session whole.
//
// Putting the session's row back is a login to the middle tier like any other: it proves who it
// is with the password. So the blocks kept here hold the password typed at their login, in this
// process's memory only, for as long as the session lasts (nothing is written anywhere); the
// re-login that the put-back follows has only the new operator's password.
#include <cstdint>
#include <optional>
#include <string>

#include "common/GlobalInfoBlock.h"

namespace koval::client {

enum class RemovalFailure {
  Told,    // Gatehouse tells the operator why the row could not go
  Silent,  // an end the operator has just been told of: a second message has nothing to add
};

class SessionRow {
 public:
  enum class Stored {
    Yes,
    OldRowStays,  // this computer's row could not be removed (Gatehouse has told why)
    NotWritten,   // the login's row could not be written; the session in force has its own back
    Refused,      // the same, Gatehouse having told why
  };
  // The login's row in place of this computer's.
  Stored Store(const GlobalInfoBlock& login);
  // The stored login holds: its row is the session's from now on.
  void Confirm();
  // The stored login was refused after all: its row goes, and the session in force, when there
  // is one, gets its own row back.
  void Withdraw();
  // The session ends: its row goes. A row that cannot be removed is replaced by the
  // workstation's next login anyway.
  void End(RemovalFailure failure = RemovalFailure::Told);
  // The row goes while the session stays in the client (new server settings before a login):
  // the session has ended for the middle tier, and the client is to see that. A row on a server
  // that does not answer (the reason for new settings) is replaced by the next login. False when
  // Gatehouse cannot be created (the operator has been told).
  bool Lose();
  // Whether the client works in a session whose row is gone: a refused login could not put it
  // back, or new server settings took it.
  bool SessionLost() const { return inForce_ && lost_; }
  // The operator `userId` of account set `ztId` has a new password: a kept login of theirs is
  // put back with it.
  void PasswordChanged(int32_t ztId, int32_t userId, const std::string& password);
  // Everything forgotten, the database untouched (the program's end, after the main window's
  // end removed the row).
  void Forget();

 private:
  // The session's own row, stored again (lost when it cannot be).
  void PutBack();

  std::optional<GlobalInfoBlock> inForce_;  // the session the client works in
  std::optional<GlobalInfoBlock> stored_;   // a login's row, not yet confirmed
  bool lost_ = false;                       // the session's row is gone
};

}  // namespace koval::client
