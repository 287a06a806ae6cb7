#pragma once
// A field named for a screen reader by the caption beside it, as a person reads the caption: the
// blanks that space a short caption out and its colon are not read ("日    期:" names 日期). Its
// chooser button, where it has one, is "<name> 选择".
//
//   NameByCaption(*m_editNumber, *m_labelNumber);
class QLabel;
class QString;
class QWidget;

namespace koval::client {

// The caption's words as a reader announces the field.
QString CaptionName(const QString& caption);
void NameByCaption(QWidget& field, const QLabel& caption, QWidget* chooser = nullptr);

}  // namespace koval::client
