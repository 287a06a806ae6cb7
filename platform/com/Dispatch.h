#pragma once
// Name-based calls, as a dispatch interface offered them: one small table per interface with each
// method's name, DISPID and parameter types, built from the interface's member functions so the
// table cannot drift from the C++ signature.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/CallStatus.h"
#include "platform/com/Variant.h"

namespace koval::com {

class Object;

enum class ParamType { Int, Double, Text, Variant };
std::string_view ParamTypeName(ParamType type);

// An argument that cannot be coerced to its parameter's type, or a wrong argument count.
class DispatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Coercions as the automation layer applied them to arguments.
int32_t ArgToInt(const Variant& arg);
double ArgToDouble(const Variant& arg);
std::string ArgToText(const Variant& arg);

struct DispatchMethod {
  std::string name;
  int dispid = 0;
  std::vector<ParamType> params;
  std::function<Variant(Object&, const std::vector<Variant>&)> invoke;
};

class DispatchTable {
 public:
  const DispatchMethod* Find(std::string_view name) const;
  const DispatchMethod* Find(int dispid) const;
  const std::vector<DispatchMethod>& Methods() const { return methods_; }

  // Invokes by name; throws DispatchError for an unknown name or unusable arguments. The call's
  // status goes to *status when given.
  Variant Invoke(Object& object, std::string_view name, const std::vector<Variant>& args,
                 CallStatus* status = nullptr) const;

  void Add(DispatchMethod method) { methods_.push_back(std::move(method)); }

 private:
  std::vector<DispatchMethod> methods_;
};

void* QueryInterfaceOf(Object& object, std::string_view iid);

namespace detail {

template <class T>
struct ParamTraits;
template <>
struct ParamTraits<int32_t> {
  static constexpr ParamType type = ParamType::Int;
  static int32_t From(const Variant& v) { return ArgToInt(v); }
};
template <>
struct ParamTraits<double> {
  static constexpr ParamType type = ParamType::Double;
  static double From(const Variant& v) { return ArgToDouble(v); }
};
template <>
struct ParamTraits<std::string> {
  static constexpr ParamType type = ParamType::Text;
  static std::string From(const Variant& v) { return ArgToText(v); }
};
template <>
struct ParamTraits<Variant> {
  static constexpr ParamType type = ParamType::Variant;
  static Variant From(const Variant& v) { return v; }
};

template <class A>
using Plain = std::remove_cvref_t<A>;

template <class I, class... A, size_t... N>
Variant Call(I* self, Variant (I::*fn)(A...), const std::vector<Variant>& args,
             std::index_sequence<N...>) {
  return (self->*fn)(ParamTraits<Plain<A>>::From(args[N])...);
}

}  // namespace detail

// Builds the table of interface I:
//   static const DispatchTable& DispatchInfo() {
//     static const DispatchTable table = DispatchBuilder<IFoo>().Method("Bar", 1,
//     &IFoo::Bar).Build(); return table;
//   }
template <class I>
class DispatchBuilder {
 public:
  template <class... A>
  DispatchBuilder& Method(std::string name, int dispid, Variant (I::*fn)(A...)) {
    DispatchMethod method;
    method.name = std::move(name);
    method.dispid = dispid;
    method.params = {detail::ParamTraits<detail::Plain<A>>::type...};
    method.invoke = [fn](Object& object, const std::vector<Variant>& args) {
      auto* self = static_cast<I*>(QueryInterfaceOf(object, I::kIid));
      if (!self) throw DispatchError("the object does not offer this interface");
      return detail::Call(self, fn, args, std::index_sequence_for<A...>{});
    };
    table_.Add(std::move(method));
    return *this;
  }
  DispatchTable Build() { return std::move(table_); }

 private:
  DispatchTable table_;
};

}  // namespace koval::com
