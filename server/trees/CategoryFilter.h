#pragma once
// The filter a definition keeps in ta_tablename.l_filter: the rest of a condition on the category
// (l_type) of a tree's nodes, as the designer writes it behind "l_type": a comparison and a value
// ("=1", "<> 2", ">= '0'") or an in-list ("in (0,1)", "not in (2)"). The text is parsed, never
// pasted into a statement: the operator comes from a fixed list and the values are bound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Param.h"

namespace koval::server {

class CategoryFilter {
 public:
  // Blanks around the text are ignored; an empty text is no filter. Throws db::Error, as a
  // statement with such a condition would fail, for a text of neither form.
  static CategoryFilter Parse(std::string_view text);

  bool IsEmpty() const { return operator_.empty(); }
  // The condition on operand, with the placeholder ("$2") at which the caller binds Value(): an
  // integer, or an integer array for the lists.
  std::string Condition(std::string_view operand, std::string_view placeholder) const;
  db::Param Value() const;

 private:
  std::string_view operator_;  // SQL: a comparison, or "= any" / "<> all" for the lists
  bool list_ = false;
  std::vector<int32_t> values_;
};

}  // namespace koval::server
