#pragma once
// The keys a menu's items are chosen by: the letter each item marks with "&" ("保存(&S)"), and
// the letters two items of one menu share, which choose only the first of them.
//
//   EXPECT_EQ(test::SharedMenuKeys(*menu), std::vector<std::string>{});
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace koval::test {

// The letter an item's text marks ("&&" is a plain "&"), upper case; a null QChar when none.
inline QChar MenuKeyOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

// "menu: item / item (&X)" for each letter two or more items of `actions` share.
inline std::vector<std::string> SharedKeys(const QString& menu, const QList<QAction*>& actions) {
  std::map<QChar, QStringList> items;
  for (const QAction* action : actions)
    if (!action->isSeparator() && action->isVisible())
      if (const QChar key = MenuKeyOf(action->text()); !key.isNull()) items[key] << action->text();
  std::vector<std::string> shared;
  for (const auto& [key, texts] : items)
    if (texts.size() > 1)
      shared.push_back(
          (menu + QStringLiteral(": ") + texts.join(QStringLiteral(" / "))).toStdString());
  return shared;
}

// The shared letters of `menu` and of every submenu under it.
inline std::vector<std::string> SharedMenuKeys(const QMenu& menu) {
  std::vector<std::string> shared = SharedKeys(menu.title(), menu.actions());
  for (const QAction* action : menu.actions())
    if (const QMenu* submenu = action->menu())
      for (std::string& found : SharedMenuKeys(*submenu)) shared.push_back(std::move(found));
  return shared;
}

// The shared letters of a menu bar's titles and of every menu it opens.
inline std::vector<std::string> SharedMenuKeys(const QMenuBar& bar) {
  std::vector<std::string> shared = SharedKeys(QStringLiteral("menu bar"), bar.actions());
  for (const QAction* action : bar.actions())
    if (const QMenu* menu = action->menu())
      for (std::string& found : SharedMenuKeys(*menu)) shared.push_back(std::move(found));
  return shared;
}

}  // namespace koval::test
