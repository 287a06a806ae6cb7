#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "server/period/IOperatPanDianJi.h"

namespace koval {

class OperatPanDianJi final : public com::Component<IOperatPanDianJi> {
 public:
  Variant AddData(int32_t tableID, int32_t Sort, const std::string& Code) override;
  Variant ReadData(int32_t tableID) override;

  // One product as the exchange file takes it: its id written "%08d", then Name, fk, hd, cd, ys.
  using TerminalRow = std::array<std::string, 6>;

 private:
  // The products of the leaf categories whose code begins with Code, in id order; nullopt when
  // they could not be read (the frame has said why).
  static std::optional<std::vector<TerminalRow>> FillTerminalTable(const std::string& Code);
  // The codes read, counted per product and weight, as the rows of bill table tableID's body;
  // nothing when they could not be counted (the frame has said why).
  static Variant BuildStockCountTable(const std::vector<std::string>& codes, int32_t tableID);
};

}  // namespace koval
