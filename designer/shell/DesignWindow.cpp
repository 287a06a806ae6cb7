/*
 * Maps each slot to the function that makes its window. The map lives inside a function, so a
 * registration made by a static object in another library finds it constructed, whatever the
 * initialisation order.
 */
#include "designer/shell/DesignWindow.h"

#include <map>

namespace koval::designer {
namespace {

std::map<DesignSlot, DesignWindowMaker>& Makers() {
  static std::map<DesignSlot, DesignWindowMaker> makers;
  return makers;
}

}  // namespace

void RegisterDesignWindow(DesignSlot slot, DesignWindowMaker maker) {
  Makers()[slot] = std::move(maker);
}

DesignWindow* MakeDesignWindow(DesignSlot slot, QWidget* parent) {
  auto it = Makers().find(slot);
  // An emptied registration stays in the map, and calling an empty std::function would throw, so
  // both cases answer nullptr.
  return it == Makers().end() || !it->second ? nullptr : it->second(parent);
}

bool HasDesignWindow(DesignSlot slot) {
  auto it = Makers().find(slot);
  return it != Makers().end() && it->second;
}

DesignWindowRegistration::DesignWindowRegistration(DesignSlot slot,
                                                   const DesignWindowMaker& maker) {
  RegisterDesignWindow(slot, maker);
}

}  // namespace koval::designer
