/*
 * Charts one series over a period and lets the operator copy or print the picture. LoadChartData
 * checks the dates and period type, asks the server, and only with data in hand replaces m_series,
 * the chart type and the title that DrawChart reads. Opening the dialog loads a line chart;
 * afterwards the line and bar buttons reload it, so a changed date or period type takes effect on
 * the next press.
 */
#include "client/query/CMyPictureDlg.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QValueAxis>

#include "client/query/QueryCommon.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "server/trees/ITreeQuery.h"

namespace koval::client {
namespace {

// Indexed by the position in PeriodCombo, so the order must match the entries OnInitDialog adds: 0
// is by day, 4 by year.
const char* const kAxisTitles[] = {"按日显示", "按周显示", "按月显示", "按季显示", "按年显示"};

}  // namespace

CMyPictureDlg::CMyPictureDlg(QWidget* parent)
    : QDialog(parent),
      PeriodCombo(new QComboBox(this)),
      StartDate(new CFlatDatetime1(this)),
      EndDate(new CFlatDatetime1(this)),
      Chart(new QChartView(this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      BarButton(new CXPButton(QStringLiteral("柱形图显示(&B)"), this)),
      LineButton(new CXPButton(QStringLiteral("折线图显示(&Z)"), this)),
      CopyButton(new CXPButton(QStringLiteral("复制数据到剪切板(&D)"), this)),
      PrintButton(new CXPButton(QStringLiteral("打印图形(&P)"), this)) {
  setWindowTitle(QStringLiteral("图形对比分析"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  // Today stands in for a start or end that OnInitDialog cannot parse from the opener's strings.
  StartDate->setDate(QDate::currentDate());
  EndDate->setDate(QDate::currentDate());
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("对比期间:"), this));
  top->addWidget(StartDate);
  top->addWidget(new QLabel(QStringLiteral("至"), this));
  top->addWidget(EndDate);
  top->addWidget(PeriodCombo);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {BarButton, LineButton, CopyButton, PrintButton, ExitButton})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Chart, 1);
  layout->addLayout(buttons);
  resize(900, 560);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(LineButton, &QPushButton::clicked, this, [this] { LoadChartData(3); });
  connect(BarButton, &QPushButton::clicked, this, [this] { LoadChartData(1); });
  connect(CopyButton, &QPushButton::clicked, this, &CMyPictureDlg::OnCopyChart);
  connect(PrintButton, &QPushButton::clicked, this, &CMyPictureDlg::OnPrintChart);
}

int CMyPictureDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CMyPictureDlg::OnInitDialog() {
  // exec may run again on the same dialog; without the clear the five entries would be added
  // twice.
  PeriodCombo->clear();
  for (const char* period : {"日", "周", "月", "季", "年"})
    PeriodCombo->addItem(QString::fromUtf8(period));
  PeriodCombo->setCurrentIndex(0);
  if (auto start = query::ParseChartDate(m_strBTime))
    StartDate->setDate(QDate(start->year, start->month, start->day));
  if (auto end = query::ParseChartDate(m_strETime))
    EndDate->setDate(QDate(end->year, end->month, end->day));
  // The first load runs before the modal loop, and after the dates and the combo are set because
  // it reads them.
  LoadChartData(3);
  raise();
}

// Works in two stages: up to the empty-data test, a return leaves the chart, its type and its
// title as they were; past it, all three change together.
void CMyPictureDlg::LoadChartData(int chartType) {
  if (StartDate->date() > EndDate->date()) {
    Prompt(std::string(query::kDatesReversed), ui::MessageIcon::Warning);
    return;
  }
  WaitingProgram waiting("装载数据");
  // The period strings follow the date fields from here on, even if a later check refuses, and
  // they are what the server is asked with.
  m_strBTime = DateText(StartDate->date());
  m_strETime = DateText(EndDate->date());
  const int period = PeriodCombo->currentIndex();
  // A combo box with nothing selected reports -1, which is no period type. The waiting notice is
  // ended before the prompt here and in the refusals below.
  if (period < 0) {
    waiting.End();
    Prompt("请选择期间类型!", ui::MessageIcon::Warning);
    return;
  }
  const query::ChartDate start{StartDate->date().year(), StartDate->date().month(),
                               StartDate->date().day()};
  const query::ChartDate end{EndDate->date().year(), EndDate->date().month(),
                             EndDate->date().day()};
  // An empty text means the period type suits the dates; any other text is the reason shown to the
  // operator.
  if (const std::string refusal = query::PeriodRefusal(period, start, end); !refusal.empty()) {
    waiting.End();
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  ServerAsk<ITreeQuery> queries("Billcore.TreeQuery");
  if (!queries) return;
  const std::optional<Variant> answer = queries([&](ITreeQuery& t) {
    return t.FillTBData(m_nTableID, m_strBTime, m_strETime, m_nID1, m_strTreeID, m_nDetailTreeID,
                        m_nType, period);
  });
  // No answer and an answer that cannot be read both end up as an empty optional.
  auto series = !answer ? std::nullopt : query::ReadChartSeries(*answer, period);
  // A failed server call has told the operator already; the chart keeps what it showed.
  if (!series) return;
  if (series->values.empty()) {
    waiting.End();
    Prompt("查询期间没有数据!", ui::MessageIcon::Warning);
    return;
  }
  // DrawChart dereferences m_series unchecked, so it may only run once this has been set.
  m_series = std::move(series);
  m_nChartType = chartType;
  m_strChartTitle = m_strTitle + (m_series->tenThousands ? "    (单位:万)" : "");
  DrawChart();
}

// Builds a new QChart each time instead of changing the shown one, so nothing of the previous axes
// or series type carries over.
void CMyPictureDlg::DrawChart() {
  auto* chart = new QChart;
  chart->setTitle(QString::fromStdString(m_strChartTitle));
  chart->setBackgroundBrush(QColor(212, 208, 220));
  auto* categories = new QBarCategoryAxis;
  for (const std::string& label : m_series->labels)
    categories->append(QString::fromStdString(label));
  // The clamp keeps the index inside the five titles even if the combo reports -1.
  categories->setTitleText(
      QString::fromUtf8(kAxisTitles[std::clamp(PeriodCombo->currentIndex(), 0, 4)]));
  auto* values = new QValueAxis;
  values->setRange(0, m_series->axisMaximum);
  // Eleven ticks cut the axis into ten equal steps: a maximum of 500 gives a mark every 50, and
  // the one minor tick halves each step.
  values->setTickCount(11);
  values->setMinorTickCount(1);
  chart->addAxis(categories, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  const QString name = QStringLiteral("颜色");
  if (m_nChartType == 1) {
    auto* set = new QBarSet(name);
    for (double value : m_series->values) *set << value;
    set->setColor(QColor(255, 0, 0));
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setLabelsVisible(true);
    // The series has to belong to the chart before its axes are attached; attachAxis works only
    // when both are already in the same chart.
    chart->addSeries(bars);
    bars->attachAxis(categories);
    bars->attachAxis(values);
  } else {
    auto* line = new QLineSeries;
    line->setName(name);
    // The category axis centres its labels on 0, 1, 2 and so on, so the index as x puts each point
    // over its own label.
    for (size_t i = 0; i < m_series->values.size(); ++i)
      line->append(static_cast<double>(i), m_series->values[i]);
    line->setPen(QPen(QColor(255, 0, 0), 2));
    line->setPointLabelsVisible(true);
    chart->addSeries(line);
    line->attachAxis(categories);
    line->attachAxis(values);
  }
  chart->legend()->setVisible(true);
  // setChart gives up the view's ownership of the previous chart without deleting it. The pointer
  // is therefore taken first and deleted once the new chart is in place.
  QChart* old = Chart->chart();
  Chart->setChart(chart);
  delete old;
}

// Puts a picture of the chart view on the clipboard, not the figures, and only for an operator who
// passes the check for m_nRightID.
void CMyPictureDlg::OnCopyChart() {
  if (!query::CheckRight(AppSession(), m_nRightID)) return;
  QApplication::clipboard()->setPixmap(Chart->grab());
}

void CMyPictureDlg::OnPrintChart() {
  if (!query::CheckRight(AppSession(), m_nRightID)) return;
  const QPixmap picture = Chart->grab();
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // Empty options switch off the dialog's optional parts, such as a page range.
  dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
  // Cancelling here prints nothing and writes no log entry.
  if (dialog.exec() != QDialog::Accepted) return;
  printer.setDocName(QStringLiteral("图象打印"));
  QPainter painter(&printer);
  // The painter's origin is already the corner of the printable area, so the rectangle is moved
  // back to 0,0 or the margins would count twice: one at 100,100 sized 2000 by 3000 becomes 0,0
  // with the same size. The picture is stretched to fill it, without keeping its proportions.
  painter.drawPixmap(
      printer.pageLayout()
          .paintRectPixels(printer.resolution())
          .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()),
      picture);
  painter.end();
  // The log entry follows painter.end, which closes the print job.
  theApp.WriteOperationLog("执行" + m_strTitle + "图表打印操作", 1);
}

}  // namespace koval::client
