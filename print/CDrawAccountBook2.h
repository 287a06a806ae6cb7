#pragma once
// The sales-invoice page drawer: a title with a double underline and the bill number beside it,
// a table of goods whose column 6 is the amount drawn digit by digit in a money grid, a totals
// row with the total in capitals and in figures, a row with the terms of payment, transport and
// freight, a remarks cell two rows high and a row of signatures. It lines up with sixteen rows
// per form, at most eleven goods rows per form and the capitals column set to 6.
#include <string>
#include <vector>

#include "print/CDrawAccountBook1.h"

namespace koval::pressroom {

class CDrawAccountBook2 : public CDrawAccountBook1 {
 public:
  static constexpr int kMoneyColumn = 6;
  static constexpr int kMoneyPositions = 8;

  explicit CDrawAccountBook2(PrintJob& job);

  Point DrawTable(DeviceContext& dc, int x, int y, int page) override;
  int PrepareJob() override;
  void DefaultColumnWidths() override;
  void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw, int slot,
                     int page) override;

  // The default drawer's capitals without the leading "￥".
  static std::string AmountInCapitals(double value);
  // A currency amount written back as the currency type writes it ("1234.5"); the text as it
  // came when it is no amount.
  static std::string CurrencyText(const std::string& text);

  std::string m_strBillNo;
  std::string m_strPayment;
  std::string m_strTransport;
  std::string m_strFreight;
  std::string m_strEnteredBy;

 protected:
  // The title stands left of the middle to leave room for the bill number.
  int TitleShift() const override { return 55; }
  void DrawBesideTitle(DeviceContext& dc, int right, int titleBottom, int titleHeight,
                       bool draw) override;
  bool MoneyHeadBox(int column) const override;
  int MoneyPositions(int column) const override {
    return column == kMoneyColumn ? kMoneyPositions : 0;
  }
  bool BodyInMoneyGrid(int column) const override { return column == kMoneyColumn; }
  void DrawMoneyColumns(DeviceContext& dc, const TableBox& table) override;
  void DrawColumnLines(DeviceContext& dc, const TableBox& table) override;
  bool DrawsRowLine(int r) const override { return r != 14; }
  int TotalsSlot(int slotCount, int formIndexOnPage) const override;
  void DrawBodyRow(DeviceContext& dc, const std::vector<std::string>& cells, int row,
                   const Rect& slot, int formIndexOnPage) override;
  void DrawTotalsLine(DeviceContext& dc, int page) override;
  bool AppendsTime() const override { return false; }

  void FitColumns() override;

 private:
  // A text of the form itself, in one cell of its last rows (columns and rows from, to).
  struct FixedText {
    int fromColumn, toColumn, fromRow, toRow;
    std::string text;
  };
  std::vector<FixedText> FixedTexts() const;
  void TakeHeaderTexts();
  void DrawFixedTexts(DeviceContext& dc, int tableTop);
  void DrawDoubleUnderline(DeviceContext& dc, int right, int titleBottom, int titleHeight);
};

}  // namespace koval::pressroom
