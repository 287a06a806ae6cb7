/*
 * Turns the answer of the subject service into a list of records and searches it from front to
 * back. LoadSubjects fetches the answer, and FillFrom builds the code, parent code and path of
 * each row it keeps; the look-ups read only what FillFrom left. A path is made from the parent's
 * path, so a parent row has to come before its children.
 */
#include "client/shell/CGetSubject.h"

#include <algorithm>
#include <cstdio>

#include "client/shell/DispatchDriver.h"

namespace koval::client {
namespace {

// Matches the six entries of levelCodes and the answer's columns 2 to 7; all three must change
// together.
constexpr int kMaxLevels = 6;

}  // namespace

std::string CGetSubject::LevelPiece(int32_t levelCode, int width) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010d", levelCode);
  const std::string all(digits);
  // LevelPiece(12, 3) makes "0000000012" and keeps "012". A negative width counts as 0 and gives
  // an empty piece; a width above the text's length keeps it all.
  const size_t keep = std::min(all.size(), static_cast<size_t>(std::max(width, 0)));
  return all.substr(all.size() - keep);
}

void CGetSubject::LoadSubjects(Kind kind) {
  DispatchDriver subjects;
  if (!subjects.CreateDispatch("Acctchart.Subject")) return;
  const std::optional<Variant> answer =
      subjects.Ask("FillSubjectTree", {Variant::Int(1), Variant::Int(static_cast<int32_t>(kind))});
  subjects.ReleaseDispatch();
  if (!answer) return;
  if (std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer)) FillFrom(*grid);
}

void CGetSubject::FillFrom(const PackedGrid& answer) {
  subjects_.clear();
  for (int r = 0; r < answer.Rows(); ++r) {
    SubjectRecord record;
    // A subject of more levels than a code can hold is refused, not cut to a wrong code.
    const int32_t levels = answer.IntCell(r, 0);
    if (levels > kMaxLevels) continue;
    record.levelCount = std::max(levels, 0);
    record.id = answer.IntCell(r, 1);
    for (int k = 0; k < kMaxLevels; ++k) record.levelCodes[k] = answer.IntCell(r, 2 + k);
    record.column8 = answer.IntCell(r, 8);
    record.name = answer.CellString(r, 10);
    record.levelWidths = answer.CellString(r, 11);
    record.detail = answer.IntCell(r, 12);
    for (int k = 0; k < record.levelCount; ++k) {
      // A level without a width digit gets width 0 and adds nothing to the code.
      const int width =
          k < static_cast<int>(record.levelWidths.size()) ? record.levelWidths[k] - '0' : 0;
      const std::string piece = LevelPiece(record.levelCodes[k], width);
      // The last level is left out of the parent code: widths "42" with level codes 1001 and 1
      // give code "100101" and parent code "1001".
      if (k + 1 < record.levelCount) record.parentCode += piece;
      record.code += piece;
    }
    if (record.levelCount <= 1) {
      record.path = record.name;
    } else {
      // Looks only through rows already taken in; if the parent is not among them, the path falls
      // back to the subject's own code.
      const auto parent = std::find_if(
          subjects_.begin(), subjects_.end(),
          [&record](const SubjectRecord& earlier) { return earlier.code == record.parentCode; });
      record.path = parent == subjects_.end() ? record.code : parent->path + "\\" + record.name;
    }
    subjects_.push_back(std::move(record));
  }
}

const SubjectRecord* CGetSubject::FirstWithId(int32_t id) const {
  const auto found = std::find_if(subjects_.begin(), subjects_.end(),
                                  [id](const SubjectRecord& s) { return s.id == id; });
  return found == subjects_.end() ? nullptr : &*found;
}

int32_t CGetSubject::IdByCode(const std::string& code) const {
  const auto found = std::find_if(subjects_.begin(), subjects_.end(),
                                  [&code](const SubjectRecord& s) { return s.code == code; });
  return found != subjects_.end() && found->detail != 0 ? found->id : 0;
}

SubjectCodeLookup CGetSubject::LookUpCode(const std::string& code) const {
  // IdByCode gives 0 both for an unknown code and for one that is no detail subject; the search
  // below tells them apart for the message.
  if (const int32_t id = IdByCode(code)) return {id, {}};
  const bool known = std::any_of(subjects_.begin(), subjects_.end(),
                                 [&code](const SubjectRecord& s) { return s.code == code; });
  // A code of the chart that is no detail subject has subjects under it to choose from.
  return {0, known ? "科目[" + code + "]不是明细科目,请选择明细科目"
                   : "没有找到[" + code + "],请重新输入!"};
}

std::string CGetSubject::CodeById(int32_t id) const {
  const SubjectRecord* record = FirstWithId(id);
  return record ? record->code : std::string();
}

std::string CGetSubject::PathById(int32_t id) const {
  const SubjectRecord* record = FirstWithId(id);
  return record ? record->path : std::string();
}

}  // namespace koval::client
