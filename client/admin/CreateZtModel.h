#pragma once
// What the account-set wizard CCreateZTDlg computes and does, without widgets: the sets that can
// be copied, the checks of the new set's names and server (every problem in one message), and
// the creation itself, from the template backup or as a copy of a set. The server password is
// only passed on, never shown or written down.
#include <cstdint>
#include <string>
#include <vector>

#include "client/admin/NewAccountSet.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

struct AccountSetSource {
  int32_t ztId = 0;
  std::string name;
};

class CreateZtModel {
 public:
  explicit CreateZtModel(ClientSession& session) : session_(session) {}

  // Start-up: the sets to copy and the creation right; 0 when Billcore cannot be created.
  int OnInitDialog();
  // The sets in use, offered for copying.
  void FillCopySourceCombo();
  const std::vector<AccountSetSource>& Sources() const { return sources_; }
  // The set to copy as the creation service takes it: 0 without copying, the list's value for
  // no choice (-1) when nothing is chosen.
  int32_t SourceValue(bool copying, int chosen) const;

  // 创建账套: true when the set and its database were made.
  bool OnOK(const NewAccountSetInput& input);

  int32_t CreateRight = 0;

 private:
  ClientSession& session_;
  // The problems of the input, the server's reachability among them.
  std::vector<std::string> Problems(const NewAccountSetInput& input) const;

  std::vector<AccountSetSource> sources_;
};

}  // namespace koval::client
