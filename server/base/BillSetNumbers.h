#pragma once
// The fixed numbers of the delivered bill set that Billcore's methods name: table ids, field ids
// and row ids of the account-set template. The delivered profile (delivered/account) builds the
// template with the same numbers; nothing else in the servers writes them as literals.
#include <cstdint>
#include <string_view>

namespace koval::billset {

// Lookups and fine rights of the list and tree tables (code-table editing, filtered choices).

// Filtered choices and help-code lookups (ShowTable's G_ and RQ_ variants). The department of a
// row of the listed tables: field 729, a lookup of the departments.
constexpr int32_t kDepartmentField = 729;
// The two bill types whose bills tie items to a project: the bill's head table (its body is the
// next id), the head control that holds the project and the body field that holds the item.
constexpr int32_t kProjectIssueBill = 12;
constexpr int32_t kProjectIssueProjectControl = 4;
constexpr int32_t kProjectIssueItemField = 80;
constexpr int32_t kPurchaseReceiptBill = 14;
constexpr int32_t kPurchaseReceiptProjectControl = 13;
constexpr int32_t kPurchaseReceiptItemField = 88;
// The code of the tree nodes that tag 1 of FillComboboxFilter restricts the choices to, with
// their subtrees.
constexpr std::string_view kRestrictedNodeCode = "006";

// The projects (AlterData's RQ_GC and RQ_GC_CHECK): the works tree, the project tree whose rows
// name a works node, and the two lookups a project record shows.
constexpr int32_t kWorksTree = 2;
constexpr int32_t kWorksNumberField = 9;
constexpr int32_t kWorksShortNameField = 10;
constexpr int32_t kWorksAddressField = 11;
constexpr int32_t kProjectTree = 34;
constexpr int32_t kProjectNameField = 223;
constexpr int32_t kProjectShortNameField = 224;
constexpr int32_t kProjectInfoField = 226;
constexpr int32_t kProjectWorksField = 228;  // the works node, a ta_2 row id
constexpr int32_t kProjectAddressField = 229;
constexpr int32_t kProjectColumn230 = 230;  // columns of the record that no field declares
constexpr int32_t kProjectColumn236 = 236;
constexpr int32_t kProjectColumn239 = 239;
constexpr int32_t kProjectDesignerField = 231;
constexpr int32_t kProjectSupervisorField = 232;
constexpr int32_t kProjectBuilderField = 233;
constexpr int32_t kProjectStartField = 234;
constexpr int32_t kProjectEndField = 235;
constexpr int32_t kProjectCategoryField = 237;  // a row id of the project categories
constexpr int32_t kProjectContactField = 238;
constexpr int32_t kProjectContractNumberField = 240;
constexpr int32_t kProjectContractAmountField = 241;
constexpr int32_t kProjectSettlementField = 242;
constexpr int32_t kProjectBankField = 243;
constexpr int32_t kProjectAccountField = 244;
constexpr int32_t kProjectUnitKindField = 327;  // a row id of the unit kinds
constexpr int32_t kProjectNoteField = 1176;
constexpr int32_t kProjectRemarkField = 1478;
constexpr int32_t kProjectCategoryTable = 100;
constexpr int32_t kProjectCategoryNameField = 615;
constexpr int32_t kUnitKindTable = 11;
constexpr int32_t kUnitKindNameField = 77;

// Order chains of the bill set (CreateDD's DW and RQ_ methods): an order table (its rows the next
// id) carried into a bill type, with the item and quantity fields on either side.
namespace orderchains {
// DW: plan orders 50 carried into finished-goods receipts 40, sales orders 52 into deliveries 54
// (their state in l_DDTag1); deliveries 54 are in turn the orders of returns 56 (state l_DDTag).
constexpr int32_t kDwPlanOrder = 50;
constexpr int32_t kDwSalesOrder = 52;
constexpr int32_t kDwOrderItemField = 215;  // the rows of both orders
constexpr int32_t kDwOrderQuantityField = 221;
constexpr int32_t kDwReceiptBill = 40;
constexpr int32_t kDwReceiptItemField = 153;
constexpr int32_t kDwReceiptQuantityField = 159;
constexpr int32_t kDwDeliveryBill = 54;
constexpr int32_t kDwDeliveryItemField = 230;
constexpr int32_t kDwDeliveryQuantityField = 236;
constexpr int32_t kDwReturnBill = 56;
// RQ (state in l_DDTag1): purchase contracts 18 carried into arrivals 20, orders 22 into issues 26.
constexpr int32_t kRqContract = 18;
constexpr int32_t kRqContractItemField = 103;
constexpr int32_t kRqContractQuantityField = 114;
constexpr int32_t kRqArrivalBill = 20;
constexpr int32_t kRqArrivalItemField = 118;
constexpr int32_t kRqArrivalQuantityField = 129;
constexpr int32_t kRqOrder = 22;
constexpr int32_t kRqOrderItemField = 132;
constexpr int32_t kRqOrderQuantityField = 141;
constexpr int32_t kRqIssueBill = 26;
constexpr int32_t kRqIssueItemField = 163;
constexpr int32_t kRqIssueQuantityField = 174;
// VM counts only the products (rows of table 8) whose l_firstid is a node of table 7 with
// l_type 0.
constexpr int32_t kVmProductTable = 8;
constexpr int32_t kVmCategoryTable = 7;
}  // namespace orderchains

// The parts of products (CreateBOM's FillBillBJZC_DW and UpdateBOMData): the bill-of-material
// table 248 with the part and its two quantities, the product table 9 with the name and two aid
// ids, and the aid table 5 with its text.
namespace productparts {
constexpr int32_t kPartsTable = 248;
constexpr int32_t kPartField = 2707;
constexpr int32_t kFirstQuantityField = 2711;
constexpr int32_t kSecondQuantityField = 2714;
constexpr int32_t kProductTable = 9;
constexpr int32_t kProductNameField = 19;
constexpr int32_t kFirstAidField = 25;
constexpr int32_t kSecondAidField = 26;
constexpr int32_t kAidTable = 5;
constexpr int32_t kAidTextField = 9;
}  // namespace productparts

// The drawings of the products (CustomizeBill's SaveVMTuBiao and VelmoBiao): the product table,
// its drawing number, upload mark, uploader and upload date; the drawing itself is its l_TuBiao.
namespace productdrawings {
constexpr int32_t kProductTable = 8;
constexpr int32_t kDrawingNumberField = 23;
constexpr int32_t kUploadedField = 731;
constexpr int32_t kUploaderField = 732;
constexpr int32_t kUploadDateField = 733;
}  // namespace productdrawings

// Bill storage (BillTable's readers and quantity checks, and the stock procedures of the
// delivered account set that the checks call).
namespace billstorage {
// FillBillGridVM: the bill types whose rows it filters, with the row column holding the product
// (a row of orderchains::kVmProductTable).
struct ProductRowBill {
  int32_t bill;
  int32_t productField;
};
inline constexpr ProductRowBill kProductRowBills[] = {{39, 114}, {41, 122}, {43, 130}};

// The items of the stock checks: rows of table 9 under a category of table 8, whose l_type 0
// marks products (kept by count) and any other value materials (kept by quantity); the item's
// name is its fields 19 to 23 joined.
constexpr int32_t kItemTable = 9;
constexpr int32_t kItemCategoryTable = 8;
inline constexpr int32_t kItemNameFields[] = {19, 20, 21, 22, 23};

// The stock bill types: where their rows keep item, warehouse, count and quantity, and which way
// they move stock. A transfer takes its rows out of `warehouse` and into `receiving`.
enum class StockMove { In, Out, Transfer };
struct StockBill {
  int32_t bill;  // the head table; the rows lie in bill + 1
  int32_t itemField;
  int32_t warehouse;  // a head control, or a row field when warehouseInRow
  bool warehouseInRow;
  int32_t countField;
  int32_t quantityField;
  StockMove move;
  int32_t receiving = 0;  // a transfer's receiving warehouse, a head control
};
inline constexpr StockBill kStockBills[] = {
    {14, 69, 2, false, 72, 75, StockMove::In},
    {18, 79, 10, false, 82, 85, StockMove::Out},
    {34, 123, 75, false, 126, 129, StockMove::Out},
    {36, 133, 83, false, 136, 139, StockMove::In},
    {40, 153, 99, false, 159, 162, StockMove::In},
    {42, 166, 107, false, 172, 175, StockMove::Out},
    {44, 179, 114, false, 182, 185, StockMove::In},
    {46, 189, 122, false, 195, 198, StockMove::In},
    {48, 202, 130, false, 208, 211, StockMove::Transfer, 129},
    {54, 230, 1074, true, 236, 239, StockMove::Out},
    {56, 250, 1075, true, 256, 259, StockMove::In},
    {58, 270, 1076, true, 276, 279, StockMove::Out},
    {60, 291, 1077, true, 297, 300, StockMove::In},
};

// The plan check of a project: its quantities show the decimals of field 250; an item's plan is
// the quantity of the project's production plans (bill 50), and what the project has taken the
// quantity of its issue bills (kProjectIssueBill).
constexpr int32_t kPlanDecimalsField = 250;
constexpr int32_t kPlanBill = 50;
constexpr int32_t kPlanProjectControl = 139;
constexpr int32_t kPlanItemField = 3076;
constexpr int32_t kPlanQuantityField = 3077;
constexpr int32_t kProjectIssueQuantityField = 3014;
}  // namespace billstorage

}  // namespace koval::billset
