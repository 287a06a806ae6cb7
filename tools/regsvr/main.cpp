// regsvr: registers server libraries in the registry stand-in (or removes them with -u), as the
// set-up did with each in-process server; with --set it writes one registry value, as the set-up
// wrote the install folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--set") == 0) {
    if (koval::registry::SetValue(argv[2], argv[3], argv[4])) return 0;
    std::fprintf(stderr, "cannot write %s\n", koval::registry::StorePath().c_str());
    return 1;
  }
  bool unregister = false;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "-u") == 0) {
    unregister = true;
    first = 2;
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: regsvr [-u] library.so...\n       regsvr --set <key> <name> <value>\n");
    return 2;
  }
  int failures = 0;
  for (int i = first; i < argc; ++i) {
    std::string whyNot;
    int status = unregister ? koval::com::UnregisterServerLibrary(argv[i], &whyNot)
                            : koval::com::RegisterServerLibrary(argv[i], &whyNot);
    if (status != 0) {
      std::fprintf(stderr, "%s: %s\n", argv[i], whyNot.c_str());
      ++failures;
    }
  }
  if (failures == 0)
    std::printf("%s %d librar%s in %s\n", unregister ? "unregistered" : "registered", argc - first,
                argc - first == 1 ? "y" : "ies", koval::registry::StorePath().c_str());
  return failures == 0 ? 0 : 1;
}
