// Customised bill documents travel as the temp file Pelmarix/临时文件.vrd of the install folder:
// the cell-report window writes it before Save and UpdateSave and opens it after Bill and
// BaseBill; the server reads and writes it and never deletes it. Contents reach the database
// whole, as bytea bound to the statement.
#include "server/billcore/CustomizeBill.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "common/CellText.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ChangeStamp.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/HeldRights.h"
#include "server/base/NextTableId.h"

namespace koval {
namespace {

namespace fs = std::filesystem;
namespace drawings = billset::productdrawings;

// Save, UpdateSave and SaveVMTuBiao report a database error in the library's own box.
constexpr const char* kLibraryTitle = "Billcore";
const server::FrameOptions kLibraryBox{.report = server::ErrorReport::SourceAndDescription,
                                       .caption = kLibraryTitle};
const server::FrameOptions kLibraryBoxInTransaction{
    .transaction = true,
    .report = server::ErrorReport::SourceAndDescription,
    .caption = kLibraryTitle};
// Bill, BaseBill and VelmoBiao end silently on any failure.
const server::FrameOptions kSilent{.report = server::ErrorReport::Silent};

// The table whose document numbers are taken under its id lock.
constexpr std::string_view kDocuments = "TA_CustomizeBill";
constexpr std::string_view kUploaded = "已上传";

// A document or drawing file that cannot be written ends the method like any other failure.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

fs::path InstallFolder() {
  server::ConnectData helper;
  helper.GetInstallPath();
  return helper.InstallPath();
}

// Without an install folder there is no temp file to read or write.
std::optional<fs::path> TempDocument() {
  const fs::path folder = InstallFolder();
  if (folder.empty()) return std::nullopt;
  return folder / "Pelmarix" / "临时文件.vrd";
}

fs::path RequireTempDocument() {
  std::optional<fs::path> path = TempDocument();
  if (!path) throw FileError("no install folder");
  return *path;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(file), {}};
  if (file.bad()) return std::nullopt;
  return bytes;
}

// The sheet the cell-report window left for Save and UpdateSave; none when it cannot be read.
std::optional<std::string> ReadTempDocument() {
  const std::optional<fs::path> path = TempDocument();
  return path ? ReadWholeFile(*path) : std::nullopt;
}

// Creates or empties the file first; a NULL content writes no file.
void WriteContent(const fs::path& path, const db::Field& content) {
  if (content.IsNull()) return;
  const std::string bytes = content.AsBytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw FileError("cannot write " + path.string());
}

int32_t NextDocumentNumber(db::Connection& db, int32_t tableID) {
  return db
      .Execute("select coalesce(max(l_number), 0) + 1 from TA_CustomizeBill where l_tableid = $1",
               {tableID})
      .Fields(0)
      .AsInt();
}

// The document's date is kept as the caller writes it, in a column of 20 characters: a longer
// one is refused naming it.
constexpr server::ColumnRoom kDocumentDate{.kind = server::ColumnRoom::Kind::Text,
                                           .characters = 20};

void InsertDocument(db::Connection& db, int32_t tableID, int32_t number, const std::string& date,
                    int32_t employee, const std::string& content) {
  if (std::string misfit = server::ValueMisfit(kDocumentDate, date, "日期"); !misfit.empty())
    throw db::Error(misfit);
  db.Execute(
      "insert into TA_CustomizeBill (l_date, l_tableid, l_number, l_EmployeeID, l_tablecontent) "
      "values ($1, $2, $3, $4, $5)",
      {date, tableID, number, employee, db::Param::Bytes(content)});
}

void DeleteDocument(db::Connection& db, int32_t tableID, int32_t number) {
  db.Execute("delete from TA_CustomizeBill where l_tableid = $1 and l_number = $2",
             {tableID, number});
}

// Whoever calls, a document records the operator logged in here as its author, and only its
// author saves over it or deletes it: the cell-report window's rules, in the words it uses.
constexpr std::string_view kNotTheAuthorsSave = "录入人与当前用户不相同!不能保存!";
constexpr std::string_view kNotTheAuthorsDeletion = "录入人与当前用户不相同!不能删除!";

// The operator's id, read before any lock is taken; a login whose id cannot be read ends the
// call (Gatehouse has told why).
int32_t OperatorId() {
  const std::optional<int32_t> id = server::ThisSessionOperatorId();
  if (!id) throw std::runtime_error("the session's operator could not be read");
  return *id;
}

void RequireAuthorIsOperator(int32_t author, int32_t operatorId) {
  if (author != operatorId) throw db::Error(std::string(kNotTheAuthorsSave));
}

// A document of another author is refused; one that is not there is none of another's.
void RequireStoredAuthorIsOperator(db::Connection& db, int32_t tableID, int32_t number,
                                   int32_t operatorId, std::string_view refusal) {
  db::Recordset rs = db.Execute(
      "select 1 from TA_CustomizeBill where l_tableid = $1 and l_number = $2 and "
      "l_EmployeeID is distinct from $3 limit 1",
      {tableID, number, operatorId});
  if (!rs.IsEOF()) throw db::Error(std::string(refusal));
}

// What Save and UpdateSave answer besides the number: the largest table id of all documents.
int32_t LargestTableId(db::Connection& db) {
  return db.Execute("select max(l_tableid) from TA_CustomizeBill").Fields(0).AsInt();
}

// The document each Flag of Bill asks for: the number it must have, of the table $1, around the
// shown number $2 where it uses it. Without such a neighbour the number is NULL and no document
// is found.
struct WantedNumber {
  std::string_view number;
  bool usesShown;
};
constexpr WantedNumber kWantedNumbers[] = {
    {"(select min(l_number) from TA_CustomizeBill where l_tableid = $1)", false},
    {"(select max(l_number) from TA_CustomizeBill where l_tableid = $1 and l_number < $2)", true},
    {"(select min(l_number) from TA_CustomizeBill where l_tableid = $1 and l_number > $2)", true},
    {"(select max(l_number) from TA_CustomizeBill where l_tableid = $1)", false},
    {"$2", true},
};

// The drawing file of a drawing number: <number>.dwg in the folder FerrowVelmoTempTuBiao of the
// install folder. A number that would name a file elsewhere is refused.
fs::path DrawingFile(const std::string& number) {
  if (number.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    throw FileError("a drawing number is no file name: " + number);
  const fs::path install = InstallFolder();
  if (install.empty()) throw FileError("no install folder");
  const fs::path folder = install / "FerrowVelmoTempTuBiao";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder / (number + ".dwg");
}

}  // namespace

Variant CustomizeBill::Save(int32_t tableID, const std::string& MakeDate, int32_t EmployeeID) {
  const std::optional<std::string> content = ReadTempDocument();
  if (!content) return server::Refuse();
  return server::frame::Run(
      Variant(), kLibraryBoxInTransaction, [&](db::Connection& db, Variant& answer) {
        RequireAuthorIsOperator(EmployeeID, OperatorId());
        server::LockTableIds(db, kDocuments);
        const int32_t number = NextDocumentNumber(db, tableID);
        InsertDocument(db, tableID, number, MakeDate, EmployeeID, *content);
        answer = Variant::Text(std::to_string(number) + ";" + std::to_string(LargestTableId(db)) +
                               ";" + std::to_string(EmployeeID));
      });
}

Variant CustomizeBill::UpdateSave(int32_t tableID, const std::string& MakeDate, int32_t EmployeeID,
                                  int32_t number) {
  const std::optional<std::string> content = ReadTempDocument();
  if (!content) return server::Refuse();
  // The old document goes only together with the new one's arrival.
  return server::frame::Run(
      Variant(), kLibraryBoxInTransaction, [&](db::Connection& db, Variant& answer) {
        const int32_t operatorId = OperatorId();
        RequireAuthorIsOperator(EmployeeID, operatorId);
        server::LockTableIds(db, kDocuments);
        RequireStoredAuthorIsOperator(db, tableID, number, operatorId, kNotTheAuthorsSave);
        DeleteDocument(db, tableID, number);
        InsertDocument(db, tableID, number, MakeDate, EmployeeID, *content);
        answer = Variant::Int(LargestTableId(db));
      });
}

Variant CustomizeBill::Bill(int32_t tableID, int32_t CurrentBillID, int32_t Flag) {
  if (Flag < 0 || Flag >= static_cast<int32_t>(std::size(kWantedNumbers))) return server::Refuse();
  const WantedNumber& wanted = kWantedNumbers[Flag];
  db::Params params{tableID};
  if (wanted.usesShown) params.emplace_back(CurrentBillID);
  return server::frame::Run(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select l_id, l_date, l_number, l_EmployeeID, l_tablecontent from TA_CustomizeBill "
        "where l_tableid = $1 and l_number = " +
            std::string(wanted.number) + " order by l_id limit 1",
        params);
    if (rs.IsEOF()) {
      answer = Variant::Int(0);
      return;
    }
    WriteContent(RequireTempDocument(), rs.Fields(4));
    answer = Variant::Text(std::to_string(rs.Fields(0).AsInt()) + ";" + rs.Fields(1).AsText() +
                           ";" + std::to_string(rs.Fields(2).AsInt()) + ";" +
                           std::to_string(rs.Fields(3).AsInt()));
  });
}

