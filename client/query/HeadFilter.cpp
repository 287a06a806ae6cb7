/*
 * Builds the SQL condition text from the head fields, their chosen ids and the typed texts.
 * BuildHeadFilter walks the rows, and RowClause picks the form of each clause by the field's kind,
 * source table and flavour; a row without a condition adds an empty string. TreeNodeFilter stands
 * apart and builds the condition for one picked tree item.
 */
#include "client/query/HeadFilter.h"

namespace koval::client::query {
namespace {

std::string S(int32_t value) {
  return std::to_string(value);
}

// The head value equals the chosen id; rows 2 to 4 of the combo form begin with a blank.
std::string EqualsClause(int32_t fieldId, int32_t id, bool leadingBlank) {
  // Field 12 and id 7 with the leading blank give " and ll_12=7 ".
  return std::string(leadingBlank ? " " : "") + "and ll_" + S(fieldId) + "=" + S(id) + " ";
}

// Any item of the source table whose registry code begins with the chosen node's code.
std::string NodeClause(int32_t fieldId, int32_t sourceTable, int32_t nodeId) {
  // The pattern is the node's own code followed by '%': for code 01 it takes 01, 0101 and 0102,
  // but not 02.
  return " and  ll_" + S(fieldId) +
         " in ( select l_id from ta_id where  l_tablenameid= " + S(sourceTable) +
         " \t\t\t\t\t       and l_code like (select l_code from ta_id where l_id =" + S(nodeId) +
         " and l_tablenameid=" + S(sourceTable) + " ) + '%')\t\t\t\t\t      ";
}

std::string RowClause(const HeadFieldList& heads, size_t k, const std::string& editText,
                      FilterFlavour flavour) {
  const int32_t field = heads.ids[k];
  const int32_t source = heads.sourceTables[k];
  const int32_t chosen = heads.chosenIds[k];
  if (heads.kinds[k] == kEditKind) {
    if (source == 0) return editText.empty() ? "" : ContainsClause(field, editText);
    // Both are needed: an id whose edit has since been emptied no longer counts.
    if (chosen == 0 || editText.empty()) return "";
    if (flavour == FilterFlavour::Locate || heads.chosenDetail[k] != 0)
      return " and ll_" + S(field) + "=" + S(chosen) + " ";
    return NodeClause(field, source, chosen);
  }
  if (heads.kinds[k] == kComboKind) {
    if (source == 0 || chosen == 0 || chosen == -1) return "";
    return EqualsClause(field, chosen, k >= 1 && k <= 3);
  }
  return "";
}

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

std::string ContainsClause(int32_t fieldId, std::string_view typed) {
  // Typing O'Neil for field 12 gives: and ll_12 like '%O''Neil%'
  return "and ll_" + S(fieldId) + " like " + QuotedText("%" + std::string(typed) + "%");
}

std::string BuildHeadFilter(const HeadFieldList& heads, const ConditionTexts& editTexts,
                            FilterFlavour flavour) {
  std::string filter;
  // Four fields read rows 0 to 3; a fifth opens all eight, and Shown drops those without a field.
  const size_t rows = heads.Count() > 4 ? 8 : 4;
  for (size_t k = 0; k < rows; ++k)
    if (heads.Shown(k)) filter += RowClause(heads, k, editTexts[k], flavour);
  return filter;
}

std::string TreeNodeFilter(int32_t fieldId, int32_t pickedId, bool detail, int32_t detailTable) {
  if (detail) return " and l_" + S(fieldId) + "=" + S(pickedId);
  // The tree's table number is one below the detail table's: for detail table 31 the nodes are
  // those with l_tablenameid 30, and the rows come from ta_31 by l_firstid.
  const int32_t tree = detailTable - 1;
  return " and  l_" + S(fieldId) + " in ( select l_id from ta_" + S(detailTable) +
         " where l_firstid in \t\t\t\t\t( select l_id from ta_id where  l_tablenameid= " + S(tree) +
         "                  and l_code like (select l_code from ta_id where l_id =" + S(pickedId) +
         " and l_tablenameid=" + S(tree) + " ) + '%') )\t\t        ";
}

}  // namespace koval::client::query
