#pragma once
// Names stored before their limits were kept that the workstations cannot hold whole: a
// definition's or its module's name over the rights tree's 40 bytes (the rights window shows it
// cut), an operator's name over the 20 bytes its login and its bills hold (its saves and audits
// fail). The login tells them, so whoever can rename them knows which to rename.
#include <cstdint>
#include <string>

namespace koval::quotawatch {

// Gathers them as the login reads the set: the definitions in id order, then the operators.
class NamesToChange {
 public:
  // A definition's row; a detail table's row carries its head's name and is not given.
  void AddDefinition(int32_t id, const std::string& name, const std::string& module);
  void AddOperator(const std::string& name);

  // The text that tells them, one line each and where each is renamed; empty when there is none.
  std::string Text() const;

 private:
  std::string definitions_;
  std::string operators_;
};

}  // namespace koval::quotawatch
