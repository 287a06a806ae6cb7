#pragma once
// The fixed numbers of the delivered bill set that Billcore's methods name: table ids, field ids
// and row ids of the account-set template. The delivered profile (delivered/account) builds the
// template with the same numbers; nothing else in the servers writes them as literals.
#include <cstdint>
#include <string_view>
#include <vector>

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
// Three text columns of the project row that no project field declares: they bear the names of
// the sales delivery's product, quantity and second quantity columns (l_230, l_236, l_239), and
// the record passes on what they hold.
constexpr int32_t kProjectProductColumn = 230;
constexpr int32_t kProjectQuantityColumn = 236;
constexpr int32_t kProjectSecondQuantityColumn = 239;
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
constexpr int32_t kDwOrderItemField = 215;  // the sales orders' rows
constexpr int32_t kDwOrderQuantityField = 221;
// The plan orders are bills of the delivered plan bill type, whose rows hold the product and
// quantity in its own fields (fields 215 and 221 are the sales orders').
constexpr int32_t kDwPlanItemField = 3076;
constexpr int32_t kDwPlanQuantityField = 3077;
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
// The customers and suppliers (往来单位) that a head field names the partner of a bill from.
constexpr int32_t kPartnerTable = 70;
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
// (a row of orderchains::kVmProductTable). Their rows lie in the next table.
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

// The stock bills of the delivered bill set: the one place that says which bill types move
// stock, which way, and which fields of their rows hold product, quantities, price, amount and
// warehouse. The builder of the account set gives the definitions their costing roles from it
// (month-end costing reads those), the stock procedures count the rows by it and the quantity
// checks read the rows by it, so the three always agree.
//
// A bill's rows lie in table bill + 1. Products and materials alike are counted in the main
// quantity, the one the bill window labels 数量 and month-end costing costs; the second quantity
// is only shown beside it.
enum class Costing {
  Inbound,     // its rows bring stock in and feed the average cost
  Outbound,    // its rows take stock out and receive the average cost
  CostValued,  // its rows bring stock in valued at the average cost
  // Its rows take stock out of the issuing warehouse at its average cost and bring it into the
  // receiving one at that cost, a purchase and a sale of neither; month-end costing knows such a
  // bill by its head's two warehouses, whatever group its definitions name.
  Transfer,
};
struct StockBill {
  int32_t bill;
  int32_t product;
  int32_t quantity;
  int32_t secondQuantity;  // 0: none
  int32_t price;
  int32_t amount;
  int32_t warehouse;  // a head control, or a row field when warehouseInRow
  bool warehouseInRow;
  Costing costing;
  // A transfer: the head control of the warehouse its rows leave; `warehouse` receives them.
  int32_t issuing = 0;
  // An outbound bill: the row field (成本) month-end costing writes each row's cost into, beside
  // its l_cb, so the stock-cost query and the bill show it. Their ids (9001 on) lie above every
  // id earlier builds gave out (their stock-cost query's columns took those after 3171), so the
  // login upgrade finds them free in a set of such a build.
  int32_t cost = 0;

  constexpr bool IsTransfer() const { return issuing != 0; }
  constexpr bool BringsIn() const { return costing != Costing::Outbound; }
};

// The stock bills the month-end engines and other services name on their own.
constexpr StockBill kPurchaseReceipt{
    kPurchaseReceiptBill, kPurchaseReceiptItemField, 72, 75, 3017, 2017, 2, false,
    Costing::Inbound};
constexpr StockBill kProjectIssue{kProjectIssueBill,
                                  kProjectIssueItemField,
                                  3014,
                                  0,
                                  3015,
                                  3016,
                                  901,
                                  false,
                                  Costing::Outbound,
                                  0,
                                  9001};
