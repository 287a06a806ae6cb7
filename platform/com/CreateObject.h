#pragma once
// Creating component objects by ProgID through the registry stand-in: the ProgID names a class
// id, the class id names its library, the library is loaded once and asked for the object.
// ProgIDs match without regard to case ("Billcore.BillTable", "billcore.ShowTable").
#include <string>
#include <string_view>

#include "platform/com/Object.h"

namespace koval::com {

// nullptr when the ProgID is not registered, its library cannot be loaded, or activation fails;
// whyNot (when given) then says which.
ObjectPtr CreateObject(std::string_view progId, std::string* whyNot = nullptr);

template <class I>
Ref<I> CreateInstance(std::string_view progId) {
  return Ref<I>(CreateObject(progId));
}

// What regsvr does: loads the library and calls its registration entry point. 0 on success.
int RegisterServerLibrary(const std::string& libraryPath, std::string* whyNot = nullptr);
int UnregisterServerLibrary(const std::string& libraryPath, std::string* whyNot = nullptr);

}  // namespace koval::com
