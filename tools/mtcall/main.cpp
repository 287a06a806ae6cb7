// mtcall: calls one middle-tier method by name, for tests and support.
//   mtcall <ProgID> <Method> [args...]     call and print the answer; exit 5 when the call failed
//   mtcall --list <ProgID>                 the methods the object offers
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/com/CreateObject.h"
#include "tools/mtcall/AnswerPrinter.h"
#include "tools/mtcall/ArgumentParser.h"

using namespace koval;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mtcall <ProgID> <Method> [args...]\n"
               "       mtcall --list <ProgID>\n"
               "VARIANT arguments: int:N double:X text:S hex:HEX file:PATH ints:1,2,3 empty\n");
  return 2;
}

// Prints the reason itself when creation fails, so callers only test for null and return 3.
com::ObjectPtr Create(const char* progId) {
  std::string whyNot;
  com::ObjectPtr object = com::CreateObject(progId, &whyNot);
  if (!object) std::fprintf(stderr, "创建中间层组件失败! (%s)\n", whyNot.c_str());
  return object;
}

// Prints one line per method: its dispid, a tab, then the name with its parameter types in
// parentheses.
int List(const char* progId) {
  com::ObjectPtr object = Create(progId);
  if (!object) return 3;
  for (const com::DispatchMethod& method : object->Dispatch().Methods()) {
    std::printf("%d\t%s(", method.dispid, method.name.c_str());
    for (size_t i = 0; i < method.params.size(); ++i)
      std::printf("%s%s", i ? ", " : "", std::string(com::ParamTypeName(method.params[i])).c_str());
    std::printf(")\n");
  }
  return 0;
}

}  // namespace

// Exit codes: 0 for success, 2 for wrong usage, 3 when the object cannot be created, 4 for an
// unknown method or a DispatchError, 5 when the call reports failure.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) return List(argv[2]);
  if (argc < 3) return Usage();
  com::ObjectPtr object = Create(argv[1]);
  if (!object) return 3;
  const com::DispatchMethod* method = object->Dispatch().Find(argv[2]);
  if (!method) {
    std::fprintf(stderr, "%s has no method %s\n", argv[1], argv[2]);
    return 4;
  }
  // Covers both parsing and the call, so an unreadable word and a dispatch error end the same way.
  try {
    std::vector<Variant> args;
    for (int i = 3; i < argc; ++i) {
      // Method arguments start at argv[3], so argv[4] belongs to parameter 1.
      size_t index = static_cast<size_t>(i - 3);
      // Words beyond the declared parameters are read as VARIANT, prefixes included, and still
      // passed on to Invoke.
      com::ParamType type =
          index < method->params.size() ? method->params[index] : com::ParamType::Variant;
      args.push_back(mtcall::ParseArgument(argv[i], type));
    }
    com::CallStatus status = com::CallStatus::Succeeded;
    Variant answer = object->Dispatch().Invoke(*object, method->name, args, &status);
    // The answer is printed before the status is looked at, so a failed call still shows what it
    // returned on stdout, while the failure notice goes to stderr.
    std::fputs(mtcall::FormatAnswer(answer).c_str(), stdout);
    if (status == com::CallStatus::Failed) {
      std::fprintf(stderr, "%s.%s: the call failed\n", argv[1], method->name.c_str());
      return 5;
    }
  } catch (const com::DispatchError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 4;
  }
  return 0;
}
