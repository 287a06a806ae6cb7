#pragma once
// The frame of Gatehouse's methods. They work on the system database, which they find through
// the workstation's SysSet.DAT (never through a host record: Gatehouse makes that one), or on a
// server and login their arguments name. The rest of the frame (connection string, transaction,
// error report, answer) is the servers' common one.
//
//   Variant CNewInfo::DelInfo(const std::string& computer) {
//     return gatehouse::OnSystemDatabase(Variant::Int(0), kShowError, [&](db::Connection& db,
//                                                                         Variant& answer) { ...
//                                                                         });
//   }
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/serverframe/MethodFrame.h"
#include "platform/com/Variant.h"

namespace koval::gatehouse {

// The database server and login of the system database.
struct ServerLogin {
  std::string server;
  std::string user;
  std::string password;
};

// "#Service", "#User" and "#Password" of SysSet.DAT; nullopt when it cannot be read.
std::optional<ServerLogin> ReadSystemLogin();

// MainDatabase's answer: "#Service\t#User\t" with the password's place left empty, so the
// database password travels in no answer; empty when SysSet.DAT cannot be read.
Variant SettingsAnswer();

// Where a method shows its errors.
inline const server::FrameOptions kSilent{.report = server::ErrorReport::Silent};
inline const server::FrameOptions kShowError{.report = server::ErrorReport::ProviderText};
inline const server::FrameOptions kConnectionOnly{.report = server::ErrorReport::ConnectionOnly};

// The frame on `database` of the login's server (no database selected when empty).
Variant OnServer(const ServerLogin& login, const std::string& database, Variant preset,
                 const server::FrameOptions& options, const server::FrameWork& work);

// The frame on the system database with SysSet.DAT's login. An unreadable SysSet.DAT gives an
// empty login, which fails to connect like a wrong server.
Variant OnSystemDatabase(Variant preset, const server::FrameOptions& options,
                         const server::FrameWork& work);

// As OnSystemDatabase, telling whether the work ran to its end.
bool RunOnSystemDatabase(Variant& answer, const server::FrameOptions& options,
                         const server::FrameWork& work);

// What a program may write of a workstation's login (its session row, its heartbeat, the last
// login it remembers, its host record) and end it: its own workstation's only, by the computer name
// this program runs under, compared trimmed and in any case. The login writes them before it has a
// session, so no session row can vouch for the name.
enum class LoginWrite { Change, End };

// For another workstation's name, the refusal: logged, told as `options` tell a failed call, and
// answered `refused`. nullopt for the caller's own workstation: the write goes on.
std::optional<Variant> RefuseOtherWorkstation(std::string_view computer, LoginWrite write,
                                              Variant refused = Variant::Int(0),
                                              const server::FrameOptions& options = kShowError);

// A call refused before its work: `refusal` logged, told as `options` tell a failed call, and
// answered `refused`.
Variant RefuseToldAndLogged(const std::string& refusal, Variant refused = Variant::Int(0),
                            const server::FrameOptions& options = kShowError);

// The words for an account set ztId that is not there, which a call meant to `act` on.
inline std::string MissingSet(int32_t ztId, std::string_view act) {
  return "第" + std::to_string(ztId) + "号账套不存在,不能" + std::string(act) + "!";
}

}  // namespace koval::gatehouse
