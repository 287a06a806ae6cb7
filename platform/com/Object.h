#pragma once
// Component objects of the middle tier. An object is created by ProgID for one operation and
// released after it; callers reach it through one of its interfaces (abstract classes shared by
// caller and server) or by name through its dispatch table.
#include <memory>
#include <string_view>

#include "platform/com/CallStatus.h"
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

template <class I>
class Ref;

// One call through a Ref: lives for the whole expression `ref->Method(...)`; the call's status
// is kept in the Ref as the call goes.
template <class I>
class CallThrough {
 public:
  explicit CallThrough(const Ref<I>& ref);
  CallThrough(const CallThrough&) = delete;
  CallThrough& operator=(const CallThrough&) = delete;
  I* operator->() const;

 private:
  const Ref<I>& ref_;
  CallScope scope_;
};

// A created object seen through interface I; empty when creation failed or I is not offered.
// Each call made with `->` records its status: Failed() tells whether the latest one completed.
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
  CallThrough<I> operator->() const { return CallThrough<I>(*this); }
  I& operator*() const { return *iface_; }
  Object* object() const { return object_.get(); }

  // The status of the latest call made through this reference.
  CallStatus LastStatus() const { return status_; }
  bool Failed() const { return status_ == CallStatus::Failed; }

 private:
  friend class CallThrough<I>;
  ObjectPtr object_;
  I* iface_ = nullptr;
  mutable CallStatus status_ = CallStatus::Succeeded;
};

template <class I>
CallThrough<I>::CallThrough(const Ref<I>& ref) : ref_(ref), scope_(&ref.status_) {}

template <class I>
I* CallThrough<I>::operator->() const {
  return ref_.iface_;
}

}  // namespace koval::com
