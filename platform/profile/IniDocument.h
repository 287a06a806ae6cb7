#pragma once
// The ini text model shared by the private-profile files and the registry stand-in: sections and
// keys are found without regard to ASCII case, and a rewrite keeps every line it did not change.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval::profile {

class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);
  std::string Serialize(std::string_view newline = "\r\n") const;

  // The value as written after "=", blanks around it removed; nullopt when the key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  void AddSection(std::string_view section);
  bool EraseKey(std::string_view section, std::string_view key);
  bool EraseSection(std::string_view section);

 private:
  struct Line {
    std::string raw;
    std::string key;  // empty for lines that are no entry
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  void Index(size_t section);
  void RebuildIndex();

  std::vector<Section> sections_;  // the first one holds the lines before any "[section]"
  // The first section of each name, by its name in lower case: the registry's file holds
  // hundreds of keys and every server call looks some of them up.
  std::map<std::string, size_t> index_;
};

}  // namespace koval::profile
