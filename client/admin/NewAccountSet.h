#pragma once
// What the account-set wizard computes: the problems of its inputs, the one message that lists
// them, and the sixteen arguments of the creation service.
#include <cstdint>
#include <string>
#include <vector>

#include "client/admin/DayText.h"

namespace koval::client {

// The wizard's fields as the operator left them (texts untrimmed).
struct NewAccountSetInput {
  std::string setName;
  std::string unitName;
  std::string server;
  std::string user;
  std::string password;
  Day start;
  int32_t sourceSet = 0;             // the set to copy; 0 for the template backup
  int32_t keepBasicInformation = 0;  // 复制基本信息
  int32_t costing = 0;               // 0 不分仓库, 1 分仓库
};

// The problems that need no server, in the order the wizard reports them.
std::vector<std::string> EmptyInputProblems(const NewAccountSetInput& input);
// Every problem followed by "\n", in one text.
std::string ProblemsMessage(const std::vector<std::string>& problems);

// The arguments of ICreateDatabase::CreateZt, in its order.
struct CreateZtArguments {
  std::string HostName, ZtName, UnitName, ServerAddress, ServerUser, ServerPassword;
  int32_t Trade = 1;
  int32_t IsBuildSubject = 0;
  std::string StartSession, Session, User, Password, ComputerName, Bwb;
  int32_t CopyZtID = 0;
  int32_t CalSort = 0;
};
CreateZtArguments CreateZtArgumentsOf(const NewAccountSetInput& input,
                                      const std::string& computerName);

}  // namespace koval::client