constexpr StockBill kProjectSettlement{36, 246, 2148, 3047, 257, 258, 3046, true, Costing::Inbound};
constexpr StockBill kFinishedReceipt{40, 153, 159, 162, 160, 164, 99, false, Costing::Inbound};
constexpr StockBill kProductIssue{42, 166, 172, 175, 173, 177, 107, false, Costing::Outbound,
                                  0,  9004};
constexpr StockBill kOtherReceipt{44, 179, 182, 185, 183, 187, 114, false, Costing::Inbound};
constexpr StockBill kSemiFinishedReceipt{46, 189, 195, 198, 196, 200, 122, false, Costing::Inbound};
constexpr StockBill kTransfer{48, 202, 208, 211, 209, 213, 129, false, Costing::Transfer, 130};

inline constexpr StockBill kStockBills[] = {
    kPurchaseReceipt,
    kProjectIssue,
    {16, 67, 3018, 0, 3019, 3020, 902, false, Costing::Outbound, 0, 9002},
    {20, 118, 129, 0, 3021, 3022, 903, false, Costing::Inbound},
    {26, 163, 174, 0, 3023, 3024, 904, false, Costing::Outbound, 0, 9003},
    kProjectSettlement,
    kFinishedReceipt,
    kProductIssue,
    kOtherReceipt,
    kSemiFinishedReceipt,
    kTransfer,
    {54, 230, 236, 239, 3079, 247, 1074, true, Costing::Outbound, 0, 9005},
    {56, 250, 256, 259, 3080, 267, 1075, true, Costing::CostValued},
    {58, 270, 276, 279, 3081, 3082, 1076, true, Costing::Outbound, 0, 9006},
    {60, 291, 297, 300, 3083, 3084, 1077, true, Costing::Inbound},
    // The scale bills.
    {68, 3092, 3096, 0, 3095, 3097, 909, false, Costing::Outbound, 0, 9007},
    {127, 3100, 3104, 0, 3103, 3105, 911, false, Costing::Outbound, 0, 9008},
    {131, 3108, 3112, 0, 3111, 3113, 913, false, Costing::Outbound, 0, 9009},
    {137, 3116, 3120, 0, 3119, 3123, 915, false, Costing::Outbound, 0, 9010},
    {148, 3124, 3128, 0, 3127, 3129, 917, false, Costing::Inbound},
    {187, 816, 820, 0, 819, 821, 920, false, Costing::Outbound, 0, 9011},
    {189, 823, 827, 0, 3141, 3142, 922, false, Costing::Outbound, 0, 9012},
    {252, 3153, 3157, 0, 3156, 3158, 926, false, Costing::Outbound, 0, 9013},
    {254, 3161, 3165, 0, 3164, 3166, 928, false, Costing::Outbound, 0, 9014},
};

// The stock bill a bill type is; nullptr for a type whose rows move no stock.
constexpr const StockBill* StockBillOf(int32_t bill) {
  for (const StockBill& stock : kStockBills)
    if (stock.bill == bill) return &stock;
  return nullptr;
}

// The head fields that name the warehouses a stock bill's rows move stock out of and into (a
// transfer's issuing one first); none when each row names its own.
inline std::vector<int32_t> HeadWarehouses(const StockBill& stock) {
  std::vector<int32_t> fields;
  if (stock.IsTransfer()) fields.push_back(stock.issuing);
  if (!stock.warehouseInRow) fields.push_back(stock.warehouse);
  return fields;
}

// The warehouses (a basic table) that every warehouse field of the stock bills looks up.
constexpr int32_t kWarehouseTable = 72;
// The tree query of stock costs the account set is delivered with (库存成本表): what the stock
// detail lists for its columns is made from its delivered layout.
constexpr int32_t kStockCostQuery = 82;

// CheckCK_RKD also checks two tables of another layout that move no stock of the delivered set
// (the purchase contract's rows and the rows of the project tree), as issues.
inline constexpr StockBill kCheckedOnlyBills[] = {
    {18, 79, 82, 85, 0, 0, 10, false, Costing::Outbound},
    {34, 123, 126, 129, 0, 0, 75, false, Costing::Outbound},
};

