#pragma once
// The preview and print window of the print dialog: the chosen drawer paints the current page
// in it as it will come out of the printer, at the page setup's zoom or fitted whole into the
// window, and the print runs go through it. It owns the printer: the default printer, overridden
// by the layout's printer file ("<layout>.PRT"), its paper measured in the drawer's logical units
// (PreviewGeometry.h). In normal view the column edges and band lines can be dragged with the
// mouse; the right button switches between normal and whole-page view.
#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/MessageHook.h"
#include "print/CDraw.h"
#include "print/DevModeRecord.h"
#include "print/DeviceContext.h"
#include "print/PreviewGeometry.h"
#include "print/PrintJob.h"

class QPainter;
class QPrinter;

namespace koval::pressroom {

class CPrintWnd : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kControlId = 1111;

  explicit CPrintWnd(PrintJob& job);
  ~CPrintWnd() override;

  // Places the window in its parent and resets its state; the drawer must be set before.
  virtual bool Create(const QRect& rect, QWidget* parent, int id);
  // Finds the printer and loads the page setup into the drawer; false after telling the operator
  // that there is no printer (the window then stays uninitialised and shows nothing).
  bool Initialize();
  void UpdateLayout();
  // preview: the current page on the painter of the window; else the page range on the printer.
  void RenderPages(bool preview, QPainter* painter = nullptr);
  // Prints the page range; false when nothing or not all was printed: the printer failed (the
  // operator is told) or the run was cancelled (the document is thrown away). `ended` runs once
  // the run is over, before the operator is told how it went.
  bool PrintPages(const std::function<void()>& ended = {});
  // Mode 2 applies the printer file over the current settings; -1 restores the saved copy.
  void LoadPrinterSettings(int mode);
  bool SavePrinterSettings();
  void ToggleWholePage();

  // The print title: the page setup's custom title when it is on, else the job's.
  std::string TitleText() const;
  // The paper in hundredths of a millimetre; 0 without a printer.
  int PaperWidthHundredths() const;
  int PaperHeightHundredths() const;

  // Every printed page's drawing goes to a log of its own (for checks of what was printed).
  void SetPrintRecorder(std::vector<PaintLog>* pages) { printedPages_ = pages; }

  CDraw* m_pDraw = nullptr;
  std::string m_strSettingsPath;
  int m_nZoom = 100;
  bool m_bNeedInit = true;
  bool m_bWholePage = false;
  bool m_bCancel = false;
  int m_nCopies = 1;
  int m_nFirstPage = 0;
  int m_nLastPage = -1;
  int m_nCurPage = 0;
  HitResult m_hit;
  int m_nDragStartX = -1;
  int m_nDragStartY = -1;
  bool m_bMoved = false;
  QPoint m_lastPoint;
  Rect m_rcPage;
  Rect m_rcDrawn;
  DeviceMeasures m_measures;
  DevModeRecord m_devMode;
  DevModeRecord m_savedDevMode;
  std::unique_ptr<QPrinter> m_printer;

 signals:
  void WholePageToggled(bool wholePage);
  // The pages are laid out anew (the first start, another paper, zoom or setup): their count and
  // the paper may have changed.
  void LaidOut();
  // The zoom asked for left a form no row on the paper: the pages are laid out at the zoom given.
  void ZoomLimited(int wanted, int zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void Measure();
  // The page and the scroll ranges for the viewport's size now; false for a window without room.
  bool PlacePage();
  void ScheduleInitialize();
  bool LoadStoredSetup(bool first);
  bool PrintRange(const std::function<void()>& ended = {});
  void SaveSnapshot();
  void ApplyMapping(DeviceContext& dc) const;
  void DrawTrackingLine(QPainter& painter) const;
  bool Dragging() const { return m_nDragStartX >= 0 || m_nDragStartY >= 0; }
  void Tell(const std::string& text, ui::MessageIcon icon = ui::MessageIcon::Warning) const;

  PrintJob& job_;
  bool initScheduled_ = false;
  bool initFailed_ = false;
  std::string lastSnapshot_;
  RefusedFiles refusedFiles_;
  std::vector<PaintLog>* printedPages_ = nullptr;
};

}  // namespace koval::pressroom
