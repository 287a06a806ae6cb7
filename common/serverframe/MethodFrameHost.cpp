// The host record the frames run on: the session row read through Gatehouse, kept between calls
// only while the system database's change notice says it still stands.
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CallStatus.h"
#include "platform/db/Listener.h"
#include "platform/system/ComputerName.h"
#include "platform/ui/MessageHook.h"

namespace koval::server {
namespace {

using Clock = std::chrono::steady_clock;

// A system database found without the change notice is looked at again after this long: a login
// upgrade may have given it the notice meanwhile.
constexpr std::chrono::seconds kNoticeRetry{60};

// Where the session row lives.
struct SystemPlace {
  std::string connectionString;
  std::string user;
  std::string password;
  bool operator==(const SystemPlace&) const = default;
};

// What an attempt to listen on the place came to.
enum class Listening {
  Started,
  Unannounced,  // a system database no login upgrade has reached: it announces nothing
  Unreachable,  // the server could not be reached (it may be restarting)
};

// A listening session on the place, once the place's session table announces its changes.
Listening Listen(const SystemPlace& place, std::unique_ptr<db::Listener>& listener) {
  listener.reset();
  try {
    auto session = std::make_unique<db::Listener>(place.connectionString, place.user,
                                                  place.password, kSessionRowChannel);
    db::Connection system;
    system.Open(place.connectionString, place.user, place.password);
    if (system
            .Execute("SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass('l_curruser') "
                     "AND tgname = 'l_curruser_notice' AND tgenabled <> 'D'")
            .IsEOF())
      return Listening::Unannounced;
    listener = std::move(session);
    return Listening::Started;
  } catch (const std::exception&) {
    return Listening::Unreachable;
  }
}

// What a call that found no row makes of it.
enum class NoRow {
  Ended,         // the login has ended (or there never was one here): the call is refused
  EndedAndTold,  // the same, the first call to find it: the operator is told
};

class HostRecordCache {
 public:
  // The session row, or what its absence means. Throws when the row could not be read (the
  // system database out of reach): that says nothing of the login.
  std::optional<HostInfoRecord> Get(ConnectData& helper, NoRow& noRow) {
    std::optional<HostInfoRecord> host = Read(helper);
    std::lock_guard lock(mutex_);
    noRow = told_ ? NoRow::Ended : NoRow::EndedAndTold;
    told_ = !host;
    return host;
  }

  void Forget() {
    std::lock_guard lock(mutex_);
    kept_.reset();
    told_ = false;
  }

  void ForgetPlace() {
    std::lock_guard lock(mutex_);
    listener_.reset();
    kept_.reset();
    retry_ = {};
    unreachable_ = false;
    told_ = false;
    place_ = {};
  }

 private:
  std::optional<HostInfoRecord> Read(ConnectData& helper) {
    const std::optional<FrameTarget> system = SystemTarget(helper);
    // No settings: Gatehouse cannot tell either, and says so.
    if (!system) return helper.GetHostInfo(1);
    const SystemPlace place{TargetConnectString(helper, *system), system->user, system->password};
    const std::string computer = sys::ComputerName();
    // One reader at a time: a row read before another thread's (or Gatehouse's) write is never
    // kept after the write forgot the row.
    std::lock_guard lock(mutex_);
    if (!(place == place_)) {
      listener_.reset();
      kept_.reset();
      retry_ = {};
      unreachable_ = false;
      // Another system database holds other logins: an ended one there is told anew.
      told_ = false;
      place_ = place;
    }
    if (Unchanged() && kept_ && computer == computer_ && HoldsSessionRow(keptRow_)) return kept_;
    kept_.reset();
    // Listening starts before the read: a change committed after the read is announced to it.
    // Once the place could not be reached, the read goes first, so each call while the server is
    // away tries to reach it once; the first read that works brings the listener back.
    const bool listen = !listener_ && Clock::now() >= retry_;
    if (listen && !unreachable_) StartListening();
    std::optional<HostInfoRecord> host = helper.GetHostInfo(1);
    if (host && listen && unreachable_) {
      StartListening();
      if (listener_) host = helper.GetHostInfo(1);
    }
    // A record is kept only while someone listens and only when this program holds the row it
    // was made of (not merely another row of the computer); no row is never kept.
    const std::optional<int32_t> row = HostRow();
    if (host && listener_ && row && HoldsSessionRow(*row)) {
      kept_ = host;
      keptRow_ = *row;
      computer_ = computer;
    }
    return host;
  }

  void StartListening() {
    const Listening outcome = Listen(place_, listener_);
    unreachable_ = outcome == Listening::Unreachable;
    if (outcome == Listening::Unannounced) retry_ = Clock::now() + kNoticeRetry;
  }

  // Whether nothing was announced since the last look; a lost listener is let go.
  bool Unchanged() {
    if (!listener_) return false;
    switch (listener_->Look()) {
      case db::Listener::Heard::Nothing:
        return true;
      case db::Listener::Heard::Notified:
        return false;
      case db::Listener::Heard::Lost:
        listener_.reset();
        return false;
    }
    return false;
  }

  std::mutex mutex_;
  SystemPlace place_;
  std::unique_ptr<db::Listener> listener_;
  Clock::time_point retry_{};
  bool unreachable_ = false;
  std::optional<HostInfoRecord> kept_;
  int32_t keptRow_ = 0;
  std::string computer_;
  // Whether the operator was told that the calls find no login, since one was last found.
  bool told_ = false;
};

// The watches standing, each told of every call that found the login ended.
std::mutex watchesMutex;
std::vector<const SessionEndWatch*>& Watches() {
  static std::vector<const SessionEndWatch*> watches;
  return watches;
}

void TellSessionEnded(bool show) {
  LogServerError("", db::Error(kSessionEnded));
  if (show) ui::ShowMessage("提示", kSessionEnded, ui::MessageIcon::Warning);
  std::lock_guard lock(watchesMutex);
  for (const SessionEndWatch* watch : Watches()) watch->Heard();
}

// Never destroyed: at a program's exit its listener would close a connection after the client
// library's own statics it reads on the way have gone.
HostRecordCache& Cache() {
  static HostRecordCache* const cache = new HostRecordCache;
  return *cache;
}

}  // namespace

std::optional<FrameTarget> SystemTarget(ConnectData& helper) {
  const std::optional<SystemSettings>& settings = helper.Settings();
  if (!settings) return std::nullopt;
  return FrameTarget{settings->service, settings->user, settings->password, SystemDatabaseName()};
}

std::optional<HostInfoRecord> FrameHost(ConnectData& helper) {
  std::optional<HostInfoRecord> host;
  NoRow noRow = NoRow::Ended;
  try {
    host = Cache().Get(helper, noRow);
  } catch (const std::exception&) {
    // The row could not be read: a network fault, told where it was met; the login goes on.
    com::FailCall();
    return std::nullopt;
  }
  if (host) return host;
  // No login here: whoever calls, a program that saw the login end or one started since, is
  // told once and every such call leaves its line in the log.
  TellSessionEnded(noRow == NoRow::EndedAndTold);
  com::FailCall();
  return host;
}

SessionEndWatch::SessionEndWatch(std::function<void()> heard) : heard_(std::move(heard)) {
  std::lock_guard lock(watchesMutex);
  Watches().push_back(this);
}

SessionEndWatch::~SessionEndWatch() {
  std::lock_guard lock(watchesMutex);
  std::erase(Watches(), this);
}

void ForgetFrameHostPlace() {
  Cache().ForgetPlace();
}

void ForgetFrameHost() {
  Cache().Forget();
}

}  // namespace koval::server
