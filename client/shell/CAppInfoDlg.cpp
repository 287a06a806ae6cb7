/*
 * Reads the two registered names from the registry while the dialog is being built and shows them
 * in a small form with an OK button. They are read once per dialog, so an open one does not follow
 * later changes.
 */
#include "client/shell/CAppInfoDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"
#include "platform/registry/Registry.h"

namespace koval::client {
namespace {

constexpr std::string_view kWindowsKey =
    "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion";
constexpr std::string_view kWindowsNtKey =
    "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows nt\\currentversion";

}  // namespace

RegisteredNames RegisteredNames::Read() {
  // One key serves both names, chosen by whether it exists and not by what it holds; a value that
  // is not found there becomes empty text, and the other key is not tried.
  const std::string_view key = registry::KeyExists(kWindowsKey) ? kWindowsKey : kWindowsNtKey;
  return {registry::GetValue(key, "RegisteredOrganization").value_or(""),
          registry::GetValue(key, "RegisteredOwner").value_or("")};
}

CAppInfoDlg::CAppInfoDlg(QWidget* parent)
    : QDialog(parent), OrganizationText(new QLabel(this)), OwnerText(new QLabel(this)) {
  setWindowTitle(QStringLiteral("关于"));
  SetDialogBackground(*this, Qt::white);
  const RegisteredNames names = RegisteredNames::Read();
  OrganizationText->setText(QString::fromStdString(names.organization));
  OwnerText->setText(QString::fromStdString(names.owner));

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("单位:"), OrganizationText);
  fields->addRow(QStringLiteral("用户:"), OwnerText);
  NameFormFields(*fields);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
}

}  // namespace koval::client
