/*
 * Checks calls made by name at run time: a component's table takes a method name and a list of
 * Variants, converts each value to the parameter's type and calls the C++ method. ISample declares
 * two methods and builds their table, Sample implements them, and each test gets the table through
 * Sample's Dispatch() and then looks methods up or invokes them on that object. Describe joins its
 * three arguments with bars, so one string shows what every conversion gave.
 */
#include "platform/com/Dispatch.h"

#include <gtest/gtest.h>

#include "platform/com/Object.h"

namespace koval::com {
namespace {

class ISample {
 public:
  static constexpr std::string_view kIid = "ISample";
  virtual ~ISample() = default;
  virtual Variant Describe(int32_t number, const std::string& text, double real) = 0;
  virtual Variant Echo(const Variant& value) = 0;

  // The function-local static is built on the first call and the reference stays valid until the
  // program ends. Dispids 1 and 3 leave 2 unassigned, which the lookup by number needs in order to
  // find nothing.
  static const DispatchTable& DispatchInfo() {
    static const DispatchTable table = DispatchBuilder<ISample>()
                                           .Method("Describe", 1, &ISample::Describe)
                                           .Method("Echo", 3, &ISample::Echo)
                                           .Build();
    return table;
  }
};

class Sample final : public Component<ISample> {
 public:
  Variant Describe(int32_t number, const std::string& text, double real) override {
    // std::to_string writes a double with six decimals, so 2.5 shows as 2.500000.
    return Variant::Text(std::to_string(number) + "|" + text + "|" + std::to_string(real));
  }
  Variant Echo(const Variant& value) override { return value; }
};

TEST(Dispatch, TableCarriesNamesDispidsAndParameterTypes) {
  Sample sample;
  const DispatchTable& table = sample.Dispatch();
  // Registered as "Describe", so the lookup has to ignore case.
  const DispatchMethod* describe = table.Find("describe");
  ASSERT_NE(describe, nullptr);
  EXPECT_EQ(describe->dispid, 1);
  EXPECT_EQ(describe->params,
            (std::vector<ParamType>{ParamType::Int, ParamType::Text, ParamType::Double}));
  EXPECT_EQ(table.Find(3)->name, "Echo");
  EXPECT_EQ(table.Find(2), nullptr);
}

TEST(Dispatch, ArgumentsAreCoercedAsAutomationDid) {
  Sample sample;
  Variant answer = sample.Dispatch().Invoke(
      sample, "Describe", {Variant::Text(" 42 "), Variant::Int(7), Variant::Text("2.5")});
  EXPECT_EQ(answer.str(), "42|7|2.500000");
  // A number sent as text is read as every sent figure is.
  answer = sample.Dispatch().Invoke(
      sample, "Describe", {Variant::Text("1,234"), Variant(), Variant::Text("3,000,000,000.25")});
  // Grouping commas are dropped, and the empty Variant became empty text, hence nothing between
  // the bars.
  EXPECT_EQ(answer.str(), "1234||3000000000.250000");
  // The length is given because the first byte is NUL and would end a plain literal.
  Variant bytes = Variant::Bytes(std::string("\0\1", 2));
  EXPECT_EQ(sample.Dispatch().Invoke(sample, "Echo", {bytes}), bytes);
}

TEST(Dispatch, UnusableCallsAreRefused) {
  Sample sample;
  const DispatchTable& table = sample.Dispatch();
  EXPECT_THROW(table.Invoke(sample, "Describe", {Variant::Text("4x"), Variant(), Variant()}),
               DispatchError);
  EXPECT_THROW(table.Invoke(sample, "Describe", {Variant::Int(1)}), DispatchError);
  // Texts that only begin with a number, and numbers no typed figure is.
  for (const char* real : {"12箱", "1e5", "inf", "nan", "1000000000000", "0x1p3"})
    EXPECT_THROW(
        table.Invoke(sample, "Describe", {Variant::Int(1), Variant(), Variant::Text(real)}),
        DispatchError)
        << real;
  // 7.5 has a fraction, and 2147483648 is one more than an int32_t can hold.
  for (const char* integer : {"7.5", "2147483648", "12件"})
    EXPECT_THROW(
        table.Invoke(sample, "Describe", {Variant::Text(integer), Variant(), Variant::Int(0)}),
        DispatchError)
        << integer;
  EXPECT_THROW(table.Invoke(sample, "Nothing", {}), DispatchError);
  EXPECT_THROW(
      table.Invoke(sample, "Describe", {Variant::IntList({1}), Variant::Text(""), Variant::Int(0)}),
      DispatchError);
}

}  // namespace
}  // namespace koval::com
