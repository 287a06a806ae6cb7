// The delivered bill set. Field ids that statements of the bill set name are kept; fields that no
// statement names take ids from 3001 (table fields) and 901 (head controls) upward, above every
// fixed number, so fields the designers add later never take a fixed one.
#include "server/billset/BillSetProfile.h"

#include <array>

#include "common/FieldRoles.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"

namespace koval::delivered {
namespace {

namespace kind = server::kind;

// Group names: the modules' l_extern texts.
constexpr std::string_view kBasics = "基础资料";
constexpr std::string_view kProducts = "产品资料";
constexpr std::string_view kPurchase = "采购管理";
constexpr std::string_view kSales = "销售管理";
constexpr std::string_view kStock = "库存管理";
constexpr std::string_view kProduction = "生产管理";
constexpr std::string_view kProjects = "项目管理";
constexpr std::string_view kAccounts = "往来管理";
constexpr std::string_view kReports = "查询报表";

// ModuleGroups hands out this array in this order. Each definition below takes its group from one
// of these nine constants, so a tenth group needs its constant here as well, or it will be used by
// a definition and missing from the list.
constexpr std::array<std::string_view, 9> kGroups = {
    kBasics, kProducts, kPurchase, kSales, kStock, kProduction, kProjects, kAccounts, kReports};

// What a lookup shows: a table and one of its fields.
struct Shown {
  // For the rows of a tree this is the tree's id plus one: the products of tree 8 are table 9, the
  // items of tree 6 are table 7. The tree's own id names its categories instead.
  int32_t table;
  int32_t field;
};
constexpr Shown kUnit{1, 1};
constexpr Shown kDepartment{4, 19};
constexpr Shown kAid{5, 12};
// Table 7 is the rows table of tree 6, and the six item constants each show a different field of
// the same row. Their field numbers have to stay those that definition 6 declares in its detail.
constexpr Shown kItem{7, 23};
constexpr Shown kItemWidth{7, 24};
constexpr Shown kItemThickness{7, 25};
constexpr Shown kItemLength{7, 26};
constexpr Shown kItemColour{7, 27};
constexpr Shown kItemSpec{7, 29};
// Names tree 8 itself and not table 9, so a control built on it picks a category, by its name
// field 3002, where kProduct picks a product.
constexpr Shown kProductCategory{8, 3002};
constexpr Shown kProduct{9, 20};
constexpr Shown kProductSpec{9, 21};
constexpr Shown kProductModel{9, 22};
constexpr Shown kProject{34, 223};
constexpr Shown kPartner{70, 3011};
// Field 3013 is declared by definition 72 below, so kWarehouseTable has to keep naming that table.
// The number is taken from the shared constants, not written out again here.
constexpr Shown kWarehouse{billset::billstorage::kWarehouseTable, 3013};

// Sets no type, so the field keeps the default type of FieldSpec; Int and Real name theirs.
FieldSpec Text(int32_t id, std::string_view name) {
  return {.id = id, .name = name};
}
FieldSpec Int(int32_t id, std::string_view name) {
  return {.id = id, .name = name, .type = FieldType::Int};
}
FieldSpec Real(int32_t id, std::string_view name) {
  return {.id = id, .name = name, .type = FieldType::Real};
}
// A lookup is an Int field because it stores the id of the chosen row, while the text shown comes
// from the source table and field. Lookup(88, "产品", kProduct) thus stores a product id and shows
// field 20 of table 9.
FieldSpec Lookup(int32_t id, std::string_view name, Shown shown) {
  return {.id = id,
          .name = name,
          .type = FieldType::Int,
          .sourceTable = shown.table,
          .sourceField = shown.field};
}
// Takes the field by value and returns the changed copy, as do Unchanged, Deriving and Derived, so
// these can be wrapped around Text, Real or Lookup inside an initializer list.
FieldSpec Role(FieldSpec field, int32_t role) {
  field.role = role;
  return field;
}
// Sets the flag and nothing else. In this profile it marks the delivery and payment method lookups
// of bills 18 and 22, four fields in all.
FieldSpec Unchanged(FieldSpec field) {
  field.unchanged = true;
  return field;
}
// A lookup whose choice fills the derived lookups of its row from the same row.
FieldSpec Deriving(FieldSpec field) {
  // The mark works together with Derived: the deriving lookup and its derived ones have to read
  // the same source table, as product, 规格 and 型号 all read table 9, for one chosen row to fill them
  // all.
  field.derive = kDerivingField;
  return field;
}
FieldSpec Derived(FieldSpec field) {
  field.derive = kDerivedField;
  return field;
}

// The item of a contract's or an order's row: a product, with its 规格 and 型号 taken from it,
// and a material from the aid list.
std::vector<FieldSpec> ItemColumns(int32_t product, int32_t spec, int32_t model, int32_t material) {
  // ItemColumns(103, 104, 105, 106) gives a deriving product lookup 103, then 104 and 105 filled
  // from the same product row. The material 106 reads table 5 and is chosen on its own. The four
  // always take body places 1 to 4, which the positions in PricedFormula count on.
  return {Deriving(Lookup(product, "品名", kProduct)), Derived(Lookup(spec, "规格", kProductSpec)),
          Derived(Lookup(model, "型号", kProductModel)), Lookup(material, "材质", kAid)};
}

// Head control ids are counted apart from table field ids, so the same number can occur in both:
// 145 is a head control of bill 54 and also a body field of bill 22.
HeadSpec Edit(int32_t id, std::string_view caption) {
  return {.id = id, .caption = caption};
}
HeadSpec Number(int32_t id, std::string_view caption) {
  return {.id = id, .caption = caption, .control = Control::Number};
}
HeadSpec DateControl(int32_t id, std::string_view caption) {
  return {.id = id, .caption = caption, .control = Control::Date};
}
// A combo box over another table, the head's counterpart of Lookup. The Shown constant supplies
// both source numbers, so the head and body of a bill pick from the same list when they use the
// same constant.
HeadSpec Pick(int32_t id, std::string_view caption, Shown shown) {
  return {.id = id,
          .caption = caption,
          .control = Control::Combo,
          .sourceTable = shown.table,
          .sourceField = shown.field};
}

// A ColumnSpec is only a column name and its SQL type, with no caption and no field id. The three
// helpers cover the usual types; any other, such as the bytea of l_TuBiao, is written out in
// place.
ColumnSpec TextColumn(std::string_view name) {
  return {name, "varchar(200)"};
}
ColumnSpec IntColumn(std::string_view name) {
  return {name, "int"};
}
ColumnSpec RealColumn(std::string_view name) {
  return {name, "double precision"};
}

// The bill tables that FillBillGridVM reads as the rows of its bill types 39, 41 and 43, whose
// heads are detail tables here: they carry the row columns and the product column it names.
const std::vector<ColumnSpec> kVmRows39 = {IntColumn("l_fathertableid"), IntColumn("l_114")};
// The number in the name is the bill type being read, one below the definition that carries the
// columns: kVmRows39 goes to bill 40, kVmRows41 to bill 42 and kVmRows43 to bill 44.
const std::vector<ColumnSpec> kVmRows41 = {IntColumn("l_fathertableid"), IntColumn("l_122")};
const std::vector<ColumnSpec> kVmRows43 = {IntColumn("l_fathertableid"), IntColumn("l_130")};

// Appends to its own copy of the first list, so the fields of the first keep their places and
// those of the second follow. With the four of ItemColumns in front, the first added field is
// number 5.
std::vector<FieldSpec> Joined(std::vector<FieldSpec> first, const std::vector<FieldSpec>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The body of the product, quantity, price and amount bills.
std::vector<FieldSpec> StockBody(FieldSpec product, FieldSpec quantity, FieldSpec price,
                                 FieldSpec amount) {
  // Fixes the order product 1, quantity 2, price 3, amount 4. All four arguments have the same
  // type, so the compiler will not notice two that are swapped.
  return {product, quantity, price, amount};
}

// The body of the scale bills: the scale imports fill the item into grid column 2, the price
// into 5, the quantity into 6, the amount into 7 and the weight into 9, grid column c being
// field c - 1.
std::vector<FieldSpec> ScaleBody(int32_t item, int32_t spec, int32_t unit, int32_t price,
                                 int32_t quantity, int32_t amount, int32_t note, int32_t weight) {
  // The ids are passed in body order, with the price before the quantity, unlike StockBody. A
  // field put in anywhere before the weight would move every later one by a column and send
  // imported cells into the wrong fields; new fields belong at the end.
  return {Lookup(item, "产品", kProduct),
          Text(spec, "规格"),
          Text(unit, "单位"),
          Real(price, "单价"),
          Real(quantity, "数量"),
          Real(amount, "金额"),
          Text(note, "备注"),
          Text(weight, "重量")};
}

// The partner comes first and the warehouse second; only the partner's caption differs from bill
// to bill. Bill 183, which has no warehouse, and bill 200, which starts with a product, build
// their heads themselves.
std::vector<HeadSpec> ScaleHead(int32_t partner, std::string_view caption, int32_t warehouse) {
  return {Pick(partner, caption, kPartner), Pick(warehouse, "仓库", kWarehouse)};
}

// Head and body are taken by value and moved into the definition, so a caller can pass the results
// of ScaleHead and ScaleBody, or lists of its own where a bill departs from the usual layout.
DefinitionSpec ScaleBill(int32_t id, std::string_view name, std::string_view group,
                         std::vector<HeadSpec> head, std::vector<FieldSpec> body) {
  return {.id = id,
          .kind = kind::kBill,
          .name = name,
          .group = group,
          .head = std::move(head),
          .detail = std::move(body)};
}

// A tree with rows, a bill or an order at id n also takes table n + 1 for its rows, so n + 1 must
// not be given to another definition: bill 54 takes 55. A definition that names a source is pushed
// after it: 52 after 54, the bills of material after tree 8, and the queries after the bills whose
// rows they read.
std::vector<DefinitionSpec> MakeDefinitions() {
  std::vector<DefinitionSpec> d;
  // Master data.
  d.push_back({.id = 1,
               .kind = kind::kBasic,
               .name = "计量单位",
               .group = kBasics,
               .fields = {Text(1, "单位名称")}});
  // The compat list holds bare columns that stand beside the declared fields. They have no
  // FieldSpec here, so l_33 has neither caption nor field id in this profile.
  d.push_back({.id = 4,
               .kind = kind::kBasic,
               .name = "部门",
               .group = kBasics,
               .fields = {Text(19, "部门名称")},
               .compat = {TextColumn("l_33")}});
  // One list serves several purposes: kAid makes it the source of the materials, delivery methods
  // and payment methods of bills 18 and 22 and of the expense items of bill 30.
  d.push_back({.id = 5,
               .kind = kind::kBasic,
               .name = "辅助资料",
               .group = kBasics,
               .fields = {Text(12, "名称")},
               .compat = {TextColumn("l_9")}});
  // Customers and suppliers: a coded tree, since the scale imports take the partner's group
  // from its id divided by 10000.
  d.push_back({.id = 70,
               .kind = kind::kSimpleTree,
               .name = "往来单位",
               .group = kBasics,
               .fields = {Text(3011, "单位名称"), Text(3012, "助记符")}});
  // Every lookup built on kWarehouse shows field 3013 of this list, in bill heads as well as in
  // bodies, so renumbering the field means changing that constant with it.
  d.push_back({.id = 72,
               .kind = kind::kBasic,
               .name = "仓库",
               .group = kBasics,
               .fields = {Text(3013, "仓库名称")}});
  // The fields describe a category and the detail describes a product, and some captions occur in
  // both: 规格 is 3005 on the category and 21 on the product. The lookups of bills read the
  // product's. The two units 766 and 1304 each have their own conversion rate, 1228 and 1229, and
  // factor 800 is the one kTreeRows fills.
  d.push_back({.id = 8,
               .kind = kind::kTree,
               .name = "产品资料",
               .group = kProducts,
               .fields = {Text(3002, "类别名称"), Text(3003, "助记符"), Text(3004, "类别说明"),
                          Text(3005, "规格"), Text(3006, "型号"), Text(3007, "材质"),
                          Text(3008, "颜色"), Text(3009, "产地"), Text(3010, "备注"),
                          Text(731, "上传标志"), Text(732, "上传人"), Text(733, "上传日期")},
               .detail = {Text(20, "品名"), Text(21, "规格"), Text(22, "型号"), Real(591, "秤价格"),
                          Text(592, "秤编码"), Int(593, "称重标志"), Lookup(766, "主单位", kUnit),
                          Real(1228, "主单位换算率"), Lookup(1304, "辅单位", kUnit),
                          Real(1229, "辅单位换算率"), Real(800, "系数"), Real(1245, "价格"),
                          Lookup(729, "部门", kDepartment)},
               .compat = {TextColumn("l_23"),
                          {"l_TuBiao", "bytea"},
                          IntColumn("l_firstid"),
                          TextColumn("l_59")},
               .detailCompat = {TextColumn("l_19"), TextColumn("l_23"), IntColumn("l_25"),
                                IntColumn("l_26"), RealColumn("l_27"), RealColumn("l_28"),
                                RealColumn("l_29"), RealColumn("l_229"), TextColumn("l_67")}});
  // Fields 23 to 27 and 29 are what the item constants show, so the bodies of bills 32, 36, 40 and
  // 46 depend on them. Width, thickness and length are text here, and those bills show them as
  // lookups, not as numbers.
  d.push_back({.id = 6,
               .kind = kind::kTree,
               .name = "商品资料",
               .group = kProducts,
               .fields = {Text(3001, "类别名称")},
               .detail = {Text(23, "品名"), Text(24, "幅宽"), Text(25, "厚度"), Text(26, "长度"),
                          Text(27, "颜色"), Text(29, "规格"), Lookup(31, "单位", kUnit)},
               .compat = {TextColumn("l_37"), TextColumn("l_38"), TextColumn("l_39"),
                          TextColumn("l_46"), TextColumn("l_225"), IntColumn("l_729"),
                          IntColumn("l_752"), IntColumn("l_firstid")},
               .detailCompat = {TextColumn("l_51"), IntColumn("l_type"), IntColumn("l_729")}});
  d.push_back({.id = 10,
               .kind = kind::kSimpleTree,
               .name = "成品编码前缀",
               .group = kProducts,
               .fields = {Text(594, "前缀")},
               .compat = {TextColumn("l_26")}});
  // Id 11 is free for a definition of its own because 10 is a simple tree with no detail and needs
  // no rows table at 11.
  d.push_back(
      {.id = 11,
       .kind = kind::kSimpleTree,
       .name = "原料编码前缀",
       .group = kProducts,
       .fields = {Text(33, "前缀")},
       .compat = {TextColumn("l_77"), IntColumn("l_45"), RealColumn("l_50"), RealColumn("l_51"),
                  RealColumn("l_52"), RealColumn("l_53"), IntColumn("l_2212")}});

  // Purchase.
  d.push_back({.id = 14,
               .kind = kind::kBill,
               .name = "采购入库单",
               .group = kPurchase,
               .head = {Pick(1, "供应商", kPartner), Pick(2, "仓库", kWarehouse),
                        Pick(13, "项目", kProject)},
               .detail = {Lookup(88, "产品", kProduct), Real(72, "数量"), Real(75, "辅数量"),
                          Real(3017, "单价"), Real(2017, "金额")},
               .compat = {IntColumn("l_62"), TextColumn("al_67")},
               .detailCompat = {IntColumn("l_69"), IntColumn("l_57")}});
  // The body is ItemColumns followed by nine more fields, which places the price 108 sixth, the
  // amount 111 ninth and the quantity 114 twelfth. PricedFormula looks these places up, so fields
  // can be moved without editing the formula, but the three ids have to stay in the body.
  d.push_back({.id = 18,
               .kind = kind::kBill,
               .name = "采购合同",
               .group = kPurchase,
               .head = {Pick(27, "产品类别", kProductCategory), Edit(29, "合同号"),
                        Edit(31, "签订地点"), Pick(32, "商品", kItem)},
               .detail = Joined(
                   ItemColumns(103, 104, 105, 106),
                   {Lookup(107, "使用部门", kDepartment), Real(108, "单价"),
                    Unchanged(Lookup(109, "交货方式", kAid)), Lookup(110, "验收部门", kDepartment),
                    Real(111, "金额"), Unchanged(Lookup(112, "付款方式", kAid)),
                    Lookup(113, "申请部门", kDepartment), Real(114, "数量"), Text(117, "备注")}),
               .compat = {IntColumn("ll_9"), IntColumn("ll_10"), RealColumn("l_49")},
               .detailCompat = {IntColumn("l_79"), RealColumn("l_82"), RealColumn("l_85"),
                                RealColumn("l_87"), IntColumn("ll_9"), IntColumn("l_BillDateID"),
                                IntColumn("l_FKtag"), IntColumn("l_Aid")}});
  // Its rows table lists l_BillDateID and l_FKtag under detailCompat because kHeadColumns brings
  // those two to bill heads only. Bills 16, 18 and 22 do the same.
  d.push_back({.id = 20,
               .kind = kind::kBill,
               .name = "采购到货单",
               .group = kPurchase,
               .head = {Pick(903, "仓库", kWarehouse)},
               .detail = StockBody(Lookup(118, "产品", kProduct), Real(129, "数量"),
                                   Real(3021, "单价"), Real(3022, "金额")),
               .compat = {IntColumn("l_56")},
               .detailCompat = {IntColumn("ll_13"), IntColumn("l_BillDateID"), IntColumn("l_FKtag"),
                                IntColumn("l_Aid")}});

  // Sales.
  d.push_back(
      {.id = 22,
       .kind = kind::kBill,
       .name = "订货单",
       .group = kSales,
       .head = {Edit(41, "订单编号"), Pick(42, "产品", kProduct), Edit(44, "交货地点"),
                Pick(45, "商品", kItem), Pick(46, "产品类别", kProductCategory), Edit(47, "联系人"),
                Edit(48, "联系电话")},
       .detail =
           Joined(ItemColumns(132, 133, 134, 135),
                  {Real(141, "数量"), Text(145, "备注"), Lookup(1586, "使用部门", kDepartment),
                   Unchanged(Lookup(1588, "交货方式", kAid)), Lookup(1589, "验收部门", kDepartment),
                   Real(1590, "单价"), Lookup(1591, "申请部门", kDepartment),
                   Unchanged(Lookup(1592, "付款方式", kAid)), Real(1593, "金额")}),
       .compat = {IntColumn("ll_25"), IntColumn("l_58")},
       .detailCompat = {RealColumn("l_97"), IntColumn("ll_17"), IntColumn("l_BillDateID"),
                        IntColumn("l_FKtag"), IntColumn("l_Aid")}});
  // The warehouse is picked once in the head, so it holds for the whole bill. Deliveries, returns
  // and the other issues carry it in each row.
  d.push_back({.id = 26,
               .kind = kind::kBill,
               .name = "销售出库单",
               .group = kSales,
               .head = {Pick(904, "仓库", kWarehouse)},
               .detail = StockBody(Lookup(163, "产品", kProduct), Real(174, "数量"),
                                   Real(3023, "单价"), Real(3024, "金额"))});
  // The warehouse is a body field, so the rows of one delivery can leave different warehouses.
  // Order 52 names this bill as its source and fields 230 and 236 as its item and quantity;
  // changing either id here means changing it there too.
  d.push_back(
      {.id = 54,
       .kind = kind::kBill,
       .name = "销售发货单",
       .group = kSales,
       .head = {Pick(145, "购货单位", kPartner), Number(151, "结算单号")},
       .detail = {Lookup(230, "产品", kProduct), Real(236, "数量"), Real(239, "辅数量"),
                  Real(3079, "单价"), Real(247, "金额"), Lookup(1074, "仓库", kWarehouse)}});
  // After its bill type, whose head and body it copies: its rows are entered, stored and matched
  // by the delivery's product and quantity fields, as an order defined on the delivery is.
  // Fields 215 and 221 are those the bill set's own order statements name.
  d.push_back({.id = 52,
               .kind = kind::kOrder,
               .name = "销售订单",
               .group = kSales,
               .detail = {Lookup(215, "产品", kProduct), Real(221, "数量")},
               .source = 54,
               .itemField = 230,
               .quantityField = 236});
  // Follows the layout of delivery 54 place by place: product, quantity, second quantity, price,
  // amount, warehouse. The field ids are its own.
  d.push_back({.id = 56,
               .kind = kind::kBill,
               .name = "销售退货单",
               .group = kSales,
               .head = {Pick(153, "退货单位", kPartner)},
               .detail = {Lookup(250, "产品", kProduct), Real(256, "数量"), Real(259, "辅数量"),
                          Real(3080, "单价"), Real(267, "金额"), Lookup(1075, "仓库", kWarehouse)},
               .compat = {IntColumn("ll_159")}});

  // Stock.
  d.push_back({.id = 16,
               .kind = kind::kBill,
               .name = "部门领用单",
               .group = kStock,
               .head = {Pick(26, "部门", kDepartment), Pick(902, "仓库", kWarehouse)},
               .detail = StockBody(Lookup(67, "产品", kProduct), Real(3018, "数量"),
                                   Real(3019, "单价"), Real(3020, "金额")),
               .detailCompat = {IntColumn("ll_5"), IntColumn("l_BillDateID"), IntColumn("l_FKtag"),
                                IntColumn("l_Aid")}});
  // The item cards' transfer of an item between departments: the cards' services and the paste
  // of rows read its tables, but it moves no stock, and the shop moves goods with 调拨单. It is
  // kept out of the module lists.
  d.push_back({.id = 24,
               .kind = kind::kBill,
               .name = "部门调拨单",
               .group = kStock,
               .detail = {Lookup(97, "产品", kProduct)},
               .compat = {IntColumn("l_60"), IntColumn("ll_10"), IntColumn("l_DWFHTableID"),
                          IntColumn("l_DWFHBillID")},
               .detailCompat = {IntColumn("l_45")},
               .hidden = true});
  // Quantity and price come twice, the second pair being 175 and 176, with a single amount after
  // them. Bill 44 has the same layout, so the two are best changed together.
  d.push_back(
      {.id = 42,
       .kind = kind::kBill,
       .name = "产品出库单",
       .group = kStock,
       .head = {Pick(107, "仓库", kWarehouse)},
       .detail = {Lookup(166, "产品", kProduct), Real(172, "数量"), Real(173, "单价"),
                  Real(175, "辅数量"), Real(176, "辅单价"), Real(177, "金额"), Text(3169, "备注")},
       .compat = kVmRows41});
  d.push_back(
      {.id = 44,
       .kind = kind::kBill,
       .name = "其他入库单",
       .group = kStock,
       .head = {Pick(114, "仓库", kWarehouse)},
       .detail = {Lookup(179, "产品", kProduct), Real(182, "数量"), Real(183, "单价"),
                  Real(185, "辅数量"), Real(186, "辅单价"), Real(187, "金额"), Text(3170, "备注")},
       .compat = kVmRows43});
  // A transfer: its receiving and issuing warehouses are head controls of roles 5 and 6, and
  // costing takes its products out of the one at that warehouse's cost and into the other.
  // 规格 and 型号 keep the ids of the two fields they replace, which no other table declares.
  d.push_back({.id = 48,
               .kind = kind::kBill,
               .name = "调拨单",
               .group = kStock,
               .head = {Pick(129, "调入仓库", kWarehouse), Pick(130, "调出仓库", kWarehouse)},
               .detail = {Deriving(Lookup(202, "产品", kProduct)),
                          Derived(Lookup(3068, "规格", kProductSpec)),
                          Derived(Lookup(3069, "型号", kProductModel)), Real(208, "数量"),
                          Real(211, "辅数量"), Real(209, "单价"), Real(212, "辅单价"),
                          Real(213, "金额"), Text(3073, "备注")},
               .detailCompat = {IntColumn("l_313"), RealColumn("l_318"), RealColumn("l_319")}});
  // Has no head controls of its own; the warehouse is chosen per row. Bill 60 is laid out in the
  // same way.
  d.push_back({.id = 58,
               .kind = kind::kBill,
               .name = "其他出库单",
               .group = kStock,
               .detail = {Lookup(270, "产品", kProduct), Real(276, "数量"), Real(279, "辅数量"),
                          Real(3081, "单价"), Real(3082, "金额"), Lookup(1076, "仓库", kWarehouse)},
               .compat = {IntColumn("l_228")}});
  d.push_back(
      {.id = 60,
       .kind = kind::kBill,
       .name = "盘盈入库单",
       .group = kStock,
       .detail = {Lookup(291, "产品", kProduct), Real(297, "数量"), Real(300, "辅数量"),
                  Real(3083, "单价"), Real(3084, "金额"), Lookup(1077, "仓库", kWarehouse)}});
  // Stocktaking body: the terminal import places its cells by position.
  d.push_back(
      {.id = 32,
       .kind = kind::kBill,
       .name = "盘点单",
       .group = kStock,
       .head = {Pick(906, "仓库", kWarehouse)},
       .detail = {Lookup(3030, "品名", kItem), Lookup(3031, "幅宽", kItemWidth),
                  Lookup(3032, "厚度", kItemThickness), Lookup(3033, "长度", kItemLength),
                  Lookup(3034, "颜色", kItemColour), Real(3035, "数量"),
                  Lookup(3036, "仓库", kWarehouse), Real(3037, "重量"), Real(3038, "单价"),
                  Real(3039, "金额"), Lookup(3040, "规格", kItemSpec), Text(3041, "备注")}});
  // Declares a single field, the item. The other values of its rows are bare columns in
  // detailCompat, without captions here.
  d.push_back({.id = 38,
               .kind = kind::kBill,
               .name = "物品领用单",
               .group = kStock,
               .detail = {Lookup(128, "物品", kProduct)},
               .detailCompat = {IntColumn("l_143"), RealColumn("l_146"), RealColumn("l_147"),
                                RealColumn("l_149"), RealColumn("l_151")}});

  // Production.
  d.push_back({.id = 40,
               .kind = kind::kBill,
               .name = "产成品入库单",
               .group = kProduction,
               .head = {Pick(99, "仓库", kWarehouse)},
               .detail = {Lookup(153, "产品", kItem), Lookup(3051, "幅宽", kItemWidth),
                          Lookup(3052, "厚度", kItemThickness), Lookup(3053, "长度", kItemLength),
                          Lookup(3054, "颜色", kItemColour), Real(159, "数量"),
                          Lookup(3055, "仓库", kWarehouse), Real(162, "重量"),
                          Real(160, "单位成本"), Real(164, "金额"), Lookup(3057, "规格", kItemSpec),
                          Lookup(3058, "单位", kUnit), Text(3059, "备注")},
               .compat = kVmRows39,
               .detailCompat = {RealColumn("l_163")}});
  // Matches bill 40 for the first nine fields, then has a second price 199 before the amount, so
  // the amount stands eleventh here and tenth in bill 40. The note 3065 comes after 3067: the
  // order in the list sets the place, not the size of the id.
  d.push_back(
      {.id = 46,
       .kind = kind::kBill,
       .name = "半成品入库单",
       .group = kProduction,
       .head = {Pick(122, "仓库", kWarehouse)},
       .detail = {Lookup(189, "产品", kItem), Lookup(3060, "幅宽", kItemWidth),
                  Lookup(3061, "厚度", kItemThickness), Lookup(3062, "长度", kItemLength),
                  Lookup(3063, "颜色", kItemColour), Real(195, "数量"),
                  Lookup(3064, "仓库", kWarehouse), Real(198, "重量"), Real(196, "单位成本"),
                  Real(199, "辅单价"), Real(200, "金额"), Lookup(3066, "规格", kItemSpec),
                  Lookup(3067, "单位", kUnit), Text(3065, "备注")}});
  // Its project is what the plan check and the price lists of repricing read a plan by.
  d.push_back({.id = 50,
               .kind = kind::kBill,
               .name = "生产计划单",
               .group = kProduction,
               .head = {Pick(139, "项目", kProject)},
               .detail = {Lookup(3076, "产品", kProduct), Real(3077, "数量"), Real(325, "单价"),
                          Text(3078, "备注")},
               // The plan orders are listed with the head fields of the deliveries.
               .compat = {IntColumn("ll_145"), IntColumn("ll_151")},
               .detailCompat = {IntColumn("l_215"), RealColumn("l_221"), IntColumn("l_321")}});
  // The amount 2886 is computed from quantity 2881 and price 2882; the second quantity 2884 lies
  // between them and the amount but takes no part in the formula.
  d.push_back({.id = 256,
               .kind = kind::kBill,
               .name = "产品成本调整单",
               .group = kProduction,
               .detail = {Lookup(2878, "产品", kProduct), Real(2881, "数量"), Real(2882, "单价"),
                          Real(2884, "辅数量"), Real(2886, "金额"), Text(3171, "备注")}});
  // Source 8 is the product tree whose products own the lines, and the component 690 is itself
  // looked up in table 9, so a component can have lines of its own. Field 801 is given no role,
  // which keeps it apart from the three columns marked as product, quantity and price.
  d.push_back({.id = 173,
               .kind = kind::kBillOfMaterials,
               .name = "物料组成",
               .group = kProduction,
               .fields = {Role(Lookup(690, "子件", kProduct), fieldrole::kProduct),
                          Role(Real(694, "用量"), fieldrole::kQuantity),
                          Role(Real(695, "单价"), fieldrole::kPrice), Real(801, "数量")},
               .source = 8});
  // A second bill of material over the same tree 8. Each has its own table, so one product can
  // have lines in both, and a change in one leaves the other alone.
  d.push_back({.id = 248,
               .kind = kind::kBillOfMaterials,
               .name = "部件组成",
               .group = kProduction,
               .fields = {Role(Lookup(2707, "子件", kProduct), fieldrole::kProduct),
                          Role(Real(2711, "用量"), fieldrole::kQuantity),
                          Role(Real(2714, "单价"), fieldrole::kPrice)},
               .source = 8});

  // Projects.
  d.push_back({.id = 2,
               .kind = kind::kSimpleTree,
               .name = "工程",
               .group = kProjects,
               .fields = {Text(4, "名称"), Text(9, "工程编号"), Text(10, "工程简称"),
                          Text(11, "工程地址")}});
  // The project's category, field 237 of definition 34, is a plain Int, so no Shown constant
  // points to this table.
  d.push_back({.id = 100,
               .kind = kind::kBasic,
               .name = "项目类别",
               .group = kProjects,
               .fields = {Text(615, "名称")}});
  // Lookups of a simple tree carry no source in their definition rows; the statements that
  // read them name their tables.
  d.push_back({.id = 34,
               .kind = kind::kSimpleTree,
               .name = "项目",
               .group = kProjects,
               .fields = {Text(223, "项目名称"), Text(224, "项目简称"), Text(226, "项目信息"),
                          Int(228, "工程号"),    Text(229, "项目地址"), Text(231, "设计单位"),
                          Text(232, "监理单位"), Text(233, "施工单位"), Text(234, "开工日期"),
                          Text(235, "竣工日期"), Int(237, "项目类别"),  Text(238, "联系人"),
                          Text(240, "合同编号"), Text(241, "合同金额"), Text(242, "结算方式"),
                          Text(243, "开户银行"), Text(244, "银行账号"), Int(327, "单位类别"),
                          Text(1176, "备注"),    Text(1478, "附加说明")},
               .compat = {TextColumn("l_230"), TextColumn("l_236"), TextColumn("l_239"),
                          IntColumn("l_billid"), IntColumn("ll_75")}});
  // The warehouse sits in the head beside the project, so one bill draws for one project from one
  // warehouse; the rows name only products and their values.
  d.push_back({.id = 12,
               .kind = kind::kBill,
               .name = "项目领料单",
               .group = kProjects,
               .head = {Pick(4, "项目", kProject), Pick(901, "仓库", kWarehouse)},
               .detail = StockBody(Lookup(80, "产品", kProduct), Real(3014, "数量"),
                                   Real(3015, "单价"), Real(3016, "金额")),
               .detailCompat = {IntColumn("l_57"), IntColumn("l_fatherid"), RealColumn("l_1152")}});
  // The other party, control 94, is picked from the project tree and not from the partners,
  // despite its caption. The first ten body fields follow the order of the stocktaking bill 32,
  // from the item to the amount, and the settled quantity 2158 is added last so that none of them
  // moves.
  d.push_back(
      {.id = 36,
       .kind = kind::kBill,
       .name = "项目结算单",
       .group = kProjects,
       .head = {DateControl(89, "日期"), Pick(94, "对方单位", kProject), Number(96, "结算类型")},
       .detail = {Lookup(246, "产品", kItem), Lookup(3042, "幅宽", kItemWidth),
                  Lookup(3043, "厚度", kItemThickness), Lookup(3044, "长度", kItemLength),
                  Lookup(3045, "颜色", kItemColour), Real(2148, "数量"),
                  Lookup(3046, "仓库", kWarehouse), Real(3047, "重量"), Real(257, "单价"),
                  Real(258, "金额"), Lookup(3048, "规格", kItemSpec), Lookup(3049, "单位", kUnit),
                  Text(3050, "备注"), Real(2158, "结算数量")},
       .compat = {IntColumn("ll_83")},
       .detailCompat = {IntColumn("l_133"), RealColumn("l_136"), RealColumn("l_137"),
                        RealColumn("l_139"), RealColumn("l_141"), RealColumn("l_250")}});

  // Accounts.
  d.push_back({.id = 28,
               .kind = kind::kBill,
               .name = "其他应付单",
               .group = kAccounts,
               .head = {Pick(49, "供应商", kPartner)},
               .detail = {Real(3025, "金额"), Text(3026, "摘要")},
               .detailCompat = {RealColumn("l_111")}});
  // The cashier hand-off reads the amount from grid column 3, the second field.
  d.push_back({.id = 30,
               .kind = kind::kBill,
               .name = "费用单",
               .group = kAccounts,
               .head = {Pick(905, "往来单位", kPartner)},
               .detail = {Lookup(3027, "费用项目", kAid), Real(3028, "金额"), Text(3029, "摘要")}});
  // The receipt has an amount and a note but no product, quantity or warehouse. Bills 64 and 66
  // have the same two-field body, the amount first.
  d.push_back({.id = 62,
               .kind = kind::kBill,
               .name = "收款单",
               .group = kAccounts,
               .head = {Pick(177, "客户", kPartner)},
               .detail = {Real(317, "金额"), Text(3085, "摘要")}});
  d.push_back({.id = 64,
               .kind = kind::kBill,
               .name = "付款单",
               .group = kAccounts,
               .head = {Pick(907, "供应商", kPartner)},
               .detail = {Real(3086, "金额"), Text(3087, "摘要")}});
  d.push_back({.id = 66,
               .kind = kind::kBill,
               .name = "其他应收单",
               .group = kAccounts,
               .head = {Pick(193, "客户", kPartner)},
               .detail = {Real(332, "金额"), Text(3088, "摘要")}});

  // Reports.
  d.push_back({.id = 88,
               .kind = kind::kBillQuery,
               .name = "销售明细查询",
               .group = kReports,
               .source = 55});
  // Source 57 is the rows table of return bill 56, that is 56 + 1, just as query 88 reads 55, the
  // rows of delivery 54. The queries declare no fields here.
  d.push_back({.id = 89,
               .kind = kind::kBillQuery,
               .name = "退货明细查询",
               .group = kReports,
               .source = 57});

  // Item cards.
  d.push_back({.id = 85,
               .kind = kind::kBill,
               .name = "物品登记单",
               .group = kStock,
               .head = {Pick(115, "物品", kProduct)},
               .detail = {Real(3089, "数量"), Text(3090, "备注")}});
  // The item is a body field, so one bill can scrap several items; registration bill 85 picks its
  // single item in the head.
  d.push_back({.id = 119,
               .kind = kind::kBill,
               .name = "物品报废单",
               .group = kStock,
               .detail = {Lookup(753, "物品", kProduct), Real(3091, "数量")}});

  // Scale bills.
  d.push_back(ScaleBill(68, "原料领用单", kStock, ScaleHead(908, "领用单位", 909),
                        ScaleBody(3092, 3093, 3094, 3095, 3096, 3097, 3098, 3099)));
  // Traced through ScaleBody: price 3103 is field 4 and so grid column 5, quantity 3104 column 6,
  // amount 3105 column 7 and weight 3107 column 9.
  d.push_back(ScaleBill(127, "称重销售单", kSales, ScaleHead(910, "购货单位", 911),
                        ScaleBody(3100, 3101, 3102, 3103, 3104, 3105, 3106, 3107)));
  d.push_back(ScaleBill(131, "配货单", kSales, ScaleHead(912, "购货单位", 913),
                        ScaleBody(3108, 3109, 3110, 3111, 3112, 3113, 3114, 3115)));
  // The receipt import fills received amount, difference and amount into grid columns 7 to 9.
  d.push_back(ScaleBill(
      137, "产品回款单", kSales, ScaleHead(914, "购货单位", 915),
      {Lookup(3116, "产品", kProduct), Text(3117, "规格"), Text(3118, "单位"), Real(3119, "单价"),
       Real(3120, "数量"), Real(3121, "实收金额"), Real(3122, "差额"), Real(3123, "金额")}));
  d.push_back(ScaleBill(148, "报损返货单", kStock, ScaleHead(916, "单位", 917),
                        ScaleBody(3124, 3125, 3126, 3127, 3128, 3129, 3130, 3131)));
  // Colour and size stand where the other scale bodies have 规格 and 单位. The eight places are kept,
  // so price 812 is still grid column 5, quantity 813 column 6, amount 3132 column 7 and weight
  // 3134 column 9.
  d.push_back(ScaleBill(
      183, "成本构成单", kProduction, {Pick(918, "单位", kPartner)},
      {Lookup(809, "产品", kProduct), Text(810, "颜色"), Text(811, "尺码"), Real(812, "单价"),
       Real(813, "数量"), Real(3132, "金额"), Text(3133, "备注"), Text(3134, "重量")}));
  // Mixes fixed ids with ids from 3001 upward: 816, 819, 820 and 821 are the product, price,
  // quantity and amount, while the remaining four fields have new numbers. The argument's place
  // decides its meaning, so the ids need not run in order.
  d.push_back(ScaleBill(187, "原料出库单", kStock, ScaleHead(919, "领用单位", 920),
                        ScaleBody(816, 3135, 3136, 819, 820, 821, 3137, 3138)));
  // Here only the product 823 and the quantity 827 have low numbers; the price 3141 and the amount
  // 3142 are from the upper range, unlike those of bill 187.
  d.push_back(ScaleBill(189, "原料消耗单", kStock, ScaleHead(921, "领用单位", 922),
                        ScaleBody(823, 3139, 3140, 3141, 827, 3142, 3143, 3144)));
  // Its first head control is the product the import asks for.
  d.push_back(ScaleBill(200, "产品称重单", kSales,
                        {Pick(923, "产品", kProduct), Pick(924, "仓库", kWarehouse)},
                        ScaleBody(3145, 3146, 3147, 3148, 3149, 3150, 3151, 3152)));
  d.push_back(ScaleBill(252, "辅料领用单", kStock, ScaleHead(925, "领用单位", 926),
                        ScaleBody(3153, 3154, 3155, 3156, 3157, 3158, 3159, 3160)));
  d.push_back(ScaleBill(254, "包装物领用单", kStock, ScaleHead(927, "领用单位", 928),
                        ScaleBody(3161, 3162, 3163, 3164, 3165, 3166, 3167, 3168)));
  return d;
}

// The columns shared by bill heads, whatever fields a bill declares. Some names, such as l_DDTag1
// and l_pzInformation, also stand in kDetailColumns, because the head and rows are separate
// tables; a column needed in both has to be listed in both.
constexpr ColumnSpec kHeadColumns[] = {
    // Named by the bill set's order and payment statements.
    {"l_stopDD", "int"},
    {"l_FKtag", "int"},
    {"l_DDTag1", "int"},
    // Added to every bill head by the schema upgrade.
    {"l_UNAid", "int"},
    {"l_BillDateID", "int"},
    {"l_DDMoreBill", "varchar(300)"},
    {"l_savedate", "timestamp"},
    {"l_pzInformation", "varchar(100)"},
    {"l_DDDate", "timestamp"},
};

// l_DWFHTableID and l_DWFHBillID are brought to rows only, which is why bill 24, which has them in
// its head as well, lists them in its own compat. A column added here has to be added by hand to
// ta_35 below if its readers need it, since no definition owns that table.
constexpr ColumnSpec kDetailColumns[] = {
    {"l_DDTag1", "int"},
    {"l_DWFHTableID", "int"},
    {"l_DWFHBillID", "int"},
    // The cost that month-end costing writes into outbound rows.
    {"l_cb", "double precision"},
    {"l_pzInformation", "varchar(100)"},
};

// Each entry is a table name and its column list as SQL text. Adjacent literals are joined without
// a separator, so every piece but the last ends with a comma and every continued piece starts with
// a space; a lost comma would run two columns into one. Tables without the identity clause get
// their ids from whoever inserts the row.
constexpr FixedTableSpec kFixedTables[] = {
    {"ta_tablename",
     "l_id int, l_name varchar, l_type int, l_tablename varchar(50), l_extern varchar,"
     " l_tableDetail int, l_sourcetableid int, IsDoubleGridHeade int, IsDoublePrint varchar,"
     " IsDoublePrintData varchar, l_picture int, l_orderby int,"
     " l_number int generated by default as identity, l_IsShow int, l_Filter varchar(10),"
     " l_warn int, l_showDetail int, l_TreeID int, l_id1 int, l_id2 int, l_IsCheckDDTag int,"
     " l_FliedProperty int, l_cbpeoperty int, l_ShowTB int, l_IsDDSelectDetail int,"
     " l_showbom int, l_DirectoryName varchar(50)"},
    {"ta_tablestruct",
     "l_id int, l_tablename varchar(50), l_tabletype int, L_tableCols int, L_tablenameID int,"
     " L_FliedName varchar, L_FliedDataType varchar(20), L_FliedDataName varchar(50),"
     " l_width int, l_align int, l_tableSouceID int, l_FliedID int, l_isTreeShow int,"
     " l_istotal int, l_isbit int, l_Formula varchar, l_isDerive int, L_Tree int, l_isnull int,"
     " l_isVar int, l_isdiscount int, l_isalter int, DoubleGridHeadeName varchar,"
     " l_number int generated by default as identity, l_bit int, l_TBtype int,"
     " l_FliedProperty int"},
    // The ledger creator copies head rows by position: the first thirteen columns in this order.
    {"ta_billstruct",
     "l_id int, l_Station int, l_State int, l_Name varchar, l_property varchar(20),"
     " l_tableSouceID int, l_FliedID int, l_tablename varchar(50), L_FliedDataName varchar(50),"
     " L_tablenameID int, l_IsNull int, l_FliedProperty int, L_FliedDataType varchar(20),"
     " l_number int generated by default as identity"},
    {"TA_CustomizeModel", "l_BillName varchar, l_tableID int, l_BillContent bytea"},
    {"ta_ID", "l_id int, l_tablenameid int, l_type int, l_name varchar(200), l_code varchar(50)"},
    {"TA_Version",
     "edition int, schema_edition int, procedures_digest varchar(16), delivered_edition int"},
    {"TA_Log",
     "l_ID int generated by default as identity, l_EmployeeID int, l_Operate varchar,"
     " l_Date timestamp, l_ComputerName varchar(50), l_Flag int"},
    {"TA_EnterEmployee",
     "l_ID int generated by default as identity, l_Number int, l_Name varchar(50),"
     " l_Brief varchar(200), l_Password varchar(200), l_Purview varchar(6000),"
     " l_EmployeeWorn varchar(300)"},
    {"TA_Employee",
     "l_EmployeeID int, l_Number int, l_Name varchar(50), l_Property int,"
     " l_Purview varchar(3000), l_Password varchar(200), l_State int, l_StartDate timestamp,"
     " l_EndDate timestamp, l_GroupID int"},
    {"TA_PurviewGroup", "l_GroupID int, l_ManageID int"},
    {"Ta_SaveBillMoBan",
     "l_ID int generated by default as identity, l_tableID int, l_Number int, l_Name varchar,"
     " l_col int, l_gridText varchar, l_headText varchar"},
    {"TA_CustomizeBill",
     "l_id int generated by default as identity, l_date varchar(20), l_tableid int,"
     " l_number int, l_EmployeeID int, l_tablecontent bytea"},
    // l_DoubleConditionID: the tree detail's field the designer chose as the double condition,
    // kept so that a layout opened again for change still names it.
    {"ta_treequery",
     "l_id int, l_Name varchar, l_externName varchar, l_treeName varchar, l_grid varchar,"
     " l_grid1 varchar, l_DoubleConditionID int default 0"},
    {"ta_cb",
     "l_id int, l_tablenameid int, l_billid int, l_date timestamp, l_CK int,"
     " l_count double precision, l_Money double precision, l_state int, l_CPID int,"
     " l_dj double precision, l_year int, l_month int"},
    {"ta_MonthSettle",
     "l_Year int, l_Month int, l_tag int, l_money double precision, l_SettleDate timestamp"},
    // The calendar months month-end costing has costed and nothing has cleared since: what the
    // costs a query shows rest on.
    {"TA_CostedMonth", "l_Year int, l_Month int, l_CostDate timestamp"},
    // The cost vouchers handed to the older finance program, by the month they were made in:
    // its ledger keeps no mark of the set or the month's costs they came from.
    {"TA_CostVoucher",
     "l_Year int, l_Month int, l_Kind int, l_FinanceSet varchar, l_Brief varchar,"
     " l_Amount varchar, l_Time timestamp"},
    {"TA_SmallPurview", "l_SmallPurivewID int, l_Number int, l_Name varchar(10), l_PurivewID int"},
    {"TA_TurnVoucherSet",
     "l_billid int, l_number int, l_Charger int, l_MakeBiller int, L_Brief varchar(200),"
     " L_SubjectID int, l_SubjectCode varchar(60), l_SubjectName varchar(200),"
     " l_DebitColID int, l_LoanColID int, l_Chargername varchar(20),"
     " l_MakeBillername varchar(20)"},
    {"ta_table_cpck", "l_id int"},
    // The material rows of the projects, which the costing's quantity ratios and the stock checks
    // read as the rows of a bill over the project tree. No definition owns them: as a bill's
    // detail they would be offered as a bill type whose head, the project tree, is no bill.
    {"ta_35",
     "l_id int, l_billid int, l_fathertableid int, l_date timestamp, l_DDbillid int, l_DDTag int,"
     " l_VoucherID int, l_DDNumberID int, l_123 int, l_126 double precision,"
     " l_127 double precision, l_129 double precision, l_131 double precision, l_DDTag1 int,"
     " l_DWFHTableID int, l_DWFHBillID int, l_cb double precision, l_pzInformation varchar(100)"},
};

// Each entry is a bill followed by the field ids of quantity, price and amount, in that order.
// PricedFormula turns them into places: bill 18 gives "[9]=[12]*[6]" and bill 22 gives
// "[13]=[5]*[10]".
constexpr PricedBody kPricedBodies[] = {
    {18, 114, 108, 111},
    {22, 141, 1590, 1593},
    {32, 3035, 3038, 3039},
    {256, 2881, 2882, 2886},
};

// Both trees get the same five categories with the same 0, 1 and 2 classes. The field is the
// category name that the tree itself declares, 3002 for tree 8 and 3001 for tree 6. Product
// categories lie 10000 apart, which leaves room for row ids between them: row 50004 of kTreeRows
// belongs to category 50000.
constexpr TreeNodeSpec kTreeNodes[] = {
    // Categories of the products: 0 finished goods, 1 materials, 2 other.
    {8, 10000, 1, 0, 3002, "产成品"},
    {8, 20000, 2, 1, 3002, "原材料"},
    {8, 30000, 3, 1, 3002, "辅助材料"},
    {8, 40000, 4, 2, 3002, "其他"},
    {8, 50000, 5, 0, 3002, "称重产品"},
    // The same coding for the items, from a node id high enough that item ids never meet
    // product ids in costing.
    {6, 50000000, 1, 0, 3001, "产成品"},
    {6, 50010000, 2, 1, 3001, "原材料"},
    {6, 50020000, 3, 1, 3001, "辅助材料"},
    {6, 50030000, 4, 2, 3001, "其他"},
    {6, 50040000, 5, 0, 3001, "称重产品"},
};

// The weighed product whose factor the scale imports read.
constexpr TreeRowSpec kTreeRows[] = {
    {9, 50004, 50000, 1, 20, "称重商品", 800, 1.0},
};

// The 成本 field of each outbound stock bill, last in its body.
std::vector<DefinitionSpec> WithCostFields(std::vector<DefinitionSpec> definitions) {
  // Walks the shared list of stock bills and adds a cost field to each one with a nonzero cost id;
  // 0 means no such field. Appending leaves the earlier places alone, so grid columns and price
  // formulas still hold: a StockBody of four gets its cost at place 5. The cost ids are set in
  // that list, so check it too before giving out a new field id.
  for (const billset::billstorage::StockBill& bill : billset::billstorage::kStockBills)
    if (bill.cost != 0)
      for (DefinitionSpec& spec : definitions)
        if (spec.id == bill.bill) spec.detail.push_back(Real(bill.cost, "成本"));
  return definitions;
}

}  // namespace

// Built once, on the first call, and constant afterwards, so references and pointers into it stay
// valid until the program ends. The first call must not come from the static initialization of
// another source file, since the kVmRows vectors it copies might not be constructed yet.
const std::vector<DefinitionSpec>& Definitions() {
  // The cost fields are added before the list is published, so every reader, DefinitionOf and
  // PricedFormula included, sees the completed bodies.
  static const std::vector<DefinitionSpec> definitions = WithCostFields(MakeDefinitions());
  return definitions;
}

// Knows definition ids only, not those of rows tables: 54 finds the delivery, while 55 gives
// nullptr. Callers have to check for nullptr; the pointer itself refers to the static list and
// needs no release.
const DefinitionSpec* DefinitionOf(int32_t id) {
  for (const DefinitionSpec& spec : Definitions())
    if (spec.id == id) return &spec;
  return nullptr;
}

// True when the field's source is the rows table of a tree definition: source 9 matches tree 8 and
// source 7 matches tree 6. Partners, table 70, are a simple tree and give false, and so does a
// field that picks a category from table 8 itself.
bool PickedFromTree(const FieldSpec& field) {
  for (const DefinitionSpec& spec : Definitions())
    if (spec.kind == kind::kTree && spec.id + 1 == field.sourceTable) return true;
  return false;
}

// Like the accessors below for columns, tables, priced bodies and tree rows, returns a view of a
// constant array with static lifetime, so the span can be kept and nothing is copied.
std::span<const std::string_view> ModuleGroups() {
  return kGroups;
}
std::span<const ColumnSpec> HeadColumns() {
  return kHeadColumns;
}
std::span<const ColumnSpec> DetailColumns() {
  return kDetailColumns;
}
std::span<const FixedTableSpec> FixedTables() {
  return kFixedTables;
}
std::span<const PricedBody> PricedBodies() {
  return kPricedBodies;
}

// Builds the amount formula of a priced body from field places, not field ids. For {32, 3035,
// 3038, 3039} the quantity is field 6, the price 9 and the amount 10, which gives "[10]=[6]*[9]".
// Throws db::Error when the profile contradicts itself.
std::string PricedFormula(const PricedBody& body) {
  const DefinitionSpec* spec = DefinitionOf(body.bill);
  // Finds the place of a field in the bill's body, counted from 1. That is one less than the grid
  // column in the count used for the scale bills, where field 1 is column 2.
  auto place = [&](int32_t field) {
    // The test of spec is part of the loop condition, so an unknown bill skips the loop and
    // reaches the same throw as a field that is not in the body.
    for (size_t i = 0; spec && i < spec->detail.size(); ++i)
      if (spec->detail[i].id == field) return std::to_string(i + 1);
    // Stops with the bill and field named, so that a mistake in kPricedBodies or a field removed
    // from a body shows at once and never becomes a formula over the wrong columns.
    throw db::Error("bill-set profile: priced bill " + std::to_string(body.bill) + " names field " +
                    std::to_string(field) + " that its body does not declare");
  };
  return "[" + place(body.amount) + "]=[" + place(body.quantity) + "]*[" + place(body.price) + "]";
}
// The row that TreeRows gives lies under a category from this list, so the category ids used there
// have to exist here.
std::span<const TreeNodeSpec> TreeNodes() {
  return kTreeNodes;
}
std::span<const TreeRowSpec> TreeRows() {
  return kTreeRows;
}
// The fineright qualifier is needed: without it the name would mean this very function and the
// call would recurse. Rights are passed through and not listed in this profile, so they are
// changed in one place.
std::span<const RightSpec> SystemRights() {
  return fineright::SystemRights();
}

// The argument is a module kind such as kind::kBill, not a definition id; the names for it come
// from fineright, as in SystemRights.
std::span<const std::string_view> ModuleRightNames(int32_t moduleKind) {
  return fineright::NamesOfKind(moduleKind);
}

}  // namespace koval::delivered
