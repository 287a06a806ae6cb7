#include "client/query/ConditionControls.h"

#include <QLineEdit>

#include "client/query/OtherWindows.h"
#include "client/shell/ServerObject.h"
#include "server/base/IShowTable.h"
#include "server/trees/ITree.h"

namespace koval::client::query {
namespace {

constexpr char kLookupFailed[] = "创建中间层组件失败";

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

std::optional<HelpCodeItem> LookUp(const HeadFieldList& heads, size_t k, const std::string& typed,
                                   bool& created) {
  auto tree = CreateServerObject<ITree>("Billcore.Tree", CreationFailure::Text(kLookupFailed));
  created = static_cast<bool>(tree);
  if (!tree) return std::nullopt;
  return ReadHelpCode(tree->HelpCodeNew(heads.sourceTables[k], typed, heads.sourceFields[k]));
}

}  // namespace

std::string ConditionRow::Text() const {
  if (edit) return edit->text().toStdString();
  if (combo) return combo->currentText().toStdString();
  return {};
}

void CreateConditionControls(ConditionRow& row, const HeadFieldList& heads, size_t k,
                             QWidget* parent) {
  if (!row.label) row.label = new QLabel(parent);
  row.label->setText(Q(heads.names[k] + ":"));
  if (heads.kinds[k] == kEditKind && !row.edit) {
    row.edit = new CFlatEdit(parent);
    row.edit->setMaxLength(100);
    if (heads.sourceTables[k] != 0) row.button = new QPushButton(QStringLiteral(".."), parent);
  } else if (heads.kinds[k] == kComboKind && !row.combo) {
    row.combo = new QComboBox(parent);
    row.combo->setEditable(true);
    row.combo->setInsertPolicy(QComboBox::NoInsert);
  }
}

void FillConditionCombo(QComboBox& combo, int32_t sourceTable, int32_t sourceField,
                        const std::string& failure) {
  combo.clear();
  combo.addItem(Q(std::string(kAll)), 0);
  auto tables =
      CreateServerObject<IShowTable>("Billcore.ShowTable", CreationFailure::Text(failure));
  if (!tables) return;
  for (const auto& [id, text] : ReadComboRows(tables->FillCombobox(sourceTable, sourceField)))
    combo.addItem(Q(text), id);
}

bool SelectItemData(QComboBox& combo, int32_t id) {
  const int index = combo.findData(id);
  if (index < 0) return false;
  combo.setCurrentIndex(index);
  return true;
}

bool ResolveConditionCombo(QComboBox& combo, HeadFieldList& heads, size_t k) {
  const QString typed = combo.currentText();
  if (typed.isEmpty()) {
    combo.setCurrentIndex(-1);
    combo.setEditText(QString());
    heads.chosenIds[k] = 0;
    return false;
  }
  int index = combo.findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) {
    combo.setCurrentIndex(index);
  } else {
    bool created = false;
    auto item = LookUp(heads, k, typed.toStdString(), created);
    if (!created) return false;
    if (item && item->id > 0) index = combo.findData(item->id);
    if (index >= 0) combo.setCurrentIndex(index);
  }
  if (index >= 0) {
    heads.chosenIds[k] = combo.itemData(index).toInt();
    heads.texts[k] = combo.currentText().toStdString();
    return true;
  }
  if (heads.chosenIds[k] != 0) {
    SelectItemData(combo, heads.chosenIds[k]);
  } else {
    combo.setCurrentIndex(-1);
    combo.setEditText(QString());
  }
  return false;
}

void ResolveConditionEdit(QLineEdit& edit, HeadFieldList& heads, size_t k) {
  if (heads.sourceTables[k] == 0) return;
  const std::string typed = edit.text().toStdString();
  if (typed.empty()) {
    edit.clear();
    heads.chosenIds[k] = heads.chosenDetail[k] = 0;
    return;
  }
  bool created = false;
  auto item = LookUp(heads, k, typed, created);
  if (!created) return;
  if (!item) {
    if (heads.chosenIds[k] != 0) {
      edit.setText(Q(heads.texts[k]));
    } else {
      edit.clear();
      heads.chosenIds[k] = heads.chosenDetail[k] = 0;
    }
    return;
  }
  edit.setText(Q(item->name));
  heads.chosenIds[k] = item->id;
  heads.chosenDetail[k] = item->detail;
  heads.texts[k] = item->name;
}

bool PickCondition(QWidget* parent, QLineEdit* edit, HeadFieldList& heads, size_t k,
                   int32_t showTableId) {
  auto picked = PickItem(parent, heads.sourceTables[k], showTableId);
  if (!picked) return false;
  if (edit) edit->setText(Q(picked->name));
  heads.chosenIds[k] = picked->id;
  heads.texts[k] = picked->name;
  heads.chosenDetail[k] = picked->detail;
  return true;
}

}  // namespace koval::client::query