// The plan check of a project: its quantities show the decimals of field 250; an item's plan is
// the quantity of the project's production plans (bill 50), and what the project has taken the
// quantity of its issue bills (kProjectIssueBill).
constexpr int32_t kPlanDecimalsField = 250;
constexpr int32_t kPlanBill = orderchains::kDwPlanOrder;
constexpr int32_t kPlanProjectControl = 139;
constexpr int32_t kPlanItemField = orderchains::kDwPlanItemField;
constexpr int32_t kPlanQuantityField = orderchains::kDwPlanQuantityField;
constexpr int32_t kProjectIssueQuantityField = kProjectIssue.quantity;
}  // namespace billstorage

// BillTable's services of the bill set's own layouts.

// RQ: bills filled from a purchase contract (orderchains::kRqContract, filling
// orderchains::kRqArrivalBill) or an order (orderchains::kRqOrder, filling
// orderchains::kRqIssueBill), and the settled quantities of the settlement bills.
namespace rqservices {
// A field of the row of a lookup table that a column names by its l_id.
struct Shown {
  int32_t table;
  int32_t field;
};
constexpr Shown kItemShown{7, 51};
constexpr Shown kCategoryShown{8, 59};
constexpr Shown kProductShown{9, 67};
constexpr Shown kDepartmentShown{4, 33};
// What the rows show of an item category: four fields of table 6. The delivered rows' own
// fields look up products and the aid list, and the rows show what they look up.
inline constexpr int32_t kItemCategoryTable = 6;
inline constexpr int32_t kItemCategoryFields[] = {37, 38, 39, 46};

// Contract heads.
constexpr int32_t kContractCategoryControl = 27;  // a row of kCategoryShown.table
constexpr int32_t kContractNumberControl = 29;
constexpr int32_t kContractPlaceControl = 31;
constexpr int32_t kContractItemControl = 32;  // a row of kItemShown.table
// Contract rows: four item columns, three departments, two payment texts kept beside their ids
// (不改变), price, amount, quantity and note.
inline constexpr int32_t kContractItemFields[] = {103, 104, 105, 106};
constexpr int32_t kContractUserField = 107;
constexpr int32_t kContractPriceField = 108;
constexpr int32_t kContractDeliveryWayField = 109;
constexpr int32_t kContractCheckerField = 110;
constexpr int32_t kContractAmountField = 111;
constexpr int32_t kContractPaymentWayField = 112;
constexpr int32_t kContractApplicantField = 113;
constexpr int32_t kContractNoteField = 117;

// Order heads.
constexpr int32_t kOrderNumberControl = 41;
constexpr int32_t kOrderProductControl = 42;  // a row of kProductShown.table
constexpr int32_t kOrderPlaceControl = 44;
constexpr int32_t kOrderItemControl = 45;      // a row of kItemShown.table
constexpr int32_t kOrderCategoryControl = 46;  // a row of kCategoryShown.table
constexpr int32_t kOrderContactControl = 47;
constexpr int32_t kOrderPhoneControl = 48;
// Order rows, laid out as the contract rows are.
inline constexpr int32_t kOrderItemFields[] = {132, 133, 134, 135};
constexpr int32_t kOrderNoteField = 145;
constexpr int32_t kOrderUserField = 1586;
constexpr int32_t kOrderDeliveryWayField = 1588;
constexpr int32_t kOrderCheckerField = 1589;
constexpr int32_t kOrderPriceField = 1590;
constexpr int32_t kOrderApplicantField = 1591;
constexpr int32_t kOrderPaymentWayField = 1592;
constexpr int32_t kOrderAmountField = 1593;

// Settlement bills: the quantity each row settles (kSettledField) is its quantity, or its
// settlement quantity on a bill whose quantities add up to 0; bills of settlement kind
// kStaleSettlementKind settle nothing once they have stood long without quantities.
constexpr int32_t kSettlementBill = 36;
constexpr int32_t kSettlementKindControl = 96;
constexpr int32_t kStaleSettlementKind = 10000;
constexpr int32_t kSettlementQuantityField = 2148;
constexpr int32_t kSettlementAgreedField = 2158;
constexpr int32_t kSettledField = 250;
}  // namespace rqservices

