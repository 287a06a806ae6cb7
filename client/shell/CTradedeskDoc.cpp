/*
 * Gives a new document its fixed title and reports success.
 */
#include "client/shell/CTradedeskDoc.h"

namespace koval::client {

bool CTradedeskDoc::OnNewDocument() {
  title_ = "Koval";
  return true;
}

}  // namespace koval::client
