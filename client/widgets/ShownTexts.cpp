/*
 * Writes dates and bill numbers as text and reads dates back.
 */
#include "client/widgets/ShownTexts.h"

#include <QString>
#include <cstdio>

namespace koval::client {

std::string DateText(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string DateText(const QDate& date) {
  return DateText(date.year(), date.month(), date.day());
}

QDate DateOfText(const std::string& text) {
  // Trimmed before the cut, so blanks in front do not use up the ten characters.
  return QDate::fromString(QString::fromStdString(text).trimmed().left(10),
                           QStringLiteral("yyyy-MM-dd"));
}

std::string BillNumberText(int32_t number) {
  char text[16];
  // The longest value, -2147483648, takes 11 characters and the end mark, so 16 hold any number.
  std::snprintf(text, sizeof text, number <= 9999 ? "%04d" : "%d", number);
  return text;
}

}  // namespace koval::client
