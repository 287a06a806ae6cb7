/*
 * Defines the one process-wide object that the automation calls and the window share.
 */
#include "addins/gridbook/CGridbookApp.h"

namespace koval::gridbook {

CGridbookApp theApp;

}  // namespace koval::gridbook
