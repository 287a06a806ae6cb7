#pragma once
// The statements this process sends, with the values bound to them, noted while a watch lives:
// how a test learns that a text it gave a server method reached a statement (bound as a value,
// or as a quoted identifier), and did not stop short of one. Nothing is noted without a watch.
//
//   db::StatementWatch watch;
//   object->Dispatch().Invoke(*object, "ShowZJF", {Variant::Int(14), Variant::Text("K7Q")});
//   EXPECT_TRUE(watch.Reached("K7Q"));
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Param.h"

namespace koval::db {

class StatementWatch {
 public:
  StatementWatch();
  ~StatementWatch();
  StatementWatch(const StatementWatch&) = delete;
  StatementWatch& operator=(const StatementWatch&) = delete;

  // Whether a statement sent since the watch began (or since Clear) holds `part` in its text or
  // in one of its bound values.
  bool Reached(std::string_view part) const;
  // The texts of the statements sent to the database (by its name) since the watch began (or
  // since Clear), in the order they were sent: how a test counts the round trips of a call.
  std::vector<std::string> StatementsOn(std::string_view database) const;
  void Clear();

  // Called for every statement sent, with the database it is sent to.
  static void Note(std::string_view database, std::string_view sql, const Params& params);

 private:
  struct Statement {
    std::string database;
    std::string sql;
    std::vector<std::string> values;
  };
  mutable std::mutex mutex_;
  std::vector<Statement> seen_;
  StatementWatch* previous_;
};

}  // namespace koval::db
