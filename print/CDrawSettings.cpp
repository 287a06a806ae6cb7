// Loading, saving and defaulting the page setup of a drawer.
#include "platform/ui/MessageHook.h"
#include "print/CDraw.h"
#include "print/SetupFiles.h"

namespace koval::pressroom {
namespace {

constexpr size_t kSetupSize = PageRecord::kSize + 5 * FontRecord::kSize;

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
}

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
    if (d.setsFormat) record.format = d.format;
  }
  return true;
}

bool CDraw::LoadSettings(int mode, const std::string& path) {
  switch (mode) {
    case 0:
      LoadDefaults();
      DefaultFonts();
      DefaultColumnWidths();
      return true;
    case 1:
      return LoadNamedSetup("sty", "mov", 1);
    case 4:
      return LoadNamedSetup("ssy", "mmv", 2);
    case 2:
      return !path.empty() && LoadSetupFile(path);
    default:
      return false;
  }
}

bool CDraw::SaveSettings(int mode, const std::string& path) {
  if (mode == 1) return SaveNamedSetup("sty", "mov", 1);
  if (mode == 5) return SaveNamedSetup("ssy", "mmv", 2);
  return !path.empty() && SaveSetupFile(path);
}

std::string CDraw::SetupImage() const {
  std::string image = m_page.ToBytes();
  for (FontRecord CDraw::*font : kFileFontOrder) image += (this->*font).ToBytes();
  return image;
}

void CDraw::ApplySetupImage(const std::string& image) {
  m_page = PageRecord::FromBytes(image);
  size_t offset = PageRecord::kSize;
  for (FontRecord CDraw::*font : kFileFontOrder) {
    this->*font = FontRecord::FromBytes(std::string_view(image).substr(offset));
    offset += FontRecord::kSize;
  }
}

bool CDraw::LoadSetupFile(const std::string& path) {
  // A short file fills the records from the front and leaves the rest as they were.
  std::string image = SetupImage();
  if (!ReadFileFront(path, image)) return false;
  ApplySetupImage(image);
  m_nRowsPerForm = m_page.rowsPerForm;
  return true;
}

bool CDraw::LoadNamedSetup(const char* mainExtension, const char* companionExtension, int active) {
  m_strSettingsPath = WithExtension(m_strSettingsPath, mainExtension);
  std::string image = SetupImage();
  if (!ReadFileFront(m_strSettingsPath, image)) return false;
  m_job.ActivePageSetup = active;
  ApplySetupImage(image);
  m_nRowsPerForm = m_page.rowsPerForm;

  m_strSettingsPath = WithExtension(m_strSettingsPath, companionExtension);
  std::string notes = m_noteOffsets.ToBytes();
  if (!ReadFileFront(m_strSettingsPath, notes)) return false;
  m_noteOffsets = NoteOffsetRecord::FromBytes(notes);
  return true;
}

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

bool CDraw::SaveNamedSetup(const char* mainExtension, const char* companionExtension, int active) {
  m_strSettingsPath = WithExtension(m_strSettingsPath, mainExtension);
  if (!SaveSetupFile(m_strSettingsPath)) return false;
  m_job.ActivePageSetup = active;
  m_strSettingsPath = WithExtension(m_strSettingsPath, companionExtension);
  if (WriteFileBytes(m_strSettingsPath, m_noteOffsets.ToBytes())) return true;
  ui::ShowMessage(MessageCaption(), "保存设置失败!", ui::MessageIcon::Warning);
  return false;
}

static_assert(kSetupSize == 1120);

}  // namespace koval::pressroom
