// The creators: each writes its definition through the definition writer inside the method's own
// transaction, so a failure anywhere leaves nothing behind.
#include "server/billcore/CreateTable.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"

namespace koval {
namespace {

using server::DefinitionWriter;

// The answer is never written: the call's status tells whether the definition was made.
Variant Create(const std::function<void(DefinitionWriter&)>& write) {
  return server::frame::Modifying(Variant(), [&](db::Connection& db, Variant&) {
    DefinitionWriter writer(db);
    write(writer);
    server::RecordUsesOfWritten(db);
  });
}

void RequireKind(int32_t tabletype, std::initializer_list<int32_t> kinds) {
  for (int32_t kind : kinds)
    if (tabletype == kind) return;
  throw db::Error("不能以类型 " + std::to_string(tabletype) + " 建立此定义");
}

// The model document at the workstation's path goes into TA_CustomizeModel. A file that cannot
// be read stores no document and is no failure: the definition stays without one.
void StoreModelFile(DefinitionWriter& writer, const std::string& name, int32_t id,
                    const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string bytes{std::istreambuf_iterator<char>(file), {}};
  if (file.bad()) return;
  writer.StoreModel(name, id, bytes);
}

}  // namespace

Variant CreateTable::CreateNewTable(const std::string& NewTableName, const std::string& TableValue,
                                    int32_t tabletype, int32_t tableCols,
                                    const std::string& TableValue2, const std::string& CodeName) {
  return Create([&](DefinitionWriter& writer) {
    RequireKind(tabletype, {server::kind::kBasic, server::kind::kTree, server::kind::kSimpleTree});
    writer.Materialise(writer.WriteTable(server::TableRequestOf(NewTableName, TableValue, tabletype,
                                                                tableCols, TableValue2, CodeName)));
  });
}

Variant CreateTable::CreateNewBill(const std::string& NewTableName, const std::string& TableValue,
                                   int32_t tabletype, int32_t tableCols,
                                   const std::string& TableValue2, const std::string& CodeName,
                                   const std::string& IsDoublePrint,
                                   const std::string& IsDoublePrintData) {
  return Create([&](DefinitionWriter& writer) {
    RequireKind(tabletype, {server::kind::kBill});
    writer.Materialise(writer.WriteBill(server::BillRequestOf(NewTableName, TableValue, tabletype,
                                                              tableCols, TableValue2, CodeName,
                                                              IsDoublePrint, IsDoublePrintData)));
  });
}

Variant CreateTable::CreateQueryBill(const std::string& NewTableName, const std::string& TableValue,
                                     int32_t tabletype, int32_t sourceid) {
  // A source whose bill row does not exist makes no definition, and that is no failure.
  return Create([&](DefinitionWriter& writer) {
    writer.WriteQueryBill(NewTableName, TableValue, tabletype, sourceid);
  });
}

Variant CreateTable::CreateMakeBill(const std::string& NewTableName, const std::string& TableValue,
                                    const std::string& OPath, int32_t tabletype) {
  return Create([&](DefinitionWriter& writer) {
    int32_t id = writer.WriteMakeBill(NewTableName, TableValue, tabletype);
    StoreModelFile(writer, NewTableName, id, OPath);
  });
}

}  // namespace koval
