#pragma once
// The pictures the main console can show for a module: numbers 479 to 517, drawn 48 × 48; 479 is
// the default picture, which a module without a picture of its own (0) shows.
#include <QIcon>
#include <cstdint>

namespace koval::client {

inline constexpr int32_t kDefaultConsolePicture = 479;
inline constexpr int32_t kLastConsolePicture = 517;

// The picture of a number; an unknown number shows the default picture.
QIcon ConsolePicture(int32_t number);

}  // namespace koval::client
