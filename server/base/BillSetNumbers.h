#pragma once
// The fixed numbers of the delivered bill set that Billcore's methods name: table ids, field ids
// and row ids of the account-set template. The delivered profile (delivered/account) builds the
// template with the same numbers; nothing else in the servers writes them as literals.
#include <cstdint>

namespace koval::billset {

// Lookups and fine rights of the list and tree tables (code-table editing, filtered choices).

}  // namespace koval::billset
