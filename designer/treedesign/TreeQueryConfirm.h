#pragma once
// The tree-query designers' confirmation: the generator makes the texts, Billcore creates the
// definition with the design's layout. The definition is told the tree it runs over (l_TreeID),
// which Tradedesk's tree query window reads to load its category tree.
#include <string>

#include "server/treequerysql/TreeQuerySqlGenerator.h"

namespace koval::designer {

enum class TreeQueryGenerator { WithDetail, WithDetailPlain, WithoutDetail };

// 1 when the definition was made (or, with `alterId`, that stored tree query rebuilt in place);
// 0 after the failure was shown ("创建中间层组件失败!", the formula's message, or Billcore's own).
int ConfirmTreeQuery(const treequerysql::TreeQueryDesign& design, const std::string& name,
                     const std::string& module, TreeQueryGenerator generator, int32_t alterId = 0);

}  // namespace koval::designer
