#pragma once
// A number field that says what it takes: a key the field refuses (a letter, a second sign) shows
// the field's words beside it at once, as a number edit's balloon does, instead of the key
// vanishing without a word. The field keeps refusing the key as before.
//
//   SayWhatItTakes(*copies, QStringLiteral("份数只能输入1到999之间的整数"));
class QAbstractSpinBox;
class QString;

namespace koval::client {

void SayWhatItTakes(QAbstractSpinBox& field, const QString& takes);

}  // namespace koval::client
