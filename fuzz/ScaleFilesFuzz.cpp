// The files the scales' and terminals' software writes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/ScaleFiles.h"

using namespace koval;
using namespace koval::scalefiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the number of fields a scale file's lines must hold.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  ReadScaleFile(bytes, data[0] % 32);
  ReadDayFile(bytes, DayLayout::Plu);
  ReadDayFile(bytes, DayLayout::Receipt);
  return 0;
}
