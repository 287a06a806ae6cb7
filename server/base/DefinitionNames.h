#pragma once
// The names of the objects generated from definitions (data tables ta_<id>, columns l_<field id>,
// head columns ll_<field id>, companions Al_<field id>, views "ta_<id><name>") and the one way they
// reach SQL. Generated names are quoted, with ASCII letters folded to lower case as PostgreSQL
// folds unquoted names, so statements that spell them unquoted in any case still find them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::server {

// PostgreSQL keeps the first 63 bytes of an identifier.
constexpr size_t kIdentifierLimit = 63;

std::string DataTableName(int32_t id);
std::string FieldColumnName(int32_t fieldId);
std::string HeadColumnName(int32_t fieldId);
std::string CompanionColumnName(int32_t fieldId);

// "ta_<id><name>" (a detail table's caller appends "明细" to the name) and "<column>_<name>",
// fitted to the identifier limit.
std::string DefinitionViewName(int32_t id, std::string_view name);
std::string ViewColumnAlias(std::string_view column, std::string_view name);

// A name longer than the limit is cut at a character boundary and ends in "~" and eight hex
// digits of a hash of the whole name: two long names that share their beginning stay apart, and
// whoever drops the object later finds it by the same rule. Shorter names are kept whole.
std::string FitIdentifier(std::string_view name);

// The quoted form of a generated name for SQL texts.
std::string SqlName(std::string_view name);

// The quoted forms of the generated names, as the statements name them.
namespace quoted {
std::string Table(int32_t id);
std::string Column(int32_t fieldId);
std::string HeadColumn(int32_t fieldId);
std::string Companion(int32_t fieldId);
}  // namespace quoted

// The rights tree and the module menus hold a definition's name, and its module's, in this many
// bytes of the workstations' code page (GBK).
constexpr size_t kTitleBytes = 40;

// Why a definition's or module's name (`what`) cannot be held there: too long, or a character
// GBK cannot hold; nothing when it fits.
std::string TitleMisfit(std::string_view name, std::string_view what);

// Refuses (a db::Error with the reason) a name that does not fit: a creator stores nothing the
// rights tree could not show.
void RequireTitleFits(std::string_view name, std::string_view what);
inline constexpr std::string_view kDefinitionName = "名称";
inline constexpr std::string_view kModuleName = "模块名称";

}  // namespace koval::server