// The cost components of a bill (FillCBBillGrid): the bill's rows less the quantities used on the
// day, broken down through the bill of materials, plus the day's added rows taken off.
namespace costgrid {
constexpr int32_t kBillRows = 184;
constexpr int32_t kBillItemField = 809;
constexpr int32_t kBillSecondKeyField = 810;
constexpr int32_t kBillThirdKeyField = 811;
constexpr int32_t kBillQuantityField = 813;
constexpr int32_t kUsedRows = 190;
constexpr int32_t kUsedItemField = 823;
constexpr int32_t kUsedQuantityField = 827;
constexpr int32_t kAddedRows = 188;
constexpr int32_t kAddedItemField = 816;
constexpr int32_t kAddedPriceField = 819;
constexpr int32_t kAddedQuantityField = 820;
constexpr int32_t kAddedAmountField = 821;
constexpr int32_t kMaterialsTable = 173;
constexpr int32_t kComponentField = 690;
constexpr int32_t kComponentQuantityField = 694;
constexpr int32_t kComponentPriceField = 695;
constexpr int32_t kItemTable = 9;
constexpr int32_t kItemDivisorField = 800;
inline constexpr int32_t kItemTextFields[] = {20, 21, 22};
}  // namespace costgrid

// The DW bill set's payment links and its other services.
namespace dwservices {
// An open-items statement of one trading partner: three bill types and the payment bill type,
// each with its partner head control and the amount field of its rows (table bill + 1), summed
// with its sign. The payment bill's rows also hold every payment row of the statement.
struct StatementBill {
  int32_t bill;
  int32_t partnerControl;
  int32_t amountField;
  int32_t sign;
};
struct Statement {
  StatementBill bills[3];
  StatementBill payment;
};
constexpr int32_t kFirstStatementTag = 1;
constexpr Statement kFirstStatement{{{54, 145, 247, 1}, {56, 153, 267, -1}, {66, 193, 332, 1}},
                                    {62, 177, 317, -1}};
// The purchase side: the other payables keep their amount in their own field (field 111 is the
// purchase contract's); the returns and payments it names are rows of another layout, kept as
// columns of the delivered contract and order tables.
constexpr Statement kSecondStatement{{{14, 1, 2017, 1}, {18, 9, 87, -1}, {28, 49, 3025, 1}},
                                     {22, 25, 97, -1}};
constexpr Statement kLhStatement{{{17, 5, 49, 1}, {19, 9, 56, -1}, {21, 13, 58, 1}},
                                 {23, 17, 60, -1}};
// A bill of receipts (orderchains::kDwReceiptBill) is saved without its rows that hold neither
// quantity.
inline constexpr int32_t kReceiptQuantityFields[] = {159, 162};

// The four price levels of the products.
constexpr int32_t kProductTable = 9;
inline constexpr int32_t kPriceLevelFields[] = {1245, 27, 28, 29};
// The category node whose products the counts leave out and DWGJID lists.
constexpr int32_t kSpecialCategory = 1560000;
// The head control that DWSaveSJ stores its number in: on deliveries, and on every other bill.
constexpr int32_t kDeliverySettlementControl = 151;
constexpr int32_t kSettlementControl = 159;
constexpr int32_t kDeliverySecondQuantityField = 239;
}  // namespace dwservices

