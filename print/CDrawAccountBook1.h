#pragma once
// The default page drawer: per form a title area with the title and a header line, the top note
// or a row of header items, the table with its head row and double heads, the body rows, the
// bottom note or a second row of header items and the lines of the job's note file; a footer
// with the page number on every page, and in totals mode the total in Chinese capitals on the
// last page. The other drawers are told as differences from this one and share its code.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "print/CDraw.h"

namespace koval::pressroom {

class CDrawAccountBook1 : public CDraw {
 public:
  explicit CDrawAccountBook1(PrintJob& job);

  void Paginate() override;
  void DrawRows(DeviceContext& dc, int x, int y, int page) override;
  Point DrawTable(DeviceContext& dc, int x, int y, int page) override;
  Point MeasureTitle(DeviceContext& dc, int x, int y, int endCol, int form, bool draw) override;
  int PrepareJob() override;
  void DefaultColumnWidths() override;
  void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw, int slot,
                     int page) override;

  // Reads the install folder from the registry; false only after an unexpected failure, which
  // it reports.
  bool ReadInstallPath();
  // "￥" (then "负" for a negative amount) and every digit position with its unit, from the
  // highest, rounded to the fen; a refusal text for amounts of 10^12 and more, which have no
  // units, and for what is no number.
  static std::string AmountInCapitals(double value);
  // A currency amount as the user would type it ("1,234.50", "-3"); nullopt when it is none.
  static std::optional<double> ParseCurrency(std::string_view text);

  // Where the rows of a form go: the job's row index and its slot (from 1).
  struct PlacedRow {
    int row = 0;
    int slot = 0;
    bool operator==(const PlacedRow&) const = default;
  };
  std::vector<PlacedRow> FormRows(int formNumber, int formIndexOnPage, int slotCount) const;
  std::string PageNumberText(int page) const;
  // The line on the last page that spells the total out.
  std::string CapitalsLineText() const;
  // Whether the body cells of a column are drawn, and how many times a header item with this
  // label is drawn in its place.
  virtual bool DrawsColumn(int column) const { return true; }
  virtual int ItemCopies(const std::string& label) const { return 1; }

  std::string m_strInstallPath;
  std::string m_strTopNote;
  // The one character height of the heading row, as the columns are laid out now.
  int m_nHeadHeight = 0;

