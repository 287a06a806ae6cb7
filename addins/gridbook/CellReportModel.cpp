/*
 * Carries out the window's document commands against the customised-bill service. A sheet travels
 * through the temp file, while the call's arguments and answer carry its number, date and author;
 * the file is therefore written before a store call, read after a fetch, and removed afterwards. A
 * fetched document changes the model only once its answer and its file have both been read, so a
 * failure leaves the former one in place. Table, operator, current number and author live in the
 * shared state and outlast the window.
 */
#include "addins/gridbook/CellReportModel.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "platform/text/Trim.h"

namespace koval::gridbook {
namespace {

using client::Prompt;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;

// A document that the service could not give, or that is no whole document, is said to be so;
// the document on screen stays.
constexpr const char* kReadFailed = "读取单据失败!";
// Also told when the temp file's place is unknown, since no book can be read then either.
constexpr const char* kDamaged = "单据文件已损坏,不能打开!";
constexpr const char* kDeleteFailed = "删除单据失败!";

// What became of a save is told in a box captioned "提示!".
void SaveMessage(const std::string& text, MessageIcon icon = MessageIcon::Warning) {
  ui::ShowMessage("提示!", text, icon);
}

}  // namespace

// The path is looked up once, so a changed registry value takes effect only with the next model.
CellReportModel::CellReportModel(CellReportState& state)
    : state_(state), tempDocument_(TempDocumentPath()) {}

client::ServerAsk<ICustomizeBill> CustomizedBills() {
  return client::ServerAsk<ICustomizeBill>("billcore.CustomizeBill",
                                           client::CreationFailure::Text("创建中间层组件失败"));
}

void CellReportModel::RemoveTempDocument() const {
  if (!tempDocument_) return;
  std::error_code ec;
  // The error_code form does not throw, so a file that is absent or cannot be removed does not end
  // the command.
  std::filesystem::remove(*tempDocument_, ec);
}

std::optional<cellcontrol::CellBook> CellReportModel::TakeTempDocument() const {
  std::optional<cellcontrol::CellBook> book;
  if (tempDocument_) book = cellcontrol::CellBook::LoadFrom(*tempDocument_);
  // Removed before the book is tested, so that a damaged file is not left behind to be taken for
  // the next document.
  RemoveTempDocument();
  if (!book) Prompt(kDamaged, MessageIcon::Error);
  return book;
}

// The raised revision is what makes the view load the book. Number and date are not touched;
// callers set them.
void CellReportModel::Show(cellcontrol::CellBook book, bool locked) {
  book_ = std::move(book);
  ++revision_;
  editLocked_ = locked;
}

// Three outcomes: a failed call keeps the document on screen, an answer that is no text means the
// table has no model, and a text means the model lies in the temp file.
bool CellReportModel::LoadModel() {
  auto service = CustomizedBills();
  if (!service) return false;
  const auto model = service([&](ICustomizeBill& s) { return s.BaseBill(state_.TableID); });
  if (!model) {
    RemoveTempDocument();
    Prompt(kReadFailed, MessageIcon::Error);
    return false;
  }
  // A table without a model starts from an empty sheet rather than the last document shown.
  if (!model->isString()) {
    Show(cellcontrol::CellBook(), true);
    return true;
  }
  std::optional<cellcontrol::CellBook> book = TakeTempDocument();
  if (!book) return false;
  Show(std::move(*book), true);
  return true;
}

bool CellReportModel::ShowModel() {
  if (!LoadModel()) return false;
  if (state_.AppFlag != kAppFlagNewDocument) return true;
  // LoadModel has just locked the sheet; a new document has to be open for entry.
  editLocked_ = false;
  dateEnabled_ = true;
  auto numbers = CustomizedBills();
  if (!numbers) return false;
  const auto next = numbers([&](ICustomizeBill& s) { return s.CreateNumber(state_.TableID); });
  if (!next || !next->isInt()) {
    // Without a number the new document cannot be saved; the number field says so by its blank.
    numberText_.clear();
    Prompt(kReadFailed, MessageIcon::Error);
    return false;
  }
  numberText_ = client::BillNumberText(next->asInt());
  return true;
}

// Find and Move share this. A text answer of four fields is a document, an integer means there is
// none and still counts as success, and anything else is a failed read.
bool CellReportModel::ShowFetched(const std::optional<Variant>& answer, bool tellMissing) {
  if (!answer) {
    RemoveTempDocument();
    Prompt(kReadFailed, MessageIcon::Error);
    return false;
  }
  const std::optional<FetchedDocument> document = ParseBillAnswer(*answer);
  if (!document) {
    if (answer->isInt()) {
      if (tellMissing) Prompt("无此单据!", MessageIcon::Warning);
      return true;
    }
    RemoveTempDocument();
    Prompt(kReadFailed, MessageIcon::Error);
    return false;
  }
  // The book is read before any field changes, so a damaged file cannot pair the old sheet with a
  // new number or author.
  std::optional<cellcontrol::CellBook> book = TakeTempDocument();
  if (!book) return false;
  state_.CurrentNumber = document->number;
  state_.CurrentAuthor = document->author;
  numberText_ = client::BillNumberText(document->number);
  // A date text that cannot be read leaves the date as it was.
  if (const QDate date = client::DateOfText(document->date); date.isValid()) date_ = date;
  dateEnabled_ = true;
  // Only the author may edit: operator 7 gets a document by author 7 unlocked and one by author 9
  // locked. CurrentAuthor must already be set here.
  Show(std::move(*book), state_.EmployeeID != state_.CurrentAuthor);
  return true;
}

bool CellReportModel::Find(const std::string& typed) {
  const int32_t number = text::LeadingInt(typed);
  auto service = CustomizedBills();
  if (!service) return false;
  // Flag 4 asks for exactly this number, where Move's 0 to 3 ask by position.
  return ShowFetched(service([&](ICustomizeBill& s) { return s.Bill(state_.TableID, number, 4); }),
                     true);
}

bool CellReportModel::Move(int flag) {
  auto service = CustomizedBills();
  if (!service) return false;
  // The first document needs no starting point; the other directions pass the current number,
  // which is 0 after a delete.
  const int32_t from = flag == 0 ? 0 : state_.CurrentNumber;
  return ShowFetched(service([&](ICustomizeBill& s) { return s.Bill(state_.TableID, from, flag); }),
                     false);
}

std::optional<Variant> CellReportModel::Store(
    const cellcontrol::CellBook& sheet, const std::function<Variant(ICustomizeBill&)>& store) {
  auto service = CustomizedBills();
  if (!service) return std::nullopt;
  // The sheet must be in the file before the call, whose own arguments carry only table, date and
  // ids.
  if (!tempDocument_ || !sheet.SaveTo(*tempDocument_)) {
    RemoveTempDocument();
    SaveMessage("保存失败!");
    return std::nullopt;
  }
  std::optional<Variant> answer = service(store);
  RemoveTempDocument();
  if (!answer) SaveMessage("保存失败!");
  return answer;
}

bool CellReportModel::Save(const cellcontrol::CellBook& sheet) {
  bool saved = false;
  if (numberText_.empty()) {
    Prompt("请新建单据!", MessageIcon::Warning);
  } else {
    const int32_t number = text::LeadingInt(numberText_);
    // Stays empty when the check could not be made, so that neither branch below runs on a guess
    // and nothing is stored.
    std::optional<bool> exists;
    if (auto check = CustomizedBills()) {
      const auto answer =
          check([&](ICustomizeBill& s) { return s.GetReturnCheckRecord(state_.TableID, number); });
      if (!answer)
        SaveMessage("保存失败!");
      else
        exists = answer->asInt() == 1;
    }
    if (exists) saved = *exists ? SaveOver(sheet, number) : SaveNew(sheet);
  }
  // Reached after refusals and failures too, so ShowModel gives a locked model until the client
  // sets the flag to 2 again.
  state_.AppFlag = kAppFlagSaved;
  return saved;
}

bool CellReportModel::SaveOver(const cellcontrol::CellBook& sheet, int32_t number) {
  if (state_.EmployeeID != state_.CurrentAuthor) {
    Prompt("录入人与当前用户不相同!不能保存! ", MessageIcon::Warning);
    return false;
  }
  // Declining answers false like a failure, so the client learns that nothing was stored.
  if (Prompt("此号单已存在真的覆盖吗?", MessageIcon::Question, MessageButtons::YesNo) !=
      MessageResult::Yes)
    return false;
  const std::string date = client::DateText(date_);
  const std::optional<Variant> answer = Store(sheet, [&](ICustomizeBill& service) {
    return service.UpdateSave(state_.TableID, date, state_.EmployeeID, number);
  });
  if (!answer) return false;
  // An overwrite is confirmed by an integer, whereas a new document is confirmed by a text.
  if (!answer->isInt()) {
    SaveMessage("保存失败!");
    return false;
  }
  // Assigned directly rather than through Show: the control already holds this sheet, and a new
  // revision would reload it.
  book_ = sheet;
  SaveMessage("保存成功!", MessageIcon::Information);
  return true;
}

bool CellReportModel::SaveNew(const cellcontrol::CellBook& sheet) {
  if (Prompt("真的保存这张单据吗?", MessageIcon::Question, MessageButtons::YesNo) !=
      MessageResult::Yes)
    return false;
  const std::string date = client::DateText(date_);
  const std::optional<Variant> answer = Store(sheet, [&](ICustomizeBill& service) {
    return service.Save(state_.TableID, date, state_.EmployeeID);
  });
  if (!answer) return false;
  // With 12 on screen, the answer "13;501;7" makes 13 the current number and 7 the author, and the
  // field then shows 13.
  const std::optional<SavedDocument> saved = ParseSaveAnswer(*answer);
  if (!saved) {
    SaveMessage("保存失败!");
    return false;
  }
  // The service numbers a new document when it stores it, which may differ from the one shown.
  state_.CurrentNumber = saved->number;
  state_.CurrentAuthor = saved->author;
  numberText_ = client::BillNumberText(saved->number);
  book_ = sheet;
  SaveMessage("保存成功!", MessageIcon::Information);
  return true;
}

bool CellReportModel::Delete() {
  if (numberText_.empty()) return false;
  if (state_.EmployeeID != state_.CurrentAuthor) {
    Prompt("录入人与当前用户不相同!不能删除! ", MessageIcon::Warning);
    return false;
  }
  if (Prompt("您真的要删除此单据吗?", MessageIcon::Question, MessageButtons::OkCancel) !=
      MessageResult::Ok)
    return false;
  {
    // The enclosing block lets go of this service object before LoadModel asks for its own.
    auto service = CustomizedBills();
    if (!service) return false;
    const auto answer = service([&](ICustomizeBill& s) {
      return s.DeleteBill(state_.TableID, text::LeadingInt(numberText_));
    });
    // A delete that did not happen leaves the document on screen.
    if (!answer || !answer->isInt()) {
      Prompt(kDeleteFailed, MessageIcon::Error);
      return false;
    }
  }
  // With the number blank, a further save or delete is refused until a document is fetched or
  // begun.
  numberText_.clear();
  state_.CurrentNumber = 0;
  // The document is gone whether or not the model can be shown after it.
  if (!LoadModel()) Show(cellcontrol::CellBook(), true);
  return true;
}

bool CellReportModel::Export(const cellcontrol::CellBook& sheet,
                             const std::filesystem::path& file) {
  // Writes a copy only: number, revision and temp file stay as they are.
  const bool written = sheet.ExportExcel(file);
  Prompt(written ? "保存为EXCEL文件成功" : "保存为EXCEL文件失败",
         written ? MessageIcon::Information : MessageIcon::Warning);
  return written;
}

}  // namespace koval::gridbook
