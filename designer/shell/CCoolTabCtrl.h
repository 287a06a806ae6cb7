#pragma once
// The tab control of the frame's left bar, with tabs along its bottom edge: the pages 创建表
// (the navigation tree), 修改表 and 预览视图. Switching to another page marks PageSwitched, so
// the next tree double click first returns the platform to create mode. The navigation tree's
// notifications are handled here: its first selection and every double click open the designer
// the item names.
#include <QPointer>
#include <QString>
#include <QTabWidget>

class QTreeWidget;

namespace koval::designer {

class CCoolTabCtrl : public QTabWidget {
  Q_OBJECT

 public:
  // `frame` receives the messages of the first selection.
  CCoolTabCtrl(QWidget* frame, QWidget* parent);

  // A page from an existing window, titled; the icons named by id are not carried.
  void AddPage(QWidget* page, const QString& title, int iconId);
  // The navigation tree whose notifications these handlers read.
  void SetNavTree(QTreeWidget* tree);

  void OnNavTreeDblClk();
  void OnNavTreeSelChanged();
  void OnNavTreeClick() {}

  // The message an item of the navigation tree sends, 0 for any other text.
  static int NavMessageOf(const QString& itemText);

  // The frame, once it is built: the target of the double clicks.
  QPointer<QWidget> NavTargetWnd;
  QTreeWidget* NavTree = nullptr;

 private:
  void Dispatch(const QString& itemText, QWidget* target);

  QPointer<QWidget> frame_;
};

}  // namespace koval::designer
