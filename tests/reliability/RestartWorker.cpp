// A workstation's program for the server-restart test: in each round it saves a new purchase
// receipt of one product through SaveBillData and asks BillCounts for the next number, and says
// how each call ended, with the messages it showed.
//
//   reliability_restart_worker <rows per bill>
//
// It writes "ready" once Billcore answers, then obeys the lines it reads: "round" does one round
// and writes "end"; "run" does rounds until the next line arrives ("halt"), then writes
// "halted". Each call writes a line: "save ok <number>", "save failed <messages>",
// "next ok <number>" or "next failed <messages>". The caller's environment makes it a
// logged-in workstation.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/bills/IBillTable.h"
#include "tests/reliability/SavedBills.h"
#include "tests/support/OperatorLogin.h"

using namespace koval;

namespace {

// Lines of standard input, read without stdio's buffer so a look never waits.
class Commands {
 public:
  // The next line; empty at the end of the input.
  std::string Next() {
    for (;;) {
      if (const size_t newline = buffer_.find('\n'); newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return line;
      }
      char chunk[256];
      const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (got <= 0) return {};
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }
  bool Waiting() const {
    if (buffer_.find('\n') != std::string::npos) return true;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
  }

 private:
  std::string buffer_;
};

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The messages shown since the last call, one line.
std::string Shown(ui::MessageRecorder& messages) {
  std::string text;
  for (const ui::Message& m : messages.Messages())
    for (char c : m.caption + ": " + m.text + "; ") text += c == '\n' ? ' ' : c;
  messages.Clear();
  return text;
}

class Rounds {
 public:
  explicit Rounds(int rows) : grid_(reliability::Grid(rows)) {
    BillSaveRecord record;
    record.IsNew = 1;
    record.Date = "2024-03-05";
    record.RecordMen = test::LoggedInOperator();
    para_ = record.ToVariant();
  }

  void One() {
    // Each call on an object of its own, as the bill window creates one per call.
    {
      auto table = com::CreateInstance<IBillTable>("Billcore.BillTable");
      const Variant number = table ? table->SaveBillData(reliability::kReceipt, para_, grid_,
                                                         reliability::kHead, "", "")
                                   : Variant();
      if (table && !table.Failed() && number.isInt() && number.asInt() > 0)
        Say("save ok " + std::to_string(number.asInt()));
      else
        Say("save failed " + Shown(messages_));
    }
    {
      auto table = com::CreateInstance<IBillTable>("Billcore.BillTable");
      const Variant next = table ? table->BillCounts(reliability::kReceipt) : Variant();
      if (table && !table.Failed() && next.isInt() && next.asInt() > 0)
        Say("next ok " + std::to_string(next.asInt()));
      else
        Say("next failed " + Shown(messages_));
    }
    messages_.Clear();
  }

 private:
  std::string grid_;
  Variant para_;
  ui::MessageRecorder messages_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (!com::CreateInstance<IBillTable>("Billcore.BillTable")) return 1;
  Rounds rounds(std::atoi(argv[1]));
  Commands commands;
  Say("ready");
  for (std::string command; !(command = commands.Next()).empty();) {
    if (command == "round") {
      rounds.One();
      Say("end");
    } else if (command == "run") {
      while (!commands.Waiting()) rounds.One();
      if (commands.Next() != "halt") return 1;
      Say("halted");
    } else {
      return 1;
    }
  }
  return 0;
}
