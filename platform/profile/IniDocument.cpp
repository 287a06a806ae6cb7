/*
 * Turns ini text into sections of lines and back, keeping each line's raw text so that entries and
 * comments nobody edits are written as they were read. The first element of sections_ has no name
 * and is left out of index_, so a lookup by name never reaches it. Lookups go through FindSection
 * and index_, which stores positions; adding a section must register its position, and erasing one
 * must rebuild the index. Where a name occurs twice, the first section answers for it.
 */
#include "platform/profile/IniDocument.h"

#include "platform/text/Trim.h"

namespace koval::profile {

using text::EqualsNoCase;
using text::Trim;

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  doc.sections_.push_back(Section{});
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    // A final newline does not produce an extra empty line: "a\nb\n" gives two lines.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // raw holds no line ending, so Serialize can put the caller's newline after it.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::string_view trimmed = Trim(raw);
    if (!trimmed.empty() && trimmed.front() == '[') {
      size_t close = trimmed.find(']');
      // "[ Net ] x" and "[Net" both give "Net". Only the trimmed name is kept, and Serialize
      // builds the header from it.
      std::string_view name =
          trimmed.substr(1, close == std::string_view::npos ? close : close - 1);
      doc.sections_.push_back(Section{std::string(Trim(name)), {}});
      doc.Index(doc.sections_.size() - 1);
      continue;
    }
    Line line{std::string(raw), {}, {}};
    // The first "=" splits the line: "Path = a=b" has the key "Path" and the value "a=b". Lines
    // without one, or starting with ";", keep an empty key, which the searches skip.
    size_t eq = raw.find('=');
    if (eq != std::string_view::npos && !trimmed.starts_with(';')) {
      line.key = std::string(Trim(raw.substr(0, eq)));
      line.value = std::string(Trim(raw.substr(eq + 1)));
    }
    doc.sections_.back().lines.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::Serialize(std::string_view newline) const {
  std::string out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& section = sections_[i];
    if (i > 0) {
      out += '[';
      out += section.name;
      out += ']';
      out += newline;
    }
    for (const Line& line : section.lines) {
      out += line.raw;
      out += newline;
    }
  }
  return out;
}

void IniDocument::Index(size_t section) {
  // emplace leaves an existing entry alone, so the first section of a name keeps its place in the
  // index.
  index_.emplace(text::AsciiLower(sections_[section].name), section);
}

// Erasing shifts the later positions, and a second section of the erased name may now be the
// first.
void IniDocument::RebuildIndex() {
  index_.clear();
  for (size_t i = 1; i < sections_.size(); ++i) Index(i);
}

IniDocument::Section* IniDocument::FindSection(std::string_view name) {
  auto it = index_.find(text::AsciiLower(name));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
  // Casting const away is sound here because the other overload changes nothing itself.
  return const_cast<IniDocument*>(this)->FindSection(name);
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  // When a key is repeated within the section, its first line wins.
  for (const Line& line : s->lines)
    if (!line.key.empty() && EqualsNoCase(line.key, key)) return line.value;
  return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const {
  return FindSection(section);
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  for (size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);
  return names;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const Line& line : s->lines)
      if (!line.key.empty()) keys.push_back(line.key);
  return keys;
}

void IniDocument::AddSection(std::string_view section) {
  // A default-constructed document has no sections. Without this nameless one, the new section
  // would land at position 0, where Serialize writes no header and Sections does not list it.
  if (sections_.empty()) sections_.push_back(Section{});
  if (FindSection(section)) return;
  sections_.push_back(Section{std::string(section), {}});
  Index(sections_.size() - 1);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  AddSection(section);
  // Fetched after AddSection, whose push_back may move the sections and leave earlier pointers
  // dangling.
  Section* s = FindSection(section);
  std::string raw = std::string(key) + "=" + std::string(value);
  for (Line& line : s->lines) {
    if (!line.key.empty() && EqualsNoCase(line.key, key)) {
      line = Line{raw, line.key, std::string(value)};
      return;
    }
  }
  // A new key goes after the section's last entry, before trailing blank lines.
  auto at = s->lines.end();
  while (at != s->lines.begin() && Trim((at - 1)->raw).empty()) --at;
  s->lines.insert(at, Line{raw, std::string(key), std::string(value)});
}

bool IniDocument::EraseKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return false;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (!it->key.empty() && EqualsNoCase(it->key, key)) {
      // Only the first match goes. The erase invalidates the iterator, so the loop must end here.
      s->lines.erase(it);
      return true;
    }
  }
  return false;
}

bool IniDocument::EraseSection(std::string_view section) {
  // Starting at 1 keeps the nameless section from being erased, even for an empty name.
  for (size_t i = 1; i < sections_.size(); ++i) {
    if (EqualsNoCase(sections_[i].name, section)) {
      sections_.erase(sections_.begin() + static_cast<long>(i));
      RebuildIndex();
      return true;
    }
  }
  return false;
}

}  // namespace koval::profile
