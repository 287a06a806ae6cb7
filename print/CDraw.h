#pragma once
// The base of the page drawers. A drawer turns one print job and one page setup into pages: it
// counts rows, forms and pages, lays every page out in bands and columns, and draws title,
// header items, table, rows and footer on a device context, in the context's logical units.
// The print dialog owns one drawer of each kind, chooses one per job, and its print window calls
// LoadSettings, PrepareJob and then DrawPage for every page; the setting pages edit the records
// and counts below directly.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/DeviceContext.h"
#include "print/FontRecord.h"
#include "print/Geometry.h"
#include "print/NoteOffsetRecord.h"
#include "print/PageRecord.h"
#include "print/PrintJob.h"
#include "print/SetupFiles.h"

namespace koval::pressroom {

// The sign before an amount in yuan: the money grid draws it in its own cell, the capitals line
// speaks it as 人民币.
inline constexpr std::string_view kYuanSign = "￥";

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
};

struct HitResult {
  int kind = -1;  // 0 a column edge or the left margin, 1 a band line, -1 nothing
  int index = -1;
  bool operator==(const HitResult&) const = default;
};

class CDraw {
 public:
  static constexpr int kBandLines = 7;
  using BandLines = std::array<int, kBandLines>;

  explicit CDraw(PrintJob& job);
  virtual ~CDraw();
  CDraw(const CDraw&) = delete;
  CDraw& operator=(const CDraw&) = delete;

