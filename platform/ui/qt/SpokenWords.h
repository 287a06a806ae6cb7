#pragma once
// A caption as a reader says it: its key ("(&D)", "(&-)", "&D") is no word, nor are the blanks
// that space a short caption out ("是  否  报  警" is 是否报警); a blank between two Latin words or
// figures stays ("SQL Server").
//
//   SpokenWords(QStringLiteral("收    缩(&R)"));  // "收缩"
#include <QRegularExpression>
#include <QString>

namespace koval::ui {

inline QString SpokenWords(const QString& caption) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  static const QRegularExpression latin(QStringLiteral("[A-Za-z0-9]"));
  static const QRegularExpression key(QStringLiteral("\\(&.\\)|\\([A-Za-z0-9]\\)|&(?=.)"));
  const QString text = QString(caption).remove(key).trimmed();
  QString words;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator run = blanks.globalMatch(text); run.hasNext();) {
    const QRegularExpressionMatch gap = run.next();
    words += text.mid(from, gap.capturedStart() - from);
    from = gap.capturedEnd();
    if (latin.match(text.mid(gap.capturedStart() - 1, 1)).hasMatch() &&
        latin.match(text.mid(from, 1)).hasMatch())
      words += u' ';
  }
  return words + text.mid(from);
}

}  // namespace koval::ui
