#pragma once
// The document of the single-document frame: it holds no data of its own.
#include <string>

namespace koval::client {

class CTradedeskDoc {
 public:
  bool OnNewDocument();
  const std::string& Title() const { return title_; }

 private:
  std::string title_;
};

}  // namespace koval::client
