#pragma once
// Qt's own texts (the buttons of message boxes, the standard dialogs) in Simplified Chinese, as
// every other text of the programs is: each program's main loads them once, after making its
// QApplication, so "是" and "否" stand under a Chinese question instead of "Yes" and "No".
namespace koval::ui {

// Loads Qt's Chinese translations (Debian's qt6-translations-l10n) into the running application.
// False, with the reason on standard error, when they cannot be found; the program then goes on
// with Qt's English texts.
bool LoadQtChineseTranslations();

}  // namespace koval::ui
