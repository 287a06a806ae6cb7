#pragma once
// The administration windows' tests: a client workstation with the backup and creation services
// registered too, logged in as the super user, the messages shown recorded and questions
// answered, and reads of the account set, the system database and the operation log.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {

using Lines = std::vector<std::string>;

// Records every message; questions get the answers given, in turn (then the last one again),
// other messages OK.
class Answers {
 public:
  explicit Answers(std::deque<ui::MessageResult> answers = {ui::MessageResult::Ok})
      : answers_(std::move(answers)) {
    previous_ = ui::SetMessageHandler([this](const ui::Message& message) {
      shown_.push_back(message);
      if (message.buttons == ui::MessageButtons::Ok) return ui::MessageResult::Ok;
      ++questions_;
      const ui::MessageResult answer = answers_.front();
      if (answers_.size() > 1) answers_.pop_front();
      return answer;
    });
  }
  ~Answers() { ui::SetMessageHandler(std::move(previous_)); }
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  void Next(std::deque<ui::MessageResult> answers) { answers_ = std::move(answers); }
  Lines Texts() const {
    Lines texts;
    for (const ui::Message& m : shown_) texts.push_back(m.text);
    return texts;
  }
  const std::vector<ui::Message>& Shown() const { return shown_; }
  int Questions() const { return questions_; }
  void Clear() {
    shown_.clear();
    questions_ = 0;
  }

 private:
  std::deque<ui::MessageResult> answers_;
  std::vector<ui::Message> shown_;
  int questions_ = 0;
  ui::MessageHandler previous_;
};

// An account-set number that no other test process uses while it lives, and whose database
// ("Nadrel%04d") is dropped when it ends: the account-set services name databases by number.
class ReservedSetNumber {
 public:
  ReservedSetNumber();
  ~ReservedSetNumber();
  ReservedSetNumber(const ReservedSetNumber&) = delete;
  ReservedSetNumber& operator=(const ReservedSetNumber&) = delete;

  int32_t number() const { return number_; }
  std::string Database() const;

 private:
  db::Connection lock_;
  int32_t number_ = 0;
};

class AdminTest : public ::testing::Test {
 protected:
  AdminTest() {
    for (const char* library : {"Vaultkeep", "Booksetup"})
      if (com::RegisterServerLibrary(test::TempInstall::LibraryPath(library)) != 0)
        ADD_FAILURE() << library << " cannot be registered";
    Exec("DELETE FROM TA_Log");
  }

  // The super user (operator 0) or an operator of the set, logged in as the client does.
  void LogIn(int userId = 0, const std::string& password = "") {
    ASSERT_TRUE(client_.LogIn(userId, password));
    // As the main frame keeps it once the session is read.
    theApp.LoginDate = theApp.SessionHostInfo->loginTime;
  }

  // The first column of every row of a query on the account set (or the system database), as
  // text; several columns are joined by "|".
  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    return Rows(client_.QueryAccountSet(sql, params));
  }
  Lines SystemQuery(const std::string& sql, const db::Params& params = {}) const {
    return Rows(client_.QuerySystem(sql, params));
  }
  void Exec(const std::string& sql, const db::Params& params = {}) const {
    client_.accountSet().Exec(sql, params);
  }
  // The next account set the directory makes gets the reserved number.
  void NextSetGets(const ReservedSetNumber& reserved) const {
    client_.ExecSystem("SELECT setval(pg_get_serial_sequence('tz_ztinfo', 'l_ztid'), $1, false)",
                       {reserved.number()});
  }

  // An operator row written straight into the account set; answers its id. (The client fixture's
  // AddOperator ends this workstation's session, so it serves only before the login.)
  int AddOperatorRow(const std::string& name) const {
    return std::stoi(
        Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name) "
              "SELECT coalesce(max(l_Number), 0) + 1, $1 FROM TA_EnterEmployee RETURNING l_ID",
              {name})
            .at(0));
  }

  // The workstation's login ends behind the client's back (another session took the computer
  // over): every call that needs the login fails from here on.
  void LoseLogin() const {
    client_.ExecSystem("DELETE FROM l_CurrUser WHERE l_ComputerName = $1",
                       {client_.computerName()});
    EXPECT_TRUE(test::AwaitNoLogin());
  }

  // The operation log's texts, oldest first.
  Lines LogTexts() const { return Query("SELECT l_Operate FROM TA_Log ORDER BY l_ID"); }

  static Lines Rows(db::Recordset rs) {
    Lines rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::string row;
      for (int c = 0; c < rs.FieldCount(); ++c)
        row +=
            (c ? "|" : "") + (rs.Fields(c).IsNull() ? std::string("NULL") : rs.Fields(c).AsText());
      rows.push_back(row);
    }
    return rows;
  }

  test::ClientInstall client_;
  Answers answers_;
  // The logged-in client's session, for the windows that work in it (mutable: it holds no state,
  // and a const helper may open a window in it).
  mutable AppSession app_;
};

}  // namespace koval::client
