#pragma once
// Bills of material of Billcore ("Billcore.CreateBOM"): tables (kind 13) that hold, for the items
// of an item tree, the component lines of each item, and the reading and writing of those lines.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICreateBOM {
 public:
  static constexpr std::string_view kIid = "ICreateBOM";
  virtual ~ICreateBOM() = default;

  // Defines a bill-of-material table over the item tree TREEID from the field list TableValue
  // (one BillDetailRow each). Answers nothing when the definition was made, 1 when it was not.
  virtual Variant CreateBOM(const std::string& NewTableName, int32_t TREEID,
                            const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                            const std::string& CodeName, const std::string& IsDoublePrint,
                            const std::string& IsDoublePrintData) = 0;
  // The lines of an item are changed only by a caller that read their change version with them
  // (BomStamp): a save, removal or paste made on an older version is refused, naming who changed
  // the lines since; one that changes nothing moves nothing. SaveData, Del and PasteDat carry none:
  // they change the lines of an item that never changed or whose last change was this login's own
  // (this workstation, this operator), and are refused naming another who changed them.
  //
  // Replaces the lines of item ItemID by the lines of GridData: per line the line number, the
  // component id, then l_chileid and one value per field as SQL literals, each followed by ",",
  // the line closed by TAB ";". Integer 1 when saved, 0 when not.
  virtual Variant SaveData(int32_t tableID, int32_t TREEID, int32_t ItemID,
                           const std::string& GridData) = 0;
  // PackedGrid of the lines of item TREEID: l_number, l_Fatherid, each field as shown, then the
  // stored ids of the lookup fields.
  virtual Variant FillBillGrid(int32_t tableID, int32_t TREEID) = 0;
  // Removes the lines of item ItemID. Integer 1 when done, 0 when not.
  virtual Variant Del(int32_t tableID, int32_t ItemID) = 0;
  // Replaces the lines of Itemid2 by copies of those of Itemid1. Integer 1 when done, 0 when not.
  virtual Variant PasteDat(int32_t tableID, int32_t Itemid1, int32_t Itemid2) = 0;
  // PackedGrid of the lines of item TREEID with the fields of column roles 1, 2 and 3 only (a
  // lookup field followed by its stored id); empty when the table has no such field.
  virtual Variant FillBillBom(int32_t tableID, int32_t TREEID) = 0;
  // The product CPID of the delivered product table takes the id DetailID. Integer 1 or 0.
  virtual Variant UpdateBOMData(int32_t CPID, int32_t DetailID) = 0;
  // PackedGrid of the parts of the listed products ("id,count,;" each) summed over all of them:
  // part, its name, both quantities times the counts, and its two aid ids with their texts.
  virtual Variant FillBillBJZC_DW(const std::string& CPID) = 0;

  // The change version of item ItemID's lines, read before the lines (0 when never changed).
  virtual Variant BomStamp(int32_t tableID, int32_t ItemID) = 0;
  // Whether a change of the item's lines made on this version would be refused (changed since):
  // the call fails, telling why; else integer 1. A window asks it before its questions.
  virtual Variant CheckBomStamp(int32_t tableID, int32_t ItemID, int32_t ReadStamp) = 0;
  // As SaveData, Del and PasteDat, for a caller that read the version of the lines it changes
  // (PasteDat's: of the target Itemid2) with them (ReadStamp; -1 for none): the integer list
  // {1, the version after} once done, nothing when not.
  virtual Variant SaveDataStamped(int32_t tableID, int32_t TREEID, int32_t ItemID,
                                  const std::string& GridData, int32_t ReadStamp) = 0;
  virtual Variant DelStamped(int32_t tableID, int32_t ItemID, int32_t ReadStamp) = 0;
  virtual Variant PasteDatStamped(int32_t tableID, int32_t Itemid1, int32_t Itemid2,
                                  int32_t ReadStamp) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICreateBOM>()
            .Method("CreateBOM", 1, &ICreateBOM::CreateBOM)
            .Method("SaveData", 2, &ICreateBOM::SaveData)
            .Method("FillBillGrid", 3, &ICreateBOM::FillBillGrid)
            .Method("Del", 4, &ICreateBOM::Del)
            .Method("PasteDat", 5, &ICreateBOM::PasteDat)
            .Method("FillBillBom", 6, &ICreateBOM::FillBillBom)
            .Method("UpdateBOMData", 7, &ICreateBOM::UpdateBOMData)
            .Method("FillBillBJZC_DW", 8, &ICreateBOM::FillBillBJZC_DW)
            .Method("BomStamp", 9, &ICreateBOM::BomStamp)
            .Method("CheckBomStamp", 10, &ICreateBOM::CheckBomStamp)
            .Method("SaveDataStamped", 11, &ICreateBOM::SaveDataStamped)
            .Method("DelStamped", 12, &ICreateBOM::DelStamped)
            .Method("PasteDatStamped", 13, &ICreateBOM::PasteDatStamped)
            .Build();
    return table;
  }
};

}  // namespace koval
