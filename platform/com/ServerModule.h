#pragma once
// The module of a server library: its object map (one entry per component class, in order) and
// the exported entry points that register, unregister and create its classes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"

namespace koval::com {

struct ClassEntry {
  std::string className;
  std::function<std::unique_ptr<Object>()> create;
};

struct ServerModule {
  std::string serverName;  // "Billcore": ProgIDs are "Billcore.<class>"
  std::vector<ClassEntry> classes;
};

template <class C>
ClassEntry Class(std::string className) {
  return ClassEntry{std::move(className), [] { return std::make_unique<C>(); }};
}

// Fixed identifiers derived from the names, so registration and creation always agree.
std::string ClassIdOf(std::string_view progId);
std::string TypeLibIdOf(std::string_view serverName);

// Status codes as the entry points answer them.
inline constexpr int kOk = 0;
inline constexpr int kFalse = 1;
inline constexpr int kFail = -1;

int RegisterModule(const ServerModule& module, const std::string& libraryPath);
int UnregisterModule(const ServerModule& module);
Object* CreateFromModule(const ServerModule& module, const char* classId);
int CanUnloadNow();

std::string LibraryPathOf(const void* address);

// Names of the exported entry points.
inline constexpr const char* kRegisterEntry = "KovalDllRegisterServer";
inline constexpr const char* kUnregisterEntry = "KovalDllUnregisterServer";
inline constexpr const char* kCreateEntry = "KovalDllGetClassObject";
inline constexpr const char* kCanUnloadEntry = "KovalDllCanUnloadNow";

}  // namespace koval::com

// Defines the library's exported entry points; moduleFunction answers its ServerModule.
#define KOVAL_SERVER_EXPORTS(moduleFunction)                                                    \
  extern "C" __attribute__((visibility("default"))) int KovalDllRegisterServer() {              \
    return koval::com::RegisterModule(                                                          \
        moduleFunction(),                                                                       \
        koval::com::LibraryPathOf(reinterpret_cast<const void*>(&KovalDllRegisterServer)));     \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) int KovalDllUnregisterServer() {            \
    return koval::com::UnregisterModule(moduleFunction());                                      \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) koval::com::Object* KovalDllGetClassObject( \
      const char* classId) {                                                                    \
    return koval::com::CreateFromModule(moduleFunction(), classId);                             \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) int KovalDllCanUnloadNow() {                \
    return koval::com::CanUnloadNow();                                                          \
  }