// Item cards: the item table's card number, department (a row of the departments) and state (a
// row of the states), the bills that check an item's card, and the bills a cleared card deletes.
namespace itemcards {
constexpr int32_t kItemTable = 6;
constexpr int32_t kCardNumberField = 225;
constexpr int32_t kStateField = 752;
constexpr int32_t kDepartmentTable = 4;
constexpr int32_t kDepartmentNameField = 19;
constexpr int32_t kStateTable = 2;
constexpr int32_t kStateNameField = 4;
constexpr int32_t kItemInfoTable = 11;
constexpr int32_t kItemInfoItemField = 45;
inline constexpr int32_t kItemInfoFields[] = {50, 51, 52, 53};
// The bill type G_CheckCPBiLL is asked about holds the item in this row field and a department
// in this head control.
constexpr int32_t kCheckedItemField = 45;
constexpr int32_t kCheckedDepartmentControl = 10;
// Issues to a department (head control) and scrappings, with their item row fields.
constexpr int32_t kIssueBill = 16;
constexpr int32_t kIssueDepartmentControl = 26;
constexpr int32_t kIssueItemField = 67;
constexpr int32_t kScrapBill = 119;
constexpr int32_t kScrapItemField = 753;
// A cleared card removes, per pair: the rows of `cleared` that belong to the first bill of
// `holding` naming the item, then every row of `holding` naming it (in a row field, or in a
// head control).
struct ClearedPair {
  int32_t cleared;
  int32_t holding;
  int32_t itemColumn;
  bool headControl;
};
inline constexpr ClearedPair kClearedPairs[] = {
    {12, 13, 57, false},  {14, 15, 57, false}, {16, 17, 67, false},
    {22, 23, 97, false},  {24, 25, 97, false}, {38, 39, 128, false},
    {57, 58, 228, false}, {86, 85, 115, true}, {119, 120, 753, false},
};
}  // namespace itemcards

// The electronic-scale answers of the coded trees (Tree's Aclas methods): the product category
// tree and its products with the name, scale price, scale code and weighed flag of a PLU line; the
// prefix trees of finished goods and materials; the label items of the .txp files; and the
// weighed product whose factor the scale imports multiply by.
namespace scales {
constexpr int32_t kCategoryTree = 8;
constexpr int32_t kProductTable = 9;
constexpr int32_t kNameField = 20;
constexpr int32_t kPriceField = 591;
constexpr int32_t kScaleCodeField = 592;
constexpr int32_t kWeighedField = 593;
constexpr int32_t kFinishedPrefixTree = 10;
constexpr int32_t kFinishedPrefixField = 594;
constexpr int32_t kCardField = 26;  // of the finished-goods prefix rows
constexpr int32_t kMaterialPrefixTree = 11;
constexpr int32_t kMaterialPrefixField = 33;
constexpr int32_t kLabelTree = 6;  // its detail table holds the label items
inline constexpr int32_t kLabelFields[] = {23, 24, 25, 26, 27};
constexpr int32_t kWeighedProduct = 50004;
constexpr int32_t kFactorField = 800;
}  // namespace scales

// The stock and unit lookups of the coded trees (Tree's CPZSL, DW_KHJB and VM_QGD, and the
// project stock procedure): a product's two larger units with their rates, a customer's price
// level, the bill column whose latest value is asked for an item, and the quantity of the
// project's purchase receipts.
namespace treelookups {
constexpr int32_t kProductTable = 9;
constexpr int32_t kFirstUnitField = 766;
constexpr int32_t kFirstUnitRateField = 1228;  // second units in one first unit
constexpr int32_t kSecondUnitField = 1304;
constexpr int32_t kSecondUnitRateField = 1229;  // base units in one second unit
constexpr int32_t kCustomerTable = 11;
constexpr int32_t kPriceLevelField = 2212;
constexpr int32_t kLatestValueTable = 14;
constexpr int32_t kLatestValueItemField = 62;
constexpr int32_t kLatestValueField = 67;  // read in its companion column
constexpr int32_t kPurchaseReceiptQuantityField = billstorage::kPurchaseReceipt.quantity;
}  // namespace treelookups

