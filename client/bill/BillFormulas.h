#pragma once
// The bill window's formula engine. A body column's formula ("[5]=[3]*[4]", "[7]=[5]*[0.17]")
// names data columns by number (data column n is grid column n + 1) and constants by a bracketed
// text with a point; its operators + - * / apply strictly from left to right, without
// precedence, and a division by a divisor of magnitude 1e-7 or less is skipped. Results are
// written by the target column's type and amount flag; totals follow the computed columns.
#include <string>
#include <string_view>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/GridTexts.h"

namespace koval::client {

// What the engine works on: the grid's texts, the body columns and the header layout.
struct FormulaGrid {
  GridTexts& grid;
  const std::vector<BillColumn>& columns;
  bool twoHeaderRows = false;

  int FirstDataRow() const { return twoHeaderRows ? 2 : 1; }
};

class BillFormulas {
 public:
  // Entry i is the formula of grid column i + 2, empty for a column that is not computed.
  std::vector<std::string> formulas;
  // Every bracketed number of every formula (targets too); constants count as 0.
  std::vector<int> references;

  // Appends the bracketed numbers of the text to the references.
  void CollectFormulaRefs(std::string_view text);
  // Whether some formula reads (or writes) the grid column.
  bool IsFormulaSource(int column) const;
  bool HasFormula(int column) const;
  // Whether the column is a rate: its own formula sets it from constants alone ("[6]=[0.90]"),
  // so a figure typed there is the operator's rate and goes into that formula.
  bool IsConstantRate(int column) const;
  // Keeps a rate the operator typed into a rate column: the formula that computes that column
  // becomes the typed figure ("[6]=[0.8]"), whatever the cell showed before and however the
  // column shows figures; an empty rate is nought ("[6]=[0]"), as an empty figure reads
  // everywhere in the bill.
  void TakeRate(int column, std::string_view typed);

  // The computed cells of a row after the operator changed the edited column.
  void EvaluateRowFormulas(const FormulaGrid& g, int row, int edited) const;
  // The computed cells of a row filled from a source order: no skips, at most five operands,
  // single-operand formulas left alone, no totals.
  void EvaluateImportedRowFormulas(const FormulaGrid& g, int row) const;

  // The column's total into the total row (the last row): integers "%d", reals "%.8f", amounts
  // formatted, any other type emptied.
  static void SumColumn(const FormulaGrid& g, int column);

  // A cell text as a display text of the column: amounts get their separators and decimals
  // (integers through the client's integer form), other columns keep the text.
  static std::string AmountText(const BillColumn& column, const std::string& plain);
  // A figure computed as a number as its column shows it, rounded once: integers cut whole,
  // reals with eight decimals, amounts straight to their own decimals (never through a longer
  // text first, which would round them twice); other types have no text.
  static std::string FigureText(const BillColumn* column, double value);

 private:
  void Evaluate(const FormulaGrid& g, int row, int edited, bool imported) const;
};

}  // namespace koval::client
