#pragma once
// The benchmarks of the windows' models log in to the client's workstation as a clerk with every
// right of the account set.
#include <string>

#include "tests/support/client/ClientInstall.h"

namespace koval::bench {

// False when the login was refused.
inline bool LogInWithEveryRight(test::ClientInstall& client) {
  std::string rights = ",";
  for (auto ids = client.QueryAccountSet("select l_SmallPurivewID from TA_SmallPurview");
       !ids.IsEOF(); ids.MoveNext())
    rights += std::to_string(ids.Fields(0).AsInt()) + ",";
  return client.LogIn(client.AddOperator("王五", "secret", rights), "secret");
}

}  // namespace koval::bench