Variant CustomizeBill::BaseBill(int32_t tableID) {
  return server::frame::Run(Variant(), kSilent, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select l_BillContent from TA_CustomizeModel where l_tableID = $1 limit 1", {tableID});
    if (rs.IsEOF()) return;
    WriteContent(RequireTempDocument(), rs.Fields(0));
    answer = Variant::Text("");
  });
}

Variant CustomizeBill::CreateNumber(int32_t tableID) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(NextDocumentNumber(db, tableID));
  });
}

Variant CustomizeBill::GetReturnCheckRecord(int32_t tableID, int32_t number) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs =
        db.Execute("select 1 from TA_CustomizeBill where l_tableid = $1 and l_number = $2 limit 1",
                   {tableID, number});
    answer = Variant::Int(rs.IsEOF() ? 0 : 1);
  });
}

Variant CustomizeBill::DeleteBill(int32_t tableID, int32_t billid) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const int32_t operatorId = OperatorId();
    server::LockTableIds(db, kDocuments);
    // A document deleted meanwhile, or a number mistyped, is told, not answered as deleted.
    if (db.Execute("select 1 from TA_CustomizeBill where l_tableid = $1 and l_number = $2 limit 1",
                   {tableID, billid})
            .IsEOF())
      throw db::Error("第" + std::to_string(billid) + "号单据不存在,不能删除!");
    RequireStoredAuthorIsOperator(db, tableID, billid, operatorId, kNotTheAuthorsDeletion);
    DeleteDocument(db, tableID, billid);
    answer = Variant::Int(0);
  });
}

