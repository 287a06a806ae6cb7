#pragma once
// Customised bill documents ("Billcore.CustomizeBill"): free-form sheets kept per customised bill,
// numbered within it, carried between the cell-report window and the server in the temp file
// Pelmarix/临时文件.vrd of the install folder; and the drawing files of the products.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICustomizeBill {
 public:
  static constexpr std::string_view kIid = "ICustomizeBill";
  virtual ~ICustomizeBill() = default;

  // Stores the temp file as a new document: text "number;largest table id;EmployeeID", or empty
  // when nothing was stored.
  virtual Variant Save(int32_t tableID, const std::string& MakeDate, int32_t EmployeeID) = 0;
  // Writes a document to the temp file, chosen by Flag (0 first, 1 before CurrentBillID, 2 after
  // it, 3 last, 4 numbered CurrentBillID): text "id;date;number;EmployeeID", an integer when there
  // is no such document, empty on failure.
  virtual Variant Bill(int32_t tableID, int32_t CurrentBillID, int32_t Flag) = 0;
  // Writes the table's model document to the temp file: an empty text, or empty when none.
  virtual Variant BaseBill(int32_t tableID) = 0;
  // Integer: the number a new document of the table gets.
  virtual Variant CreateNumber(int32_t tableID) = 0;
  // Integer 1 when the table has a document of that number, else 0.
  virtual Variant GetReturnCheckRecord(int32_t tableID, int32_t number) = 0;
  // Replaces document `number` by the temp file: integer, the largest table id; empty when
  // nothing was stored.
  virtual Variant UpdateSave(int32_t tableID, const std::string& MakeDate, int32_t EmployeeID,
                             int32_t number) = 0;
  // Integer when done (also for a number that does not exist), empty on failure.
  virtual Variant DeleteBill(int32_t tableID, int32_t billid) = 0;
  // PackedGrid l_number, l_date, the maker's name of the table's documents.
  virtual Variant AllBill(int32_t tableID) = 0;
  // Stores the drawing file of product CPID with its drawing number: text, the upload date.
  virtual Variant SaveVMTuBiao(int32_t CPID, const std::string& FilePath,
                               const std::string& NewValue, const std::string& Man) = 0;
  // Writes the drawing of that number to <number>.dwg: text, the file's path; an integer when
  // no product has that drawing number.
  virtual Variant VelmoBiao(const std::string& BiaoHao) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICustomizeBill>()
            .Method("Save", 1, &ICustomizeBill::Save)
            .Method("Bill", 2, &ICustomizeBill::Bill)
            .Method("BaseBill", 3, &ICustomizeBill::BaseBill)
            .Method("CreateNumber", 4, &ICustomizeBill::CreateNumber)
            .Method("GetReturnCheckRecord", 5, &ICustomizeBill::GetReturnCheckRecord)
            .Method("UpdateSave", 6, &ICustomizeBill::UpdateSave)
            .Method("DeleteBill", 7, &ICustomizeBill::DeleteBill)
            .Method("AllBill", 8, &ICustomizeBill::AllBill)
            .Method("SaveVMTuBiao", 9, &ICustomizeBill::SaveVMTuBiao)
            .Method("VelmoBiao", 10, &ICustomizeBill::VelmoBiao)
            .Build();
    return table;
  }
};

}  // namespace koval
