#pragma once
// This workstation's session row in the system database: other programs on the computer (the
// design platform, the automation libraries) take it as the operator's login, so it must go
// whenever the login it stands for has ended, however the client ends.
#include <string>

namespace koval::client {

enum class RemovalFailure {
  Told,    // Gatehouse tells the operator why the row could not go
  Silent,  // an end the operator has just been told of: a second message has nothing to add
};

// Removes the row of `computerName`. A row that cannot be removed is replaced by the
// workstation's next login anyway.
void RemoveSessionRow(const std::string& computerName,
                      RemovalFailure failure = RemovalFailure::Told);

}  // namespace koval::client
