/*
 * Spells the generated names from ids and, for views and column aliases, from a given name as
 * well. Only those two pass through FitIdentifier, since a short prefix and a number stay far
 * below the limit. Quoting is a separate last step: SqlName folds and quotes but does not shorten,
 * so a long name must be fitted first.
 */
#include "server/base/DefinitionNames.h"

#include <cstdio>

#include "common/ShownNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"

namespace koval::server {
namespace {

constexpr std::string_view kHashMark = "~";
constexpr size_t kHashDigits = 8;

// 32-bit FNV-1a. Long view names in a database end in its digits, so with another hash they would
// no longer be found.
uint32_t Fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string DataTableName(int32_t id) {
  return "ta_" + std::to_string(id);
}
std::string FieldColumnName(int32_t fieldId) {
  return "l_" + std::to_string(fieldId);
}
std::string HeadColumnName(int32_t fieldId) {
  return "ll_" + std::to_string(fieldId);
}
// SqlName folds this to al_<id>, which is the form the catalogue holds.
std::string CompanionColumnName(int32_t fieldId) {
  return "Al_" + std::to_string(fieldId);
}

std::string DefinitionViewName(int32_t id, std::string_view name) {
  return FitIdentifier(DataTableName(id) + std::string(name));
}

std::string ViewColumnAlias(std::string_view column, std::string_view name) {
  return FitIdentifier(std::string(column) + "_" + std::string(name));
}

std::string FitIdentifier(std::string_view name) {
  // Folding comes before measuring and hashing, so spellings that differ only in ASCII case give
  // one name.
  std::string folded = text::AsciiLower(name);
  if (folded.size() <= kIdentifierLimit) return folded;
  // 63 - 1 - 8 leaves 54 bytes. If a three-byte character fills bytes 53 to 55, byte 54 continues
  // it, so the cut moves back to 53 and the name has 62 bytes.
  size_t keep = kIdentifierLimit - kHashMark.size() - kHashDigits;
  while (keep > 0 && IsContinuationByte(folded[keep])) --keep;
  char digits[kHashDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", Fnv1a(folded));
  return folded.substr(0, keep) + std::string(kHashMark) + digits;
}

std::string SqlName(std::string_view name) {
  return db::Connection::QuoteIdentifier(text::AsciiLower(name));
}

namespace quoted {
std::string Table(int32_t id) {
  return SqlName(DataTableName(id));
}
std::string Column(int32_t fieldId) {
  return SqlName(FieldColumnName(fieldId));
}
std::string HeadColumn(int32_t fieldId) {
  return SqlName(HeadColumnName(fieldId));
}
std::string Companion(int32_t fieldId) {
  return SqlName(CompanionColumnName(fieldId));
}
}  // namespace quoted

std::string TitleMisfit(std::string_view name, std::string_view what) {
  return NameMisfit(name, what, kTitleBytes);
}

void RequireTitleFits(std::string_view name, std::string_view what) {
  if (std::string misfit = TitleMisfit(name, what); !misfit.empty()) throw db::Error(misfit);
}

}  // namespace koval::server
