#pragma once
// What the cell-report window computes and does, without widgets: the document of the current
// table on screen (its sheet, number, date and edit lock), fetched from and stored through
// Billcore's customised-bill service by way of the temp document of the working folder; the
// table's model document for a new one; moving, finding, saving and deleting. Every command
// answers whether it did what it was asked, so the object can fail the client's call when not.
#include <QDate>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "addins/gridbook/CellReportTexts.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/ICustomizeBill.h"
#include "standins/cellcontrol/CellBook.h"

namespace koval::gridbook {

// AppFlag values the client and the window use.
inline constexpr int16_t kAppFlagSaved = 1;
inline constexpr int16_t kAppFlagNewDocument = 2;

// The customised-bill service, one object per exchange; each call answers nothing when it
// failed, and a failed creation has been told to the operator.
client::ServerAsk<ICustomizeBill> CustomizedBills();

// What Gridbook keeps for the whole process, whichever window shows it.
struct CellReportState {
  int32_t TableID = 0;
  int32_t EmployeeID = 0;
  std::string Title;
  int16_t AppFlag = 0;
  int32_t CurrentNumber = 0;  // the stored document on screen; 0 after a delete
  int32_t CurrentAuthor = 0;  // its author's operator id
};

class CellReportModel {
 public:
  // The temp document's place is fixed here, as the window fixes it when it is made.
  explicit CellReportModel(CellReportState& state);

  // TurnCellBill and command 4: the table's model document, locked; in new-document mode
  // unlocked, with the date open and the next number.
  bool ShowModel();
  // Button 搜索: the document of the number typed into 指定张.
  bool Find(const std::string& typed);
  // Commands 6 to 9: first (0), previous (1), next (2), last (3). No document that way is no
  // failure: nothing changes and nothing is said.
  bool Move(int flag);
  // Command 5: stores the sheet as the document of the number shown, over the stored one when
  // there is one; AppFlag is 1 afterwards whatever came of it.
  bool Save(const cellcontrol::CellBook& sheet);
  // Command 10: deletes the document shown and shows the model.
  bool Delete();
  // Command 3 once the operator chose the file: the sheet as an Excel workbook.
  bool Export(const cellcontrol::CellBook& sheet, const std::filesystem::path& file);

  CellReportState& State() { return state_; }
  // The document the sheet shows; Revision() counts the documents put on screen, so a view
  // knows when to show a new one.
  const cellcontrol::CellBook& Book() const { return book_; }
  int Revision() const { return revision_; }
  bool EditLocked() const { return editLocked_; }
  // 单号: empty before a document is loaded or begun, and after a delete.
  const std::string& NumberText() const { return numberText_; }
  const QDate& Date() const { return date_; }
  void SetDate(const QDate& date) { date_ = date; }
  bool DateEnabled() const { return dateEnabled_; }
  const std::optional<std::filesystem::path>& TempDocument() const { return tempDocument_; }

 private:
  // The document the service left in the temp file, which is removed whatever it held; nullopt,
  // the operator told, when there is none or it is no whole document.
  std::optional<cellcontrol::CellBook> TakeTempDocument() const;
  void RemoveTempDocument() const;
  void Show(cellcontrol::CellBook book, bool locked);
  // The table's model on screen, locked (an empty sheet for a table without one).
  bool LoadModel();
  // A document Bill answered: shown with its number, date and author.
  // nullopt: the call failed.
  bool ShowFetched(const std::optional<Variant>& answer, bool tellMissing);
  bool SaveOver(const cellcontrol::CellBook& sheet, int32_t number);
  bool SaveNew(const cellcontrol::CellBook& sheet);
  // Writes the sheet to the temp file, runs the store call, removes the file; nullopt when
  // nothing was stored (the operator told), else the answer.
  std::optional<Variant> Store(const cellcontrol::CellBook& sheet,
                               const std::function<Variant(ICustomizeBill&)>& store);

  CellReportState& state_;
  std::optional<std::filesystem::path> tempDocument_;
  cellcontrol::CellBook book_;
  int revision_ = 0;
  bool editLocked_ = false;
  std::string numberText_;
  QDate date_ = QDate::currentDate();
  bool dateEnabled_ = false;
};

}  // namespace koval::gridbook