// The stocktaking terminal (OperatPanDianJi): the item tree whose leaf categories' codes choose
// the items exported, its item rows with the five texts the terminal shows (Name, fk, hd, cd and
// ys of the exchange file), the model text (规格) and the unit (a row of the unit table); and the
// bill types whose bodies take the counted rows, by the number of cells of their row layout.
namespace stocktaking {
constexpr int32_t kItemTree = 6;
constexpr int32_t kItemTable = 7;
inline constexpr int32_t kItemTextFields[] = {23, 24, 25, 26, 27};
constexpr int32_t kItemSpecField = 29;
constexpr int32_t kItemUnitField = 31;
constexpr int32_t kUnitTable = 1;
constexpr int32_t kUnitNameField = 1;
inline constexpr int32_t kLayout23Bills[] = {36, 40};
// The transfer (bill 48) moves products, which the terminal does not count: it takes no counts.
inline constexpr int32_t kLayout24Bills[] = {46};
inline constexpr int32_t kLayout21Bills[] = {32, 34};
}  // namespace stocktaking

// The components of a bill-of-materials item (TreeQuery's FillGridCPZC): the table of component
// rows (l_Fatherid the parent item) with the component item and its quantity, and the item
// table whose three text fields, joined, name a component.
namespace components {
constexpr int32_t kTable = 173;
constexpr int32_t kItemField = 690;
constexpr int32_t kQuantityField = 801;
constexpr int32_t kItemTable = 9;
inline constexpr int32_t kItemTextFields[] = {20, 21, 22};
}  // namespace components

