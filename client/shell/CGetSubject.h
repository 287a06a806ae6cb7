#pragma once
// The finance program's chart of accounts in memory, read once from its subject service
// ("Acctchart.Subject"), with three look-ups: a detail subject's id by its code, a subject's code
// by its id, and its full name from the top level ("资产\现金") by its id. The turn-to-cashier
// dialog keeps one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client {

struct SubjectRecord {
  int32_t id = 0;
  int32_t levelCount = 0;
  std::array<int32_t, 6> levelCodes{};
  int32_t column8 = 0;
  std::string name;
  std::string levelWidths;  // one digit per level
  std::string code;
  std::string parentCode;
  std::string path;
  int32_t detail = 0;
};

// What a typed code names: a detail subject's id, or else (id 0) the refusal to tell, naming the
// code.
struct SubjectCodeLookup {
  int32_t id = 0;
  std::string refusal;
};

class CGetSubject {
 public:
  // The subjects a chart is read with: every one, or those of the cashier's list.
  enum class Kind { All = 0, Cashier = 7 };
  // Reads the chart from the subject service; when the service cannot be created, its call fails
  // or it answers no chart, the list stays as it was.
  void LoadSubjects(Kind kind = Kind::Cashier);
  // Replaces the list with the subjects of a FillSubjectTree answer, in its order; a subject of
  // more than six levels is left out.
  void FillFrom(const PackedGrid& answer);

  // The id of the first subject with that code when it is a detail subject; 0 otherwise.
  int32_t IdByCode(const std::string& code) const;
  // A code as the operator typed it: the detail subject it names, or why it names none (a
  // subject with subjects under it, or no subject).
  SubjectCodeLookup LookUpCode(const std::string& code) const;
  // "" when no subject has the id.
  std::string CodeById(int32_t id) const;
  std::string PathById(int32_t id) const;

  const std::vector<SubjectRecord>& Subjects() const { return subjects_; }

  // The piece of one level: the level code as ten digits, of which the last `width` count.
  static std::string LevelPiece(int32_t levelCode, int width);

 private:
  const SubjectRecord* FirstWithId(int32_t id) const;

  std::vector<SubjectRecord> subjects_;
};

}  // namespace koval::client
