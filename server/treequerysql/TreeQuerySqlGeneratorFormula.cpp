// The formulas of computed columns: assignments [k]=expression, separated by commas, whose
// expressions are made of column references [n] (the 序号 of a head row), numbers, + - * / and
// parentheses. They become updates of the work table; a row is updated only where none of the
// formula's divisors is 0.
#include <cctype>

#include "server/treequerysql/TreeQuerySqlGeneratorParts.h"

namespace koval::treequerysql::parts {
namespace {

// Recursive descent over one formula: Sum, Product and Factor each take one level of precedence
// and return their SQL text. They share the position at_, which only moves forward, and guards_,
// to which each division adds.
class FormulaReader {
 public:
  FormulaReader(std::string_view formula, std::set<int>& columns)
      : formula_(formula), columns_(columns) {}

  FormulaSql Read() {
    FormulaSql sql;
    // At least one assignment is required, so an empty formula fails in Reference, and so does a
    // trailing comma.
    do {
      SkipBlanks();
      const std::string target = Reference();
      Expect('=');
      sql.assignments += (sql.assignments.empty() ? "" : ", ") + target + " = " + Sum();
    } while (Take(','));
    SkipBlanks();
    // Sum stops at the first character it cannot use; leftover text, such as an unmatched ')', is
    // caught here.
    if (at_ != formula_.size()) Fail();
    // One where clause serves all the assignments: a zero divisor in one of them leaves the others
    // undone on that row too.
    sql.guards = guards_;
    return sql;
  }

 private:
  std::string Sum() {
    std::string sql = Product();
    while (true) {
      if (Take('+')) {
        sql += " + " + Product();
      } else if (Take('-')) {
        sql += " - " + Product();
      } else {
        return sql;
      }
    }
  }

  std::string Product() {
    std::string sql = Factor();
    while (true) {
      if (Take('*')) {
        sql += " * " + Factor();
      } else if (Take('/')) {
        // A divisor is a single Factor, so chains group from the left: [2]/[3]/[4] gives "ll_2 /
        // ll_3 / ll_4", guarded by " and ll_3 <> 0 and ll_4 <> 0".
        const std::string divisor = Factor();
        guards_ += " and " + divisor + " <> 0";
        sql += " / " + divisor;
      } else {
        return sql;
      }
    }
  }

  std::string Factor() {
    if (Take('-')) return "-" + Factor();
    if (Take('+')) return Factor();
    if (Take('(')) {
      std::string inner = Sum();
      Expect(')');
      return "(" + inner + ")";
    }
    SkipBlanks();
    if (at_ < formula_.size() && formula_[at_] == '[') return Reference();
    return Number();
  }

  std::string Reference() {
    Expect('[');
    SkipBlanks();
    const std::string digits = Digits();
    if (digits.empty()) Fail();
    Expect(']');
    const int k = std::stoi(digits);
    // Targets come through here as well, so the caller can check both sides of an assignment.
    columns_.insert(k);
    return "ll_" + std::to_string(k);
  }

  std::string Number() {
    SkipBlanks();
    std::string number = Digits();
    if (number.empty()) Fail();
    if (at_ < formula_.size() && formula_[at_] == '.') {
      ++at_;
      const std::string fraction = Digits();
      if (fraction.empty()) Fail();
      number += "." + fraction;
    }
    return number;
  }

  // Stops after nine digits, which keeps std::stoi within range; a tenth digit stays unread and
  // makes the formula fail.
  std::string Digits() {
    const size_t from = at_;
    while (at_ < formula_.size() && std::isdigit(static_cast<unsigned char>(formula_[at_])) &&
           at_ - from < 9)
      ++at_;
    return std::string(formula_.substr(from, at_ - from));
  }

  void SkipBlanks() {
    while (at_ < formula_.size() && std::isspace(static_cast<unsigned char>(formula_[at_]))) ++at_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (at_ < formula_.size() && formula_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail();
  }
  [[noreturn]] void Fail() const {
    throw FormulaError("计算列公式不正确: " + std::string(formula_));
  }

  // A view and a reference: the text and the set must outlive the reader.
  std::string_view formula_;
  std::set<int>& columns_;
  size_t at_ = 0;
  std::string guards_;
};

}  // namespace

FormulaSql TranslateFormula(std::string_view formula, std::set<int>& columns) {
  return FormulaReader(formula, columns).Read();
}

std::string FormulaUpdates(const std::vector<QueryColumn>& columns) {
  std::set<int> numeric;
  for (const QueryColumn& column : columns)
    if (!column.display) numeric.insert(column.k);
  std::string updates;
  for (const QueryColumn& column : columns) {
    if (column.formula.empty()) continue;
    // A fresh set for each formula, so the error quotes the formula that names the wrong column.
    std::set<int> named;
    const FormulaSql sql = TranslateFormula(column.formula, named);
    for (int k : named)
      if (!numeric.contains(k))
        throw FormulaError("计算列公式不正确: " + column.formula + " ([" + std::to_string(k) +
                           "] 不是数值列)");
    // Each guard starts with " and ", hence "where true". Formulas run as separate statements, so
    // a later one reads what an earlier one stored, while assignments within one formula read the
    // row's old values.
    updates += "update tq_rows set " + sql.assignments + " where true" + sql.guards + ";\n";
  }
  return updates;
}

}  // namespace koval::treequerysql::parts

namespace koval::treequerysql {

// Keeps just the guards; the collected columns are dropped unchecked.
std::string NonZeroFilter(std::string_view formula) {
  std::set<int> columns;
  return treequerysql::TranslateFormula(formula, columns).guards;
}

}  // namespace koval::treequerysql