 protected:
  struct TableBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int page = 0;
  };
  struct ItemRowStyle {
    int divisor = 5;
    bool lastRight = true;         // the last place ends at the table's right edge
    bool fifthSpansTable = false;  // the fifth place starts at the table's left edge
  };

  // Every column as wide as its texts need at their size (the heading row at one size for all
  // columns, as large as their widths allow down to the smallest size).
  void FitColumns() override;
  // The money grid's positions of a column (0: none), and whether its body cells are drawn in it.
  virtual int MoneyPositions(int column) const;
  virtual bool BodyInMoneyGrid(int column) const { return false; }
  // The top and bottom of a column's heading box in a table whose top is y.
  std::pair<int, int> HeadBox(int column, int y) const;

  void TakeColumnHeads();
  void TakeDoubleHeads();
  void ScaledColumnWidths();
  void SetBandDefaults();
  int TableLeft() const { return m_colX[m_nFirstCol]; }
  int TableRight() const { return m_colX[m_nEndCol]; }

  // Keeps the notes font's format while a page frame writes its alignments into it.
  class KeptNoteFormat {
   public:
    explicit KeptNoteFormat(FontRecord& font) : font_(font), format_(font.format) {}
    ~KeptNoteFormat() { font_.format = format_; }
    KeptNoteFormat(const KeptNoteFormat&) = delete;
    KeptNoteFormat& operator=(const KeptNoteFormat&) = delete;

   private:
    FontRecord& font_;
    int32_t format_;
  };

  // Title area.
  struct TitleShares {
    int subtitle = 0;
    int title = 0;
    int headerLine = 0;
  };
  void TakeTitle();
  TitleShares ShareTitleBand() const;
  Point DrawHeaderLine(DeviceContext& dc, int right, int top, int height, bool draw);
  // How far left of the table the title box stands, and what is drawn beside the title.
  virtual int TitleShift() const { return 0; }
  // The title's box over the table: wider where the title does not fit the table.
  Rect TitleBox(Rect box) const;
  virtual void DrawBesideTitle(DeviceContext& dc, int right, int titleBottom, int titleHeight,
                               bool draw) {}

  // Table.
  virtual std::string HeadCaption(int column) const;
  virtual bool MoneyHeadBox(int column) const;
  virtual int ColumnLineBottom(int column, int page, int bottom) const;
  virtual bool DrawsRowLine(int r) const { return true; }
  virtual void DrawMoneyColumns(DeviceContext& dc, const TableBox& table);
  virtual void DrawColumnLines(DeviceContext& dc, const TableBox& table);
  void DrawColumnHeads(DeviceContext& dc, const TableBox& table);
  void DrawDoubleHeads(DeviceContext& dc, const TableBox& table);
  void DrawGroup(DeviceContext& dc, const TableBox& table, int first, int end,
                 const std::string& entry);
  void DrawRowLines(DeviceContext& dc, int page);
  void DrawBorder(DeviceContext& dc, const TableBox& table);

  // Rows.
  virtual int TotalsSlot(int slotCount, int formIndexOnPage) const;
  virtual void DrawBodyRow(DeviceContext& dc, const std::vector<std::string>& cells, int row,
                           const Rect& slot, int formIndexOnPage);
  virtual void DrawFormExtras(DeviceContext& dc, int formNumber, int formIndexOnPage) {}
  virtual std::optional<Rect> PageNumberBox(int page) const;
  virtual void DrawTotalsLine(DeviceContext& dc, int page);
  Rect SlotBox(int formIndexOnPage, int slot, int left, int right) const;
  void DrawBodyCell(DeviceContext& dc, int column, const std::string& text, const Rect& box);
  static std::string PreparedCellText(const std::string& text);
  std::string TotalsFigures() const;
  bool HoldsLastRow(int formNumber) const;

  // Page frame.
  virtual bool AppendsTime() const { return true; }
  std::string ItemText(int index) const;
  bool NamesHeaderItem(int index) const;
  // A note that does not fit its box even at the smallest size runs on to the paper's right
  // margin.
  Rect NoteBox(std::string_view text, Rect box) const;
  void DrawNote(DeviceContext& dc, const std::string& text, const Rect& box, int32_t format,
                bool draw);
  void DrawItemRow(DeviceContext& dc, const NoteOffsetRecord::Places& places, int top, int bottom,
                   ItemRowStyle style, bool draw);
  // The rows of notes that stand right above the table, each a note's text and the places of
  // its items when the header positions are in use.
  struct NoteRow {
    std::string text;
    const NoteOffsetRecord::Places* places = nullptr;
  };
  virtual std::vector<NoteRow> RowsAboveTable() const;
  // A note's items (runs of two blanks or more part them) on as many lines as the paper's width
  // needs, each line as full as it holds; an item wider than a line has one to itself.
  std::vector<std::string> NoteLines(const std::string& note) const;
  // A line of notes: its text at its size (at least the smallest) with the cell's margins.
  int NoteLineHeight() const;
  // The line the title band keeps at its foot for each row of notes: one at the notes' own size,
  // whatever the zoom.
  int KeptNoteLine() const;
  // The height a note's box needs to hold the note whole in `width`: one line, or the lines it
  // wraps into between its words at the smallest size, with the cell's margins.
  int NoteHeight(std::string_view note, int width) const;
  // The lines the bottom note takes beyond the one under the rows kept for it.
  int BottomNoteExtra() const;
  // The rows above the table, from the top down to the table's top rule, left `shift` units off
  // the table's left edge; a row of placed items keeps one line.
  void DrawRowsAboveTable(DeviceContext& dc, int formIndexOnPage, int shift, ItemRowStyle style,
                          bool draw);
  void DrawTopRow(DeviceContext& dc, int formIndexOnPage, bool draw);
  void DrawBottomRow(DeviceContext& dc, int formIndexOnPage, bool draw);
  void DrawNoteFileLines(DeviceContext& dc, int formIndexOnPage, bool draw, int dx, int dy);
  // The bottom note, the note file's shown lines and the page number under the rows.
  int RoomUnderRows() const override;
  // The lines of the rows above the table beyond the one each row has in the title band (where
  // the zoom makes their smallest size larger than their own, or they wrap), and a small gap
  // under the row right above the table when it holds text and the table is ours to draw.
  int RoomAboveTable() const override;

 private:
  // The widths the body texts of each column need, kept while the rows, the body font, the row
  // height and the smallest size stay as they were (a large job is measured once).
  struct BodyFit {
    size_t rowsHash = 0;
    size_t rowsSize = 0;
    FontRecord font;
    int rowHeight = 0;
    int smallest = 0;
    int columns = 0;
    std::vector<int> widths;
  };
  const std::vector<int>& BodyWidths();
  BodyFit bodyFit_;
};

}  // namespace koval::pressroom
