#pragma once
// A number cell the middle tier sent, read by the one rule of sent numbers (SentFigure.h). A cell
// that is none is told to the operator, and the caller takes nullopt as a failed answer: such a
// cell is never shown or added up as 0.
#include <optional>
#include <string_view>

#include "client/widgets/Prompt.h"
#include "platform/text/SentFigure.h"

namespace koval::client {

inline std::optional<double> SentNumber(std::string_view cell) {
  const std::optional<double> value = text::ReadSentFigure(cell);
  if (!value) Prompt(text::NotASentFigureText(cell), ui::MessageIcon::Warning);
  return value;
}

}  // namespace koval::client
