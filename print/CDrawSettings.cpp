// Loading, saving and defaulting the page setup of a drawer. A setup file is read whole and
// checked (SetupLimits.h) before anything of it is applied; a damaged one is refused with a
// message and leaves the drawer as it was.
#include <optional>

#include "platform/ui/MessageHook.h"
#include "print/CDraw.h"
#include "print/SetupFiles.h"
#include "print/SetupLimits.h"

namespace koval::pressroom {
namespace {

// A setup file is the page record followed directly by five font records; ReadSetupFile passes
// this length to ReadRecordFile, and the slicing offsets rest on the same layout.
constexpr size_t kSetupSize = PageRecord::kSize + 5 * FontRecord::kSize;

// One row of the default font table: which record of the drawer to fill, and with what. With
// setsFormat false, format is ignored and the record keeps the one it has.
struct FontDefault {
  FontRecord CDraw::*record;
  int32_t height;
  uint8_t underline;
  int32_t fixedSize;
  bool setsFormat;
  int32_t format;
};

constexpr FontDefault kFontDefaults[] = {
    {&CDraw::m_fontTitle, -26, 0, 0, true, 37}, {&CDraw::m_fontSubtitle, -20, 1, 0, true, 37},
    {&CDraw::m_fontHead, -16, 0, 0, true, 37},  {&CDraw::m_fontBody, -12, 0, 1, false, 0},
    {&CDraw::m_fontNote, -12, 0, 0, true, 36},
};

// The files keep the fonts as title, subtitle, notes, head, body.
constexpr FontRecord CDraw::*kFileFontOrder[] = {&CDraw::m_fontTitle, &CDraw::m_fontSubtitle,
                                                 &CDraw::m_fontNote, &CDraw::m_fontHead,
                                                 &CDraw::m_fontBody};

}  // namespace

void CDraw::LoadDefaults() {
  m_page.SetDefaults();
  m_noteOffsets = NoteOffsetRecord{};
  // The chosen rows per form follow the defaults, so pagination and layout agree with them.
  m_nRowsPerForm = m_page.rowsPerForm;
  // Only the defaults set this to true; applying a setup file sets it to false, since the rows
  // then come from the file.
  m_bRowsFollowPaper = true;
}

// Gives the five fonts one common face and then each its own height, underline and fixedSize from
// kFontDefaults. Nothing here can fail, so the result is true whatever happens, and LoadSettings
// ignores it.
bool CDraw::DefaultFonts() {
  LogFont base;
  base.height = -12;
  base.weight = 400;
  base.charSet = 134;
  base.outPrecision = 3;
  base.clipPrecision = 2;
  base.quality = 2;
  base.pitchAndFamily = 2;
  base.SetFaceName("宋体");
  for (const FontDefault& d : kFontDefaults) {
    FontRecord& record = this->*d.record;
    record.font = base;
    record.font.height = d.height;
    record.font.underline = d.underline;
    record.backColour = 0xFFFFFF;
    record.textColour = 0;
    record.fixedSize = d.fixedSize;
    // m_fontBody is the one row that skips this, so a reset leaves its earlier format standing.
    if (d.setsFormat) record.format = d.format;
  }
  return true;
}

// Mode 0 resets, 1 and 4 load the two named pairs, 2 loads the given path. For the pairs, false
// does not mean the drawer is unchanged: with the companion missing, page and fonts have been
// applied already, yet only Whole counts as success.
bool CDraw::LoadSettings(int mode, const std::string& path) {
  switch (mode) {
    case 0:
      LoadDefaults();
      DefaultFonts();
      DefaultColumnWidths();
      return true;
    case 1:
      return LoadNamedSetup("sty", "mov", 1) == StoredSetup::Whole;
    case 4:
      return LoadNamedSetup("ssy", "mmv", 2) == StoredSetup::Whole;
    case 2:
      return !path.empty() && LoadSetupFile(path);
    default:
      return false;
  }
}

// The second pair is saved under mode 5 but loaded under mode 4. Any mode other than 1 and 5
// writes a single file to path.
bool CDraw::SaveSettings(int mode, const std::string& path) {
  if (mode == 1) return SaveNamedSetup("sty", "mov", 1);
  if (mode == 5) return SaveNamedSetup("ssy", "mmv", 2);
  return SaveSetupFile(path);
}

std::string CDraw::SetupImage() const {
  std::string image = m_page.ToBytes();
  for (FontRecord CDraw::*font : kFileFontOrder) image += (this->*font).ToBytes();
  return image;
}

// The reverse of SetupImage, walking kFileFontOrder in the same order. It checks nothing itself,
// so pass only an image that ReadSetupFile has accepted, and copy m_page.rowsPerForm to
// m_nRowsPerForm afterwards, as both callers do.
void CDraw::ApplySetupImage(const std::string& image) {
  m_page = PageRecord::FromBytes(image);
  size_t offset = PageRecord::kSize;
  for (FontRecord CDraw::*font : kFileFontOrder) {
    this->*font = FontRecord::FromBytes(std::string_view(image).substr(offset));
    offset += FontRecord::kSize;
  }
}

// A missing file is reported to the caller without a message; a wrong read state or a failed limit
// check shows the refusal and gives Malformed. The caller's image is written only on Read.
RecordFileState CDraw::ReadSetupFile(const std::string& path, std::string& image) {
  RecordFile file = ReadRecordFile(path, kSetupSize);
  if (file.state == RecordFileState::Missing) return file.state;
  bool good = file.state == RecordFileState::Read;
  if (good) {
    const std::string_view bytes = file.bytes;
    // The checks return something that tests true when a limit is broken, hence the negation. The
    // first failure ends the font loop too.
    good = !SetupLimits::CheckPage(PageRecord::FromBytes(bytes));
    for (size_t f = 0; good && f < std::size(kFileFontOrder); ++f)
      good = !SetupLimits::CheckFont(
          FontRecord::FromBytes(bytes.substr(PageRecord::kSize + f * FontRecord::kSize)));
  }
  if (!good) {
    RefuseSetupFile(path);
    return RecordFileState::Malformed;
  }
  image = std::move(file.bytes);
  return RecordFileState::Read;
}

// The message depends on FirstTime, but the refusal does not: callers return their failure whether
// or not anything was shown.
void CDraw::RefuseSetupFile(const std::string& path) {
  if (!refusedFiles_.FirstTime(path)) return;
  ui::ShowMessage(MessageCaption(), "页面设置文件已损坏,不能使用:\n" + path,
                  ui::MessageIcon::Warning);
}

// Loads page and fonts alone; the note offsets, the active setup number and m_strSettingsPath stay
// as they were.
bool CDraw::LoadSetupFile(const std::string& path) {
  std::string image;
  if (ReadSetupFile(path, image) != RecordFileState::Read) return false;
  ApplySetupImage(image);
  m_nRowsPerForm = m_page.rowsPerForm;
  m_bRowsFollowPaper = false;
  return true;
}

CDraw::StoredSetup CDraw::LoadStoredSetup(int which) {
  return which == 1 ? LoadNamedSetup("sty", "mov", 1) : LoadNamedSetup("ssy", "mmv", 2);
}

// Loads a main file and its companion of note offsets, both named after m_strSettingsPath. The
// path is left on the main name after a missing or refused setup and on the companion name after a
// successful one; an empty main path changes nothing.
CDraw::StoredSetup CDraw::LoadNamedSetup(const char* mainExtension, const char* companionExtension,
                                         int active) {
  // Both names are derived before m_strSettingsPath is changed below.
  const std::string mainPath = WithExtension(m_strSettingsPath, mainExtension);
  const std::string companionPath = WithExtension(m_strSettingsPath, companionExtension);
  if (mainPath.empty()) return StoredSetup::Missing;
  m_strSettingsPath = mainPath;
  std::string image;
  if (const RecordFileState main = ReadSetupFile(mainPath, image); main != RecordFileState::Read)
    return main == RecordFileState::Missing ? StoredSetup::Missing : StoredSetup::Refused;
  // Both files are checked before either is applied: a bad companion refuses the setup whole.
  const RecordFile notes = ReadRecordFile(companionPath, NoteOffsetRecord::kSize);
  // Stays empty for a missing companion as well as a malformed one, so the state must be tested
  // separately below.
  std::optional<NoteOffsetRecord> offsets;
  if (notes.state == RecordFileState::Read) offsets = NoteOffsetRecord::FromBytes(notes.bytes);
  if (notes.state == RecordFileState::Malformed ||
      (offsets && SetupLimits::CheckNoteOffsets(*offsets))) {
    RefuseSetupFile(companionPath);
    return StoredSetup::Refused;
  }
  // Up to here only the path has changed. Every refusal has to return above this line, or a setup
  // would be applied in part.
  m_job.ActivePageSetup = active;
  ApplySetupImage(image);
  m_nRowsPerForm = m_page.rowsPerForm;
  m_bRowsFollowPaper = false;
  m_strSettingsPath = companionPath;
  // A missing companion is no refusal: page and fonts stand, and m_noteOffsets keeps its previous
  // values.
  if (!offsets) return StoredSetup::WithoutCompanion;
  m_noteOffsets = *offsets;
  return StoredSetup::Whole;
}

// Not const, unlike SetupImage: saving also puts the chosen rows back into the live page record.
std::string CDraw::SetupFileImage() {
  // The last page's layout may have changed the record's rows per form; the file keeps the
  // rows the operator chose.
  m_page.rowsPerForm = m_nRowsPerForm;
  return SetupImage();
}

bool CDraw::SaveSetupFile(const std::string& path) {
  if (WriteFileBytes(path, SetupFileImage())) return true;
  ui::ShowMessage(MessageCaption(), "保存设置失败!", ui::MessageIcon::Warning);
  return false;
}

// Writes the main file first, then the companion. If the main file fails, the companion and the
// active number are left alone; if only the companion fails, the result is false although the new
// main file is written and the setup is already active.
bool CDraw::SaveNamedSetup(const char* mainExtension, const char* companionExtension, int active) {
  const std::string mainPath = WithExtension(m_strSettingsPath, mainExtension);
  const std::string companionPath = WithExtension(m_strSettingsPath, companionExtension);
  if (!mainPath.empty()) m_strSettingsPath = mainPath;
  if (!SaveSetupFile(mainPath)) return false;
  m_job.ActivePageSetup = active;
  m_strSettingsPath = companionPath;
  if (WriteFileBytes(companionPath, m_noteOffsets.ToBytes())) return true;
  ui::ShowMessage(MessageCaption(), "保存设置失败!", ui::MessageIcon::Warning);
  return false;
}

// Pins the length on disk: a change to either record's size or to the font count stops the build
// here instead of making existing setup files unreadable.
static_assert(kSetupSize == 1120);

}  // namespace koval::pressroom
