// regsvr: registers server libraries in the registry stand-in (or removes them with -u), as the
// set-up did with each in-process server.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"

int main(int argc, char** argv) {
  bool unregister = false;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "-u") == 0) {
    unregister = true;
    first = 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: regsvr [-u] library.so...\n");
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
