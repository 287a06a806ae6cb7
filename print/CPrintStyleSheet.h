#pragma once
// The style sheet "打印风格设置": the setting pages on tabs above OK and Cancel. The pages belong
// to the print dialog; the sheet shows them for one opening and gives them back when it goes.
#include <QDialog>
#include <vector>

class QTabWidget;

namespace koval::pressroom {

class SheetPage;

class CPrintStyleSheet : public QDialog {
  Q_OBJECT

 public:
  explicit CPrintStyleSheet(QWidget* parent = nullptr);
  ~CPrintStyleSheet() override;

  void AddPage(SheetPage* page, const char* caption);
  QTabWidget* Tabs() const { return tabs_; }
  // Makes page index the active one, as a click on its tab does; false when the page being left
  // refuses to be left.
  bool SetActivePage(int index);

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnTabChanged(int index);
  SheetPage* Page(int index) const;

  QTabWidget* tabs_;
  std::vector<SheetPage*> pages_;
  int active_ = -1;
  bool switching_ = false;
};

}  // namespace koval::pressroom
