/*
 * Registers and unregisters a server library's classes, creates its objects by class id and counts
 * those still alive. Ids are hashes of names and are computed anew wherever needed: registration
 * writes them under the classes root, and creation compares them with the requested id, entry by
 * entry. CreateFromModule raises the live count and ObjectReleaser lowers it, so an object made
 * here must end through that releaser before CanUnloadNow can answer kOk again.
 */
#include "platform/com/ServerModule.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/registry/Registry.h"
#include "platform/text/Trim.h"

namespace koval::com {
namespace {

std::atomic<int> liveObjects{0};

uint64_t Fnv1a(std::string_view text, uint64_t seed) {
  uint64_t hash = seed;
  // Unsigned, so a byte above 0x7F is not sign-extended into the upper bits of the hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string GuidFrom(std::string_view name) {
  // Case is folded first: "Billcore.Order" and "billcore.order" get one id.
  std::string lower = text::AsciiLower(name);
  uint64_t a = Fnv1a(lower, 14695981039346656037ULL);
  // Seeding the second pass with the first result gives another 64 bits from the same text.
  uint64_t b = Fnv1a(lower, a ^ 0x9E3779B97F4A7C15ULL);
  char buffer[40];
  // The groups take all 128 bits: 32, 16 and 16 from a, 16 and 48 from b. Braces, dashes and 32
  // digits make 38 characters, which fit the buffer with their terminator.
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%04X-%012llX}",
                static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xFFFF),
                static_cast<unsigned>(a & 0xFFFF), static_cast<unsigned>(b >> 48),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
  return buffer;
}

std::string ClassesKey(std::string_view rest) {
  return std::string(registry::kClassesRoot) + "\\" + std::string(rest);
}

// Every key one class owns, for removal before a rewrite and on unregistration.
void RemoveClassKeys(registry::Batch& batch, const std::string& progId) {
  batch.DeleteKey(ClassesKey(progId));
  batch.DeleteKey(ClassesKey(progId + ".1"));
  batch.DeleteKey(ClassesKey("CLSID\\" + ClassIdOf(progId)));
}

}  // namespace

std::string ClassIdOf(std::string_view progId) {
  return GuidFrom(progId);
}
std::string TypeLibIdOf(std::string_view serverName) {
  return GuidFrom(std::string(serverName) + " type library");
}

int RegisterModule(const ServerModule& module, const std::string& libraryPath) {
  // LibraryPathOf answers an empty path when the lookup fails; nothing is written then.
  if (libraryPath.empty()) return kFail;
  registry::Batch batch;
  std::string typeLib = TypeLibIdOf(module.serverName);
  for (const ClassEntry& entry : module.classes) {
    std::string progId = module.serverName + "." + entry.className;
    std::string versioned = progId + ".1";
    std::string clsid = ClassIdOf(progId);
    std::string description = entry.className + " Class";
    // Queued ahead of this class's writes; after them it would remove what they set.
    RemoveClassKeys(batch, progId);

    batch.SetValue(ClassesKey(progId), "", description);
    batch.SetValue(ClassesKey(progId + "\\CLSID"), "", clsid);
    batch.SetValue(ClassesKey(progId + "\\CurVer"), "", versioned);
    batch.SetValue(ClassesKey(versioned), "", description);
    batch.SetValue(ClassesKey(versioned + "\\CLSID"), "", clsid);

    std::string classKey = ClassesKey("CLSID\\" + clsid);
    batch.SetValue(classKey, "", description);
    batch.SetValue(classKey + "\\ProgID", "", versioned);
    batch.SetValue(classKey + "\\VersionIndependentProgID", "", progId);
    batch.SetValue(classKey + "\\Programmable", "", "");
    batch.SetValue(classKey + "\\InprocServer32", "", libraryPath);
    batch.SetValue(classKey + "\\InprocServer32", "ThreadingModel", "Both");
    batch.SetValue(classKey + "\\TypeLib", "", typeLib);
  }
  std::string typeLibKey = ClassesKey("TypeLib\\" + typeLib);
  batch.DeleteKey(typeLibKey);
  batch.SetValue(typeLibKey + "\\1.0", "", module.serverName + " 1.0 Type Library");
  batch.SetValue(typeLibKey + "\\1.0\\0\\win32", "", libraryPath);
  return batch.Commit() ? kOk : kFail;
}

int UnregisterModule(const ServerModule& module) {
  registry::Batch batch;
  for (const ClassEntry& entry : module.classes)
    RemoveClassKeys(batch, module.serverName + "." + entry.className);
  batch.DeleteKey(ClassesKey("TypeLib\\" + TypeLibIdOf(module.serverName)));
  return batch.Commit() ? kOk : kFail;
}

Object* CreateFromModule(const ServerModule& module, const char* classId) {
  if (!classId) return nullptr;
  for (const ClassEntry& entry : module.classes) {
    if (!text::EqualsNoCase(ClassIdOf(module.serverName + "." + entry.className), classId))
      continue;
    std::unique_ptr<Object> object = entry.create();
    // Counted only once create() has returned, so a factory that throws leaves the count
    // unchanged.
    ++liveObjects;
    // Ownership passes to the caller as a raw pointer.
    return object.release();
  }
  return nullptr;
}

int CanUnloadNow() {
  return liveObjects.load() == 0 ? kOk : kFalse;
}

void ObjectReleaser::operator()(Object* object) const {
  if (!object) return;
  object->Deactivate();
  delete object;
  // Lowered last, so CanUnloadNow still answers kFalse while the destructor runs.
  --liveObjects;
}

std::string LibraryPathOf(const void* address) {
  Dl_info info{};
  // dladdr answers 0 when the address lies in no loaded library.
  if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

}  // namespace koval::com
