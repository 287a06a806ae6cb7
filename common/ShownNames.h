#pragma once
// Names the workstations hold in fields of a fixed number of bytes of their code page (GBK): a
// definition's and its module's name in the rights tree and the module menus, an operator's name
// in the login's host record. Whether a name fits, in words that say why not, and a name that
// does not fit shortened for showing.
#include <cstddef>
#include <string>
#include <string_view>

namespace koval {

// The operator's name travels in the host record's field of 21 bytes (20 and the terminating
// zero), and the bills keep it as their 录入人 and 审核人 in 20 characters: 20 bytes hold it
// everywhere.
inline constexpr size_t kOperatorNameBytes = 20;
inline constexpr std::string_view kOperatorName = "操作员名称";

// Why a name (called `what`) cannot be held in `bytes` bytes of GBK: too long, or a character
// GBK cannot hold; empty when it fits.
std::string NameMisfit(std::string_view name, std::string_view what, size_t bytes);

// The name as it is shown where only `bytes` bytes of GBK hold it: itself when it fits, else cut
// at a character and marked "…" at its end, within the bytes; a character GBK cannot hold shows
// as "?".
std::string ShortenedName(std::string_view name, size_t bytes);

}  // namespace koval
