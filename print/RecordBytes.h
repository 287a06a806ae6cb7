#pragma once
// Little-endian fields of the page-setup records, read from and written to byte buffers that the
// callers have sized to the record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::pressroom {

int32_t GetInt32(std::string_view bytes, size_t offset);
void PutInt32(std::string& bytes, size_t offset, int32_t value);
int16_t GetInt16(std::string_view bytes, size_t offset);
void PutInt16(std::string& bytes, size_t offset, int16_t value);

// A NUL-terminated GBK text field as UTF-8, and the field filled from UTF-8 (cut before a
// character that would not fit, the rest zeroed).
std::string GetGbkText(std::string_view field);
void PutGbkText(char* field, size_t width, std::string_view utf8);

}  // namespace koval::pressroom
