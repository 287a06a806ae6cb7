/*
 * Lets the operator move between setting pages only when the page being left accepts its input
 * through UpdateData(true); OK asks the same of the page in front. active_ holds the last page let
 * in, -1 until the sheet first shows, and switching_ mutes OnTabChanged while the code itself
 * moves tabs.
 */
#include "print/CPrintStyleSheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "print/DialogLook.h"
#include "print/SheetPage.h"

namespace koval::pressroom {

CPrintStyleSheet::CPrintStyleSheet(QWidget* parent) : QDialog(parent), tabs_(new QTabWidget(this)) {
  setWindowTitle(QStringLiteral("打印风格设置"));
  SetPressroomLook(*this);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CPrintStyleSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPrintStyleSheet::reject);
  connect(tabs_, &QTabWidget::currentChanged, this, &CPrintStyleSheet::OnTabChanged);
}

CPrintStyleSheet::~CPrintStyleSheet() {
  // The pages live on with the print dialog. Taking them off the tabs is no leaving of a page:
  // what a cancelled sheet held is thrown away unchecked.
  switching_ = true;
  // A page still parented here would be deleted with the tabs, though the print dialog owns it.
  for (SheetPage* page : pages_) {
    page->hide();
    page->setParent(nullptr);
  }
}

void CPrintStyleSheet::AddPage(SheetPage* page, const char* caption) {
  // Makes OnInitDialog run again in each opening, when the page's tab is first reached.
  page->m_bCreated = false;
  pages_.push_back(page);
  // The first addTab emits currentChanged, which would start page 0 before the sheet shows.
  switching_ = true;
  tabs_->addTab(page, QString::fromUtf8(caption));
  switching_ = false;
}

SheetPage* CPrintStyleSheet::Page(int index) const {
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index] : nullptr;
}

void CPrintStyleSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (active_ < 0 && !pages_.empty()) {
    // Tab 0 is normally current already and emits nothing, hence the direct call.
    tabs_->setCurrentIndex(0);
    OnTabChanged(0);
  }
}

bool CPrintStyleSheet::SetActivePage(int index) {
  tabs_->setCurrentIndex(index);
  return active_ == index;
}

void CPrintStyleSheet::OnTabChanged(int index) {
  if (switching_ || index == active_) return;
  if (SheetPage* leaving = Page(active_); leaving && !leaving->UpdateData(true)) {
    // The page keeps the sheet until what it holds is right.
    switching_ = true;
    // Refused going from 0 to 2, the tabs return to 0 and active_ never changed.
    tabs_->setCurrentIndex(active_);
    switching_ = false;
    return;
  }
  active_ = index;
  SheetPage* page = Page(index);
  if (page && !page->m_bCreated) {
    page->m_bCreated = true;
    page->OnInitDialog();
  }
}

void CPrintStyleSheet::accept() {
  // Pages left earlier passed this check then; unopened ones are not asked.
  if (SheetPage* page = Page(active_); page && !page->UpdateData(true)) return;
  QDialog::accept();
}

}  // namespace koval::pressroom
