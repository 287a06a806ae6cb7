#pragma once
// The printing engine for the client's tests: registered on the test's workstation (the client
// fixture leaves it out, so a window without it can be tried too), its modal dialogs driven by
// their class names as an operator would (the client loads the engine by its ProgID only, so the
// test never links it), and the text of the PDF its stand-in printer wrote, as pdftotext reads
// it back.
//
//   test::PdfPrintEngine engine(folder / "bill.pdf");
//   test::WhenRangeDialog();          // the page-range dialog prints once it opens
//   model.OnPrint(0);
//   EXPECT_NE(engine.Text().find("螺丝"), std::string::npos);
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/com/CreateObject.h"
#include "tests/print/ScopedEnvironment.h"
#include "tests/support/TempInstall.h"
#include "tests/support/qt/UserInput.h"
#include "tests/support/qt/WindowsLeftOpen.h"

namespace koval::test {

inline void RegisterPrintEngine() {
  std::string whyNot;
  ASSERT_EQ(com::RegisterServerLibrary(TempInstall::LibraryPath("Pressroom"), &whyNot), 0)
      << whyNot;
}

inline void UnregisterPrintEngine() {
  std::string whyNot;
  ASSERT_EQ(com::UnregisterServerLibrary(TempInstall::LibraryPath("Pressroom"), &whyNot), 0)
      << whyNot;
}

// Once the engine's modal dialog of that class runs (it may open after other loops have come
// and gone, later on a loaded machine), `act` handles it; not after the case that set it.
inline void WhenEngineDialog(const std::string& className, std::function<void(QDialog&)> act,
                             QDeadlineTimer until = QDeadlineTimer(30000),
                             int ofCase = CasesEnded()) {
  QTimer::singleShot(0, [className, act = std::move(act), until, ofCase]() mutable {
    if (CasesEnded() != ofCase) return;  // its case is over
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible() &&
        QString(dialog->metaObject()->className()).endsWith(className.c_str())) {
      act(*dialog);
      return;
    }
    if (!until.hasExpired())
      WhenEngineDialog(className, std::move(act), until, ofCase);
    else
      ADD_FAILURE() << className << " never opened";
  });
}

// Clicks the dialog's button with this caption, as the operator does.
inline void Click(QDialog& dialog, const QString& caption) {
  if (QAbstractButton* button = Button(dialog, caption)) Click(button);
}

// The operator moves the pointer onto the preview's page; the status line then tells the pages
// and the paper, once the page is laid out (it lays out when first shown, later on a loaded
// machine). Answers that line.
inline QString PreviewPageLine(QDialog& preview) {
  QWidget* page = nullptr;
  for (auto* view : preview.findChildren<QAbstractScrollArea*>())
    if (view->inherits("koval::pressroom::CPrintWnd")) page = view->viewport();
  if (!page) {
    ADD_FAILURE() << "the preview shows no page";
    return {};
  }
  Hover(page);
  QString line;
  const bool laidOut = QTest::qWaitFor(
      [&] {
        for (const QLabel* label : preview.findChildren<QLabel*>())
          if (label->text().contains(QStringLiteral("打印纸尺寸"))) line = label->text();
        return !line.isEmpty() && !line.contains(QStringLiteral("共 0 页"));
      },
      30000);
  EXPECT_TRUE(laidOut) << "the status line never told the pages: " << line.toStdString();
  return line;
}

// The page-range dialog prints (or, cancel set, is cancelled) once it opens.
inline void WhenRangeDialog(bool cancel = false) {
  WhenEngineDialog("CBeginPrint", [cancel](QDialog& d) {
    Click(d, cancel ? QStringLiteral(" 取消(&C)") : QStringLiteral("打印(&P)"));
  });
}

// Every text of the PDF file in reading order, compatibility forms folded (the CJK faces draw an
// ideograph and its radical with one glyph, which pdftotext may give back as the radical); fails
// the test when pdftotext cannot read it.
inline std::string PdfText(const std::filesystem::path& pdf) {
  QProcess process;
  process.start("pdftotext",
                {"-layout", "-enc", "UTF-8", QString::fromStdString(pdf.string()), "-"});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf;
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC)
      .toStdString();
}

// The engine registered, its stand-in printer writing every document to one PDF file while
// the object lives.
class PdfPrintEngine {
 public:
  explicit PdfPrintEngine(std::filesystem::path pdf)
      : pdf_(std::move(pdf)), printer_("KOVAL_PDF_PRINTER", pdf_.string()) {
    RegisterPrintEngine();
  }
  const std::filesystem::path& pdf() const { return pdf_; }
  // The text of the last document printed.
  std::string Text() const { return PdfText(pdf_); }

 private:
  std::filesystem::path pdf_;
  pressroom::test::ScopedEnvironment printer_;
};

}  // namespace koval::test
