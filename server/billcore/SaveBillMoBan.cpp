// The templates live in Ta_SaveBillMoBan; their texts are bound as they come, so any text the
// bill window writes (apostrophes included) is stored and answered unchanged.
#include "server/billcore/SaveBillMoBan.h"

#include <array>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/FrameAnswers.h"

namespace koval {
namespace {

// The columns AlterBill sets, by Order. The original database read an empty text as 0 in the
// integer columns.
struct TemplateColumn {
  std::string_view update;
  bool integer;
};

constexpr std::array<TemplateColumn, 6> kColumns = {{
    {"update Ta_SaveBillMoBan set l_ID = $1 where l_ID = $2", true},
    {"update Ta_SaveBillMoBan set l_Number = $1 where l_ID = $2", true},
    {"update Ta_SaveBillMoBan set l_Name = $1 where l_ID = $2", false},
    {"update Ta_SaveBillMoBan set l_col = $1 where l_ID = $2", true},
    {"update Ta_SaveBillMoBan set l_gridText = $1 where l_ID = $2", false},
    {"update Ta_SaveBillMoBan set l_headText = $1 where l_ID = $2", false},
}};

// The writers never write their answer: the call's status tells whether the template was stored.
Variant Write(const server::FrameWork& work) {
  return server::frame::WithTransaction(Variant(), work);
}

}  // namespace

Variant SaveBillMoBan::AlterBill(int32_t /*tableID*/, int32_t billid, int32_t Order,
                                 const std::string& NewValue) {
  return Write([&](db::Connection& db, Variant&) {
    if (Order < 0 || Order >= static_cast<int32_t>(kColumns.size()))
      throw db::Error("模板没有第 " + std::to_string(Order) + " 列");
    const TemplateColumn& column = kColumns[static_cast<size_t>(Order)];
    const std::string value(text::TrimRight(NewValue));
    db.Execute(column.update, {column.integer && value.empty() ? "0" : value, billid});
  });
}

Variant SaveBillMoBan::Delete(int32_t /*tableID*/, int32_t billid) {
  return Write([&](db::Connection& db, Variant&) {
    db.Execute("delete from Ta_SaveBillMoBan where l_ID = $1", {billid});
  });
}

Variant SaveBillMoBan::Bill(int32_t tableID) {
  return server::frame::GridAnswer(
      "select l_id, l_tableID, l_name, l_col from Ta_SaveBillMoBan where l_tableid = $1"
      " order by l_id",
      {tableID}, 4);
}

Variant SaveBillMoBan::NewBill(int32_t tableID, int32_t col, const std::string& gridtext,
                               const std::string& l_headText) {
  return Write([&](db::Connection& db, Variant&) {
    db.Execute(
        "insert into Ta_SaveBillMoBan (l_tableID, l_Name, l_col, l_gridText, l_headText)"
        " values ($1, '', $2, $3, $4)",
        {tableID, col, gridtext, l_headText});
  });
}

Variant SaveBillMoBan::MoBanData(int32_t ID) {
  return server::frame::GridAnswer(
      "select l_id, l_tableID, l_name, l_col, l_headText, l_gridText from Ta_SaveBillMoBan"
      " where l_id = $1",
      {ID}, 6);
}

}  // namespace koval
