// Page-setup files (a page record and its fonts), note-offset records and note files: a setup the
// limits accept must be one the drawer can lay out, so what it sizes from stays small.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "print/FontRecord.h"
#include "print/NoteFile.h"
#include "print/NoteOffsetRecord.h"
#include "print/PageRecord.h"
#include "print/SetupLimits.h"

using namespace koval::pressroom;

namespace {

void ReadSetup(std::string_view bytes) {
  if (bytes.size() >= PageRecord::kSize) {
    const PageRecord page = PageRecord::FromBytes(bytes);
    if (!SetupLimits::CheckPage(page)) {
      // What a page's drawing allocates and loops over.
      const long long rows = static_cast<long long>(page.formsPerPage) * page.rowsPerForm;
      if (rows < 1 || rows > 250) std::abort();
      page.CustomTitle();
    }
    if (bytes.size() >= PageRecord::kSize + FontRecord::kSize)
      SetupLimits::CheckFont(FontRecord::FromBytes(bytes.substr(PageRecord::kSize)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadSetup(bytes);
  // A setup of this system's defaults with the input written over it from the offset its first
  // two bytes give: files that differ from a good one in a few fields.
  if (size >= 2) {
    PageRecord defaults;
    defaults.SetDefaults();
    std::string setup = defaults.ToBytes() + std::string(FontRecord::kSize, '\0');
    const size_t at = (data[0] | data[1] << 8) % setup.size();
    setup.replace(at, std::min(size - 2, setup.size() - at), bytes.substr(2, setup.size() - at));
    ReadSetup(setup);
  }
  if (size >= NoteOffsetRecord::kSize)
    SetupLimits::CheckNoteOffsets(NoteOffsetRecord::FromBytes(bytes));
  NoteFile::Format(NoteFile::Parse(bytes));
  return 0;
}
