// The texts the designers and the bill window send: field lists, tab rows, bill data and links.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/BillDataText.h"
#include "common/FieldDefText.h"
#include "common/TabRowText.h"

using namespace koval;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadBasicFieldRows(text);
  ReadTreeFieldRows(text);
  ReadBillHeadRows(text);
  ReadBillDetailRows(text);
  TabRowReader::ReadAll(text, 16);
  ReadHeadData(text);
  ReadGridData(text);
  ReadRowLinks(text);
  ReadRowLinks(text, ';');
  return 0;
}
