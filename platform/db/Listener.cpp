/*
 * Listens on a channel of the shared standing session, keeping its own mark so that each look is
 * measured from this listener's previous one.
 */
#include "platform/db/Listener.h"

#include "platform/db/StandingSession.h"

namespace koval::db {

struct Listener::Listening {
  std::shared_ptr<StandingSession> standing;
  std::string channel;
  StandingSession::Mark mark;
};

Listener::Listener(std::string_view connectionString, std::string_view user,
                   std::string_view password, const std::string& channel)
    : listening_(std::make_unique<Listening>()) {
  listening_->standing = StandingSession::For(connectionString, user, password);
  listening_->channel = channel;
  listening_->mark = listening_->standing->Listen(channel);
}

Listener::~Listener() {
  listening_->standing->Unlisten(listening_->channel);
}

Listener::Heard Listener::Look() {
  // Loss is remembered here, so later looks answer Lost without consulting the standing session
  // again.
  if (lost_) return Heard::Lost;
  const Heard heard = listening_->standing->Look(listening_->channel, listening_->mark);
  lost_ = heard == Heard::Lost;
  return heard;
}

}  // namespace koval::db
