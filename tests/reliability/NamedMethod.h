#pragma once
// A middle-tier method named as mtcall names it ("ProgID.Method"): its object, created as a caller
// creates one, and its entry in the object's dispatch table.
#include <stdexcept>
#include <string>

#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"

namespace koval::test {

struct NamedMethod {
  com::ObjectPtr object;
  const com::DispatchMethod* method = nullptr;
};

// Throws when there is no such object, or no such method taking `arguments` arguments.
inline NamedMethod FindMethod(const std::string& name, size_t arguments) {
  const size_t dot = name.rfind('.');
  NamedMethod found{com::CreateObject(name.substr(0, dot)), nullptr};
  if (!found.object) throw std::runtime_error("cannot create " + name);
  found.method = found.object->Dispatch().Find(name.substr(dot + 1));
  if (!found.method || found.method->params.size() != arguments)
    throw std::runtime_error(name + " takes other arguments");
  return found;
}

}  // namespace koval::test
