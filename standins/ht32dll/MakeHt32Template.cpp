// makeht32template PATH: writes the empty product list the terminal is loaded from, the template
// an installation keeps as Pelmarix/data/data.dbf; an existing file is left alone.
#include <cstdio>
#include <filesystem>

#include "standins/ht32dll/Ht32Terminal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeht32template PATH\n");
    return 2;
  }
  const std::filesystem::path path = argv[1];
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return 0;
  try {
    koval::ht32::WriteProductListTemplate(path);
  } catch (const koval::dbase::Error& e) {
    std::fprintf(stderr, "makeht32template: %s\n", e.what());
    return 1;
  }
  return 0;
}
