#include "print/SetupFiles.h"

#include <fstream>

namespace koval::pressroom {

std::string WithExtension(std::string_view path, std::string_view ext) {
  std::string result(path.substr(0, path.size() >= 3 ? path.size() - 3 : 0));
  result += ext;
  return result;
}

std::string SnapshotPath(std::string_view layoutPath) {
  std::string result(layoutPath.substr(0, layoutPath.size() >= 4 ? layoutPath.size() - 4 : 0));
  result += ".renewprt";
  return result;
}

std::string PrinterSettingsPath(std::string_view layoutPath) {
  size_t nameStart = layoutPath.find_last_of('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  size_t dot = layoutPath.find('.', nameStart);
  std::string result(layoutPath.substr(0, dot == std::string_view::npos ? layoutPath.size() : dot));
  result += ".PRT";
  return result;
}

bool ReadFileFront(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace koval::pressroom
