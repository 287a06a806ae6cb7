#pragma once
// How every client program writes and reads a date ("YYYY-MM-DD") and shows a bill number, so a
// date typed in one window reads the same in the next and the middle tier gets one form.
#include <QDate>
#include <cstdint>
#include <string>

namespace koval::client {

// "%04d-%02d-%02d".
std::string DateText(int year, int month, int day);
std::string DateText(const QDate& date);
// The date a text starts with ("YYYY-MM-DD", whatever follows it, blanks around it ignored); an
// invalid date when it starts with none.
QDate DateOfText(const std::string& text);
// A bill number as shown: four digits at least ("0042"), longer ones as they are.
std::string BillNumberText(int32_t number);

}  // namespace koval::client