Variant CustomizeBill::AllBill(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select A.l_number, A.l_date, B.l_Name from TA_CustomizeBill as A "
        "left join TA_EnterEmployee as B on A.l_EmployeeID = B.l_ID "
        "where A.l_tableid = $1 order by A.l_number, A.l_id",
        {tableID});
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

Variant CustomizeBill::SaveVMTuBiao(int32_t CPID, const std::string& FilePath,
                                    const std::string& NewValue, const std::string& Man) {
  const std::optional<std::string> drawing = ReadWholeFile(FilePath);
  if (!drawing) return server::Refuse();
  static const std::string update =
      "update " + server::SqlName(server::DataTableName(drawings::kProductTable)) + " set " +
      server::SqlName(server::FieldColumnName(drawings::kDrawingNumberField)) + " = $1, " +
      server::SqlName(server::FieldColumnName(drawings::kUploadedField)) + " = $2, " +
      server::SqlName(server::FieldColumnName(drawings::kUploaderField)) + " = $3, " +
      server::SqlName(server::FieldColumnName(drawings::kUploadDateField)) +
      " = $4, l_TuBiao = $5 where l_id = $6";
  return server::frame::Run(Variant(), kLibraryBox, [&](db::Connection& db, Variant& answer) {
    // Whoever calls, the drawing records the operator logged in here as its uploader.
    server::RequireOperatorNamed(db, "上传人", Man, server::ThisSessionAuthor().operatorName);
    const std::string today = DateText(db.Execute("select localtimestamp").Fields(0).AsDate());
    int64_t updated = 0;
    db.Execute(update, {NewValue, kUploaded, Man, today, db::Param::Bytes(*drawing), CPID},
               &updated);
    // The product's row was to be edited in place; without one nothing is stored.
    if (updated == 0) throw db::Error("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除。");
    answer = Variant::Text(today);
  });
}

Variant CustomizeBill::VelmoBiao(const std::string& BiaoHao) {
  static const std::string select =
      "select l_TuBiao from " + server::SqlName(server::DataTableName(drawings::kProductTable)) +
      " where lower(rtrim(" +
      server::SqlName(server::FieldColumnName(drawings::kDrawingNumberField)) +
      ")) = lower(rtrim($1)) order by l_id limit 1";
  return server::frame::Run(Variant::Int(0), kSilent, [&](db::Connection& db, Variant& answer) {
    const fs::path file = DrawingFile(BiaoHao);
    db::Recordset rs = db.Execute(select, {BiaoHao});
    if (rs.IsEOF()) return;
    WriteContent(file, rs.Fields(0));
    answer = Variant::Text(file.string());
  });
}

}  // namespace koval
