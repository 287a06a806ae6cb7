/*
 * Finds a component's library through two registry reads, from ProgID to class id to library path,
 * and asks that library for the object. Registration starts from a file path instead, but both
 * ways load through LoadLibrary and its shared table of handles. An object is handed out only
 * after its Activate succeeded.
 */
#include "platform/com/CreateObject.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/com/ServerModule.h"
#include "platform/registry/Registry.h"

namespace koval::com {
namespace {

using CreateFn = Object* (*)(const char*);
using StatusFn = int (*)();

// Libraries stay loaded for the life of the process: objects they made may still be alive.
std::mutex librariesMutex;
// Keyed by the path as it was passed in, so one file reached by two spellings has two entries.
std::map<std::string, void*> libraries;

void* LoadLibrary(const std::string& path, std::string* whyNot) {
  // Held during dlopen as well, so two threads cannot both load and enter the same path. The mutex
  // is not recursive: a library's static initialisers must not create objects through here.
  std::lock_guard lock(librariesMutex);
  if (auto it = libraries.find(path); it != libraries.end()) return it->second;
  // Binding at once makes an unresolved function fail here with a reason instead of at its first
  // call. Local scope keeps the entry points, named alike in each server library, from being mixed
  // up.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (whyNot) *whyNot = dlerror();
    return nullptr;
  }
  libraries.emplace(path, handle);
  return handle;
}

void Explain(std::string* whyNot, std::string text) {
  if (whyNot) *whyNot = std::move(text);
}

int CallEntry(const std::string& libraryPath, const char* entry, std::string* whyNot) {
  std::error_code ec;
  // dlopen searches the system's library folders for a name without a slash; an absolute path
  // makes "server.so" mean the file in the current folder.
  std::string path = std::filesystem::absolute(libraryPath, ec).string();
  void* handle = LoadLibrary(path, whyNot);
  if (!handle) return kFail;
  auto fn = reinterpret_cast<StatusFn>(dlsym(handle, entry));
  if (!fn) {
    Explain(whyNot, path + " has no entry point " + entry);
    return kFail;
  }
  int status = fn();
  if (status != kOk) Explain(whyNot, std::string(entry) + " failed");
  return status;
}

}  // namespace

ObjectPtr CreateObject(std::string_view progId, std::string* whyNot) {
  const std::string root(registry::kClassesRoot);
  auto classId = registry::GetValue(root + "\\" + std::string(progId) + "\\CLSID", "");
  if (!classId || classId->empty()) {
    Explain(whyNot, "ProgID not registered: " + std::string(progId));
    return nullptr;
  }
  auto library = registry::GetValue(root + "\\CLSID\\" + *classId + "\\InprocServer32", "");
  if (!library || library->empty()) {
    Explain(whyNot, "class " + *classId + " names no library");
    return nullptr;
  }
  void* handle = LoadLibrary(*library, whyNot);
  if (!handle) return nullptr;
  auto create = reinterpret_cast<CreateFn>(dlsym(handle, kCreateEntry));
  if (!create) {
    Explain(whyNot, *library + " is no server library");
    return nullptr;
  }
  ObjectPtr object(create(classId->c_str()));
  if (!object) {
    Explain(whyNot, *library + " does not offer class " + *classId);
    return nullptr;
  }
  if (!object->Activate()) {
    Explain(whyNot, "activation failed");
    return nullptr;
  }
  return object;
}

int RegisterServerLibrary(const std::string& libraryPath, std::string* whyNot) {
  return CallEntry(libraryPath, kRegisterEntry, whyNot);
}

int UnregisterServerLibrary(const std::string& libraryPath, std::string* whyNot) {
  return CallEntry(libraryPath, kUnregisterEntry, whyNot);
}

}  // namespace koval::com
