#pragma once
// The frame for methods that need the login's host record itself: its login date, or its
// account-set number to name another database on the same server.
#include <functional>
#include <optional>
#include <string>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"

namespace koval::server {

using HostWork = std::function<void(db::Connection&, Variant& answer, const HostInfoRecord& host)>;
// The database a method selects for a host record.
using HostDatabase = std::function<std::string(const HostInfoRecord& host)>;

// Reads this workstation's host record and runs the frame with it in hand, on the record's
// account set, or on the database `database` names for it when one is given. Without a login
// nothing runs and nothing is shown, and the call fails. Answers whether the work ran to its end.
inline bool RunFrameForHost(Variant& answer, const FrameOptions& options,
                            const HostDatabase& database, const HostWork& work) {
  ConnectData helper;
  const std::optional<HostInfoRecord> host = FrameHost(helper);
  if (!host) return false;
  FrameTarget target = HostTarget(helper, *host);
  if (database) target.database = database(*host);
  return RunFrameOn(helper, target, answer, options,
                    [&](db::Connection& db, Variant& result) { work(db, result, *host); });
}

namespace frame {

// The answer of such a call: what the work set once the call completed, the preset otherwise
// (frame::Run's rule).
inline Variant RunForHost(Variant preset, const FrameOptions& options, const HostWork& work,
                          const HostDatabase& database = nullptr) {
  RunFrameForHost(preset, options, database, work);
  return preset;
}

}  // namespace frame

}  // namespace koval::server