  // The virtual operations, in their slot order.
  virtual void Paginate();
  virtual void DrawRows(DeviceContext& dc, int x, int y, int page);
  virtual Point DrawTable(DeviceContext& dc, int x, int y, int page);
  virtual Point MeasureTitle(DeviceContext& dc, int x, int y, int endCol, int form, bool draw);
  virtual int PrepareJob();
  virtual void DefaultColumnWidths() = 0;
  virtual void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw,
                             int slot, int page) = 0;
  virtual void SelectPage(int page);

  // Page setups (see SetupFiles.h for the files). Load modes: 0 built-in defaults, 1 the first
  // named setup, 4 the second, 2 the file at path. Save modes: 1 the first, 5 the second, any
  // other the file at path.
  bool LoadSettings(int mode, const std::string& path);
  // A named setup (1 the first, 2 the second) as the print window loads it: whether the setup
  // file was missing or refused (the drawer unchanged), or applied with or without its companion.
  enum class StoredSetup { Missing, Refused, WithoutCompanion, Whole };
  StoredSetup LoadStoredSetup(int which);
  bool SaveSettings(int mode, const std::string& path);
  // The page record and fonts as SaveSettings writes them to an explicit path.
  std::string SetupFileImage();
  void LoadDefaults();
  bool DefaultFonts();

  // Draws one page; answers whether the index names a page of the job (an index beyond the last
  // page draws page 0).
  bool DrawPage(DeviceContext& dc, int page, int left, int top, int right, int bottom, bool guides);
  int LayoutPage(int left, int top, int right, int bottom, int page);
  // Whether the columns of every page lie within the paper's width once laid out for it.
  bool FitsPage(const Rect& page);

  // The paper (in logical units) the pages are laid out for: the columns are fitted to their
  // texts, those that do not fit the paper's width beside the others go onto further sheets,
  // and the pages are counted again.
  void TakePaper(const Rect& page);
  // Whether a form on the paper taken last holds a row under its bands (a preprinted form has
  // its rows where they are, and a paper not yet known sets no bound).
  bool HoldsARow() const;
  // The smallest character height any text is printed at: seven points at the setup's zoom.
  int SmallestTextHeight() const;
  static constexpr int kSmallestPoints = 7;
  // The height of a body row: the setup's, or more where the smallest text would not fit it (a
  // small zoom).
  int RowHeight() const;
  // A job's page is one row page (the rows of its forms) and one band of columns; the pages of
  // one row page follow each other, band by band.
  struct ColumnBand {
    int first = 0;  // the band's columns: first to end, end excluded
    int end = 0;
    // The key columns every sheet of a table wider than its paper shows, in their order, and
    // their widths there.
    std::vector<int> keys;
    std::vector<int> keyWidths;
    bool operator==(const ColumnBand&) const = default;
  };
  // The columns that tell the rows apart on every sheet of a table wider than its paper: the
  // first that numbers them (序号, 单据号, 编码 and the like) and the first that names them (产品,
  // 品名, 名称), among the first `end`.
  std::vector<int> KeyColumns(int end) const;
  int RowPage(int page) const;
  int BandOf(int page) const;

  // The smallest cell width in which DrawCellText draws the text at the font's own size (wrapped
  // into the lines a cell of that height holds, when its font wraps).
  int CellWidthFor(std::string_view text, const FontRecord& font, int cellHeight) const;

  // Text fitting: answers the bottom-right corner of the cell as given.
  Point DrawCellText(DeviceContext& dc, std::string_view text, Rect cell, FontRecord font,
                     bool draw);
  void DrawBoxLines(DeviceContext& dc, const Rect& rect, Point corner, uint32_t colour, int width,
                    bool left, bool top, bool right, bool bottom);

  // The money grid.
  void DrawHeadCell(DeviceContext& dc, const Rect& cell, std::string_view caption, bool money);
  void DrawMoneyCell(DeviceContext& dc, int positions, const Rect& cell, FontRecord font,
                     std::string_view text, bool head, bool zeroEmpty);
  void DrawFinanceLines(DeviceContext& dc, int positions, int left, int top, int right, int bottom);
  static std::string FormatMoneyDigits(std::string_view amount, bool head, bool zeroEmpty,
                                       int positions);
  static std::string FormatThousands(std::string_view amount);

  // Editing in the preview.
  void DrawPreviewHandles(DeviceContext& dc, int left, int top, int right, int bottom);
  HitResult HitTest(Point point, int pageLeft, int pageTop) const;
  void ApplyDrag(int kind, int index, int x, int y, int pageLeft, int pageTop);

  void SetClock(std::function<TimeOfDay()> clock) { m_clock = std::move(clock); }

  // The page setup and the job's counts and geometry.
  PageRecord m_page;
  FontRecord m_fontTitle, m_fontSubtitle, m_fontHead, m_fontBody, m_fontNote;
  NoteOffsetRecord m_noteOffsets;
  int m_nRowsPerForm = 12;  // as chosen; m_page holds the value laid out for the last page drawn
  // No setup was stored for the job and no rows per form chosen: a job longer than the default's
  // form takes as many rows per form as the paper holds.
  bool m_bRowsFollowPaper = false;
  // The rows a form on the current paper holds at most; 0 while the paper sets no bound.
  int m_nRowsPaperHolds = 0;
  int m_nRowsSaved = 0;
  int m_nRows = 0;
  int m_nForms = 0;
  int m_nRowPages = 0;  // pages by the rows alone
  int m_nPages = 0;     // row pages times bands
  std::vector<ColumnBand> m_bands{ColumnBand{}};
  // Each column's width on paper: as set, or wider where its texts need it; 0 not printed.
  std::array<int, kMaxColumns> m_shownWidths{};
  // The logical units of an inch (the screen's pixels per inch, the units at 100 %).
  int m_nUnitsPerInch = 96;
  int m_nStartPage = 1;
  Rect m_rcPage;
  int m_xLeft = 0;
  int m_xRight = 0;
  std::array<int, kMaxColumns + 1> m_colX{};
  std::vector<BandLines> m_forms;  // per form slot of the page
  int m_nFirstCol = 0;
  int m_nEndCol = 0;
  std::vector<std::string> m_columnNames;
  int m_nColumns = 0;
  std::vector<std::string> m_doubleHeadNames;
  std::array<int, kMaxColumns> m_doubleHeadMark{};
  std::array<int, kMaxColumns> m_moneyColumn{};
  std::string m_strSettingsPath;
  std::string m_strTitle;
  std::string m_strSubtitle;

 protected:
  // Forms per page and rows per form as the layout divides by them, within their ranges.
  int FormsPerPage() const;
  int ChosenRowsPerForm() const;
  // The rows per form laid out for a page: the last page may hold fewer (empty rows left out) or
  // one more (the capitals or remark row); the extra number adds four to every page.
  int RowsPerFormOfPage(int page) const;
  bool IsLastPage(int page) const { return RowPage(page) + 1 == m_nRowPages; }
  // The room a form needs under its rows: the bands of the setup, or more for what the drawer
  // prints there.
  virtual int RoomUnderRows() const;
  // The room a form's notes above the table need beyond the setup's bands: the title band keeps
  // one line for each row of them.
  virtual int RoomAboveTable() const { return 0; }
  // The rows per form the layout divides by: as chosen, or as many as the paper holds while they
  // follow the paper.
  int RowsPerFormForPaper() const;
  // The rows a form with its bands fits on the paper; 0 where the rows stand where a preprinted
  // form has them, the paper is not known or it holds no row under the bands.
  int RowsThePaperHolds() const;
  // The rows that fit under the bands of one form, less those a page adds; 0 or less where none.
  int RowsUnderTheBands() const;
  // Fits the columns to their texts (m_shownWidths); the base takes the widths as set.
  virtual void FitColumns();
  // The bands of the columns for the paper, and the page count from them.
  void CountPages();
  // The room of the table between the margins of the paper taken.
  int TableRoom() const;
  bool TotalsMode() const { return m_job.Mode == 2; }
  // The job's last row is its totals row, which the page setting moves to the form's last slot.
  bool MovesTotalsRow() const {
    return TotalsMode() && m_page.totalsInLastRow && m_job.Extra != kNoTotalsRow;
  }
  static constexpr int kNoTotalsRow = 2;
  // The job prints onto a form that carries its own title and lines: only its rows and notes.
  bool OntoPreprintedForm() const;
  int LeftShift() const { return m_noteOffsets.leftShiftOn ? m_noteOffsets.leftShift : 0; }
  // The left edge of column k, for any k (beyond the last column: the table's right edge).
  int ColumnEdge(int k) const;
  std::string MessageCaption() const {
    return (m_strTitle.empty() ? m_job.Title : m_strTitle) + "打印";
  }
  TimeOfDay Now() const { return m_clock(); }

  PrintJob& m_job;

 private:
  std::string SetupImage() const;
  void ApplySetupImage(const std::string& image);
  StoredSetup LoadNamedSetup(const char* mainExtension, const char* companionExtension, int active);
  bool LoadSetupFile(const std::string& path);
  // The file's page record and fonts when it holds a good setup; a damaged one is refused after
  // telling the operator, once: the same file read again as it was (a print run reloads its
  // setup) is refused quietly.
  RecordFileState ReadSetupFile(const std::string& path, std::string& image);
  void RefuseSetupFile(const std::string& path);
  bool SaveNamedSetup(const char* mainExtension, const char* companionExtension, int active);
  bool SaveSetupFile(const std::string& path);
  void ApplyColumnDrag(int index, int x, int pageLeft);
  void ApplyBandDrag(int index, int y, int pageTop);

  std::function<TimeOfDay()> m_clock;
  RefusedFiles refusedFiles_;
};

}  // namespace koval::pressroom
