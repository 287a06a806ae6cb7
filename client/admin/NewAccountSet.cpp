/*
 * Checks the wizard's input for empty required texts, joins the problems into one message and maps
 * the input to the creation service's arguments, without calling the server or checking the input
 * again while mapping.
 */
#include "client/admin/NewAccountSet.h"

namespace koval::client {

std::vector<std::string> EmptyInputProblems(const NewAccountSetInput& input) {
  std::vector<std::string> problems;
  if (input.setName.empty()) problems.push_back("账套名称不能为空!");
  if (input.unitName.empty()) problems.push_back("单位名称不能为空!");
  // User and password are not checked, so they may reach the service empty.
  if (input.server.empty()) problems.push_back("服务器名称不能为空!");
  return problems;
}

std::string ProblemsMessage(const std::vector<std::string>& problems) {
  std::string message;
  for (const std::string& problem : problems) message += problem + "\n";
  return message;
}

CreateZtArguments CreateZtArgumentsOf(const NewAccountSetInput& input,
                                      const std::string& computerName) {
  // User, Password and Bwb are not assigned here and keep their defaults, while the computer name
  // fills both HostName and ComputerName.
  CreateZtArguments arguments;
  arguments.HostName = computerName;
  arguments.ZtName = input.setName;
  arguments.UnitName = input.unitName;
  arguments.ServerAddress = input.server;
  arguments.ServerUser = input.user;
  arguments.ServerPassword = input.password;
  arguments.Trade = 1;
  arguments.IsBuildSubject = input.keepBasicInformation;
  arguments.StartSession = DayText(input.start);
  arguments.Session = "3000-1-1";
  arguments.ComputerName = computerName;
  arguments.CopyZtID = input.sourceSet;
  arguments.CalSort = input.costing;
  return arguments;
}

}  // namespace koval::client
