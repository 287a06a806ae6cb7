#include "platform/ui/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace koval::ui {

bool LoadQtChineseTranslations() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return false;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Owned by the application: it lives as long as the texts it translates.
  auto* translator = new QTranslator(application);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder) ||
      !QCoreApplication::installTranslator(translator)) {
    std::fprintf(stderr, "Qt's Chinese texts (qtbase_zh_CN.qm) were not found in %s\n",
                 folder.toLocal8Bit().constData());
    delete translator;
    return false;
  }
  return true;
}

}  // namespace koval::ui
