#pragma once
// Component objects of the middle tier. An object is created by ProgID for one operation and
// released after it; callers reach it through one of its interfaces (abstract classes shared by
// caller and server) or by name through its dispatch table.
#include <memory>
#include <string_view>

#include "platform/com/Dispatch.h"

namespace koval::com {

class Object {
 public:
  virtual ~Object() = default;
  virtual void* QueryInterface(std::string_view iid) = 0;
  virtual const DispatchTable& Dispatch() const = 0;

  // The transaction-server activation stubs: there is no object context to fetch here.
  virtual bool Activate() { return true; }
  virtual void Deactivate() {}
  virtual bool CanBePooled() const { return true; }
};

// Base of every component class with one dual interface I. I declares kIid and DispatchInfo().
template <class I>
class Component : public Object, public I {
 public:
  void* QueryInterface(std::string_view iid) override {
    return iid == I::kIid ? static_cast<I*>(this) : nullptr;
  }
  const DispatchTable& Dispatch() const override { return I::DispatchInfo(); }
};

struct ObjectReleaser {
  void operator()(Object* object) const;
};
using ObjectPtr = std::unique_ptr<Object, ObjectReleaser>;

// A created object seen through interface I; empty when creation failed or I is not offered.
template <class I>
class Ref {
 public:
  Ref() = default;
  explicit Ref(ObjectPtr object)
      : object_(std::move(object)),
        iface_(object_ ? static_cast<I*>(object_->QueryInterface(I::kIid)) : nullptr) {
    if (!iface_) object_.reset();
  }
  explicit operator bool() const { return iface_ != nullptr; }
  I* operator->() const { return iface_; }
  I& operator*() const { return *iface_; }
  Object* object() const { return object_.get(); }

 private:
  ObjectPtr object_;
  I* iface_ = nullptr;
};

}  // namespace koval::com
