// The fixed byte records and the packed grid that cross the automation boundary in Variants.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/BillSaveRecord.h"
#include "common/GlobalInfoBlock.h"
#include "common/HostInfoRecord.h"
#include "common/PackedGrid.h"
#include "server/admin/rightsdesk/EmployeePurviewRecord.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "server/trees/TreeNodeRecord.h"

using namespace koval;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built with an explicit size, so zero bytes inside the input are kept.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // An accepted block is written out and read again, which runs ToBytes on values no program
  // chose. The two are not compared.
  if (auto block = GlobalInfoBlock::FromBytes(bytes)) GlobalInfoBlock::FromBytes(block->ToBytes());
  HostInfoRecord::FromBytes(bytes);
  HostInfoRecord::FromHostBlock(bytes);
  if (auto record = BillSaveRecord::FromBytes(bytes)) record->ToVariant();
  TreeNodeRecord::FromBytes(bytes);
  LogQueryRecord::FromBytes(bytes);
  EmployeePurviewRecord::FromBytes(bytes);
  // Only bytes that parse as a grid take the second way, wrapped in a Variant.
  if (auto grid = PackedGrid::Parse(bytes)) PackedGrid::FromVariant(Variant::Bytes(bytes));
  return 0;
}