// Month-end costing (MonthSettle). Table ids here are data tables: detail tables are the bill's
// head id + 1.
namespace monthend {
// The production-cost allocation: the weight of a product (its field 229 in the product rows),
// and the component rows whose costs, summed per parent product (l_fatherid), make its unit
// cost.
constexpr int32_t kProductTable = 9;
constexpr int32_t kWeightField = 229;
constexpr int32_t kComponentTable = 13;
constexpr int32_t kComponentCostField = 1152;
// The production rows that receive the unit cost: product, quantity, unit cost, amount, second
// quantity and cost per second quantity; the month's production is that of the first two.
struct ProductionRows {
  int32_t table;
  int32_t product;
  int32_t quantity;
  int32_t unitCost;
  int32_t amount;
  int32_t secondQuantity;
  int32_t secondCost;
  bool produced;
};
constexpr ProductionRows Production(const billstorage::StockBill& bill, int32_t secondCost,
                                    bool produced) {
  return {bill.bill + 1, bill.product,        bill.quantity, bill.price,
          bill.amount,   bill.secondQuantity, secondCost,    produced};
}
// The price per second quantity of the stock bills that keep one.
constexpr int32_t kFinishedSecondCostField = 163;  // a column only: field 163 is bill 26's
constexpr int32_t kProductIssueSecondPriceField = 176;
constexpr int32_t kOtherReceiptSecondPriceField = 186;
constexpr int32_t kSemiFinishedSecondCostField = 199;
constexpr int32_t kTransferSecondCostField = 212;
inline constexpr ProductionRows kProductionRows[] = {
    Production(billstorage::kFinishedReceipt, kFinishedSecondCostField, true),
    Production(billstorage::kSemiFinishedReceipt, kSemiFinishedSecondCostField, true),
    Production(billstorage::kTransfer, kTransferSecondCostField, false),
};
// The ratio of main to second quantity of a product: its receipts' quantities, less (sign -1)
// those of its purchase returns, over every row. The purchase returns are rows of another
// layout, kept as columns of the purchase contract's rows.
struct RatioSource {
  int32_t table;
  int32_t product;
  int32_t mainQuantity;
  int32_t secondQuantity;
  int32_t sign;
};
inline constexpr RatioSource kRatioSources[] = {
    {billstorage::kPurchaseReceipt.bill + 1, billstorage::kPurchaseReceipt.product,
     billstorage::kPurchaseReceipt.quantity, billstorage::kPurchaseReceipt.secondQuantity, 1},
    {19, 79, 82, 85, -1}};
// After costing, in this order: Scale sets target := ratio(product of `from`) × `by`; Divide sets
// target := `from` ÷ `by` where `by` is beyond the thresholds. The rows of table 35 and the
// project settlement's columns 133 to 141 are those of another layout, kept as columns.
enum class Conversion { Scale, Divide };
struct RatioStep {
  Conversion kind;
  int32_t table;
  int32_t target;
  int32_t from;
  int32_t by;
};
namespace ratio {
using billstorage::kOtherReceipt;
using billstorage::kProductIssue;
constexpr int32_t kIssueRows = kProductIssue.bill + 1;
constexpr int32_t kReceiptRows = kOtherReceipt.bill + 1;
}  // namespace ratio
inline constexpr RatioStep kRatioSteps[] = {
    {Conversion::Scale, 35, 126, 123, 129},
    {Conversion::Scale, 37, 136, 133, 139},
    {Conversion::Divide, 35, 127, 131, 126},
    {Conversion::Divide, 37, 137, 141, 136},
    {Conversion::Scale, 257, 2881, 2878, 2884},
    {Conversion::Divide, 257, 2882, 2886, 2881},
    {Conversion::Scale, 39, 146, 143, 149},
    {Conversion::Divide, 39, 147, 151, 146},
    {Conversion::Divide, ratio::kIssueRows, ratio::kProductIssue.price, ratio::kProductIssue.amount,
     ratio::kProductIssue.quantity},
    {Conversion::Divide, ratio::kIssueRows, kProductIssueSecondPriceField,
     ratio::kProductIssue.amount, ratio::kProductIssue.secondQuantity},
    {Conversion::Scale, ratio::kReceiptRows, ratio::kOtherReceipt.quantity,
     ratio::kOtherReceipt.product, ratio::kOtherReceipt.secondQuantity},
    {Conversion::Divide, ratio::kReceiptRows, ratio::kOtherReceipt.price,
     ratio::kOtherReceipt.amount, ratio::kOtherReceipt.quantity},
    {Conversion::Divide, ratio::kReceiptRows, kOtherReceiptSecondPriceField,
     ratio::kOtherReceipt.amount, ratio::kOtherReceipt.secondQuantity},
};

// Repricing (Settle with Version 1): the project settlement bill's rows take the price that
// holds on the bill's date from the price records (for counterparts of the price-record kind), or
// the price of the counterpart's own price list.
constexpr int32_t kPriceRecordRows = 49;
constexpr int32_t kPriceRecordProductField = 313;
constexpr int32_t kPriceRecordPriceField = 318;
constexpr int32_t kPriceRecordFirstDayField = 319;
constexpr int32_t kRepricedBill = billstorage::kProjectSettlement.bill;
constexpr int32_t kRepricedDateControl = 89;
constexpr int32_t kRepricedCounterpartControl = 94;  // a row of kCounterpartTable
constexpr int32_t kRepricedProductField = billstorage::kProjectSettlement.product;
constexpr int32_t kRepricedQuantityField = billstorage::kProjectSettlement.quantity;
constexpr int32_t kRepricedPriceField = billstorage::kProjectSettlement.price;
constexpr int32_t kRepricedAmountField = billstorage::kProjectSettlement.amount;
constexpr int32_t kCounterpartTable = 34;
constexpr int32_t kCounterpartKindField = 327;
constexpr int32_t kPriceRecordKind = 20000;
constexpr int32_t kPriceListBill = orderchains::kDwPlanOrder;
constexpr int32_t kPriceListCounterpartControl = 139;
// The price lists are the plans of a counterpart: their product, and their price field.
constexpr int32_t kPriceListProductField = orderchains::kDwPlanItemField;
constexpr int32_t kPriceListPriceField = 325;
}  // namespace monthend

}  // namespace koval::billset
