#pragma once
// How every date field of the programs takes what is typed into it, one rule for them all: digits
// typed after a click replace the section clicked (DateSectionTyping); a year, or a year and a
// month, typed over the whole date is its first day ("2026" is 2026-01-01, "2026-11" is
// 2026-11-01) once the field is left or Enter is pressed, a whole date typed over it is that
// date, and what makes no date leaves the date as it was and says so beside the field; rubbing
// the whole date out is refused there too ("日期不能为空,请输入日期"), so a date field never
// stands empty.
//
//   TakeTypedDates(*m_dtStart);
class QDateTimeEdit;

namespace koval::client {

void TakeTypedDates(QDateTimeEdit& field);

}  // namespace koval::client
