/*
 * Calls a component's method by name with Variant arguments. Invoke finds the method in the table,
 * checks the argument count, opens a CallScope and runs the stored function, which converts the
 * arguments through the ArgTo functions. A call that cannot be made is thrown as DispatchError,
 * while a method that fails its own work reports that through the call status.
 */
#include "platform/com/Dispatch.h"

#include <cmath>
#include <cstdio>

#include "platform/com/Object.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"

namespace koval::com {

std::string_view ParamTypeName(ParamType type) {
  switch (type) {
    case ParamType::Int:
      return "int";
    case ParamType::Double:
      return "double";
    case ParamType::Text:
      return "text";
    case ParamType::Variant:
      return "variant";
  }
  return "?";
}

int32_t ArgToInt(const Variant& arg) {
  switch (arg.type()) {
    case Variant::Type::Empty:
      return 0;
    case Variant::Type::Int:
      return arg.asInt();
    case Variant::Type::Double: {
      // Rounds halves to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. The
      // range is tested on the rounded value, so 2147483647.4 still fits.
      double d = std::nearbyint(arg.asDouble());
      if (d < INT32_MIN || d > INT32_MAX) throw DispatchError("number out of range");
      return static_cast<int32_t>(d);
    }
    case Variant::Type::Text: {
      // Read as every sent figure is: a whole one within the range of an integer.
      const std::optional<int32_t> value = text::ReadInteger(arg.str());
      if (!value) throw DispatchError("not an integer: " + std::string(text::Trim(arg.str())));
      return *value;
    }
    default:
      throw DispatchError("type mismatch: an integer was expected");
  }
}

double ArgToDouble(const Variant& arg) {
  switch (arg.type()) {
    case Variant::Type::Empty:
      return 0;
    case Variant::Type::Int:
    case Variant::Type::Double:
      return arg.asDouble();
    case Variant::Type::Text: {
      // Read as every sent figure is; one beyond the figures' bound is none.
      const std::string_view s = text::Trim(arg.str());
      const text::TypedFigure figure = text::ReadFigure(s);
      // A blank text is refused, although an Empty Variant counts as 0.
      if (s.empty() || !figure.IsFigure()) throw DispatchError("not a number: " + std::string(s));
      return figure.value;
    }
    default:
      throw DispatchError("type mismatch: a number was expected");
  }
}

std::string ArgToText(const Variant& arg) {
  switch (arg.type()) {
    case Variant::Type::Empty:
      return {};
    case Variant::Type::Int:
      return std::to_string(arg.asInt());
    case Variant::Type::Double: {
      char buffer[64];
      // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3"; from 1e15 on the
      // text takes the exponent form, "1e+15".
      std::snprintf(buffer, sizeof buffer, "%.15g", arg.asDouble());
      return buffer;
    }
    case Variant::Type::Text:
    case Variant::Type::Bytes:
      return arg.str();
    default:
      throw DispatchError("type mismatch: a text was expected");
  }
}

// The first match wins if a name was added twice. The pointer leads into the table's vector, so a
// later Add may invalidate it.
const DispatchMethod* DispatchTable::Find(std::string_view name) const {
  for (const DispatchMethod& method : methods_)
    if (text::EqualsNoCase(method.name, name)) return &method;
  return nullptr;
}

const DispatchMethod* DispatchTable::Find(int dispid) const {
  for (const DispatchMethod& method : methods_)
    if (method.dispid == dispid) return &method;
  return nullptr;
}

Variant DispatchTable::Invoke(Object& object, std::string_view name,
                              const std::vector<Variant>& args, CallStatus* status) const {
  const DispatchMethod* method = Find(name);
  if (!method) throw DispatchError("unknown method: " + std::string(name));
  if (args.size() != method->params.size())
    throw DispatchError(method->name + " takes " + std::to_string(method->params.size()) +
                        " arguments, got " + std::to_string(args.size()));
  // Opened after the checks above, so an unknown name or wrong count leaves *status untouched.
  // Arguments are converted inside the scope, and a failed conversion throws with the status still
  // Succeeded.
  CallScope call(status);
  return method->invoke(object, args);
}

// Lets the header's templates query an object while Object is only forward-declared there.
void* QueryInterfaceOf(Object& object, std::string_view iid) {
  return object.QueryInterface(iid);
}

}  // namespace koval::com
