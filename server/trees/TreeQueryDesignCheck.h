#pragma once
// The tree-query procedures run with the owner's rights, so the server installs no text a caller
// wrote: the designer sends its grids with the texts it generated from them, and the server makes
// the texts again from the grids with the same generator (server/treequerysql). A sent text that is
// not the generator's is refused.
#include <cstdint>
#include <string>

#include "platform/db/Connection.h"
#include "server/trees/TreeQueryDefinition.h"

namespace koval::treequery {

// The designer's grids as the layout keeps them, with the tree and the second-condition field.
struct SentDesign {
  std::string treeName;
  std::string headGrid;  // DesignerGridText of the query head
  std::string itemGrid;  // DesignerGridText of the computed items
  int32_t tree = 0;
  int32_t conditionField = 0;
};

// Throws db::Error unless the request's column rows, head field and bodies are what one of the
// generators of its kind makes of the design (a body sent empty makes no procedure and is no
// difference; a chart body is never generated). Kinds without procedures are not checked.
void RequireGeneratedTexts(db::Connection& db, const SentDesign& design,
                           const TreeQueryRequest& request);

}  // namespace koval::treequery
