#pragma once
// The subject service of the finance stand-in. It reads TA_Subject of the finance database this
// computer works in (that of its finance login, else of the client's account set and login
// year), and splits each subject's code into levels by the chart's code scheme: four digits for
// the first level, two for each level below (a last level may be shorter), at most six levels.
// Subjects whose codes are not all digits are not part of the chart.
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"
#include "standins/acctchart/ISubject.h"

namespace koval::acctchart {

// The levels of a subject code: the width of each piece, in order.
std::vector<int> LevelWidths(std::string_view code);

class Subject : public com::Component<ISubject> {
 public:
  Variant FillSubjectTree(int32_t FirstLevel, int32_t LastLevel) override;
};

}  // namespace koval::acctchart
