#pragma once
// "图形对比分析": one column of a tree query over time, by day, week, month, quarter or year, as a
// line or bar chart (ITreeQuery::FillTBData), copied to the clipboard or printed.
#include <QComboBox>
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "client/query/ChartModel.h"
#include "client/widgets/CFlatDatetime1.h"

namespace QtCharts {}
class QChartView;

namespace koval::client {

class CXPButton;

class CMyPictureDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CMyPictureDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  // Loads the series with the dates and period type on display; chart type 3 line, 1 bar.
  void LoadChartData(int chartType);
  void OnCopyChart();
  void OnPrintChart();

  std::string m_strTitle;
  std::string m_strColumnCaption;
  int32_t m_nTableID = 0;
  std::string m_strBTime;
  std::string m_strETime;
  int32_t m_nID1 = 0;
  int32_t m_nDetailTreeID = 0;
  std::string m_strTreeID;
  int32_t m_nType = 0;
  int32_t m_nRightID = 0;

  // What the chart shows now.
  std::optional<query::ChartSeries> m_series;
  std::string m_strChartTitle;
  int m_nChartType = 3;

  QComboBox* PeriodCombo;     // 1000
  CFlatDatetime1* StartDate;  // 1020
  CFlatDatetime1* EndDate;    // 1038
  QChartView* Chart;          // 3078
  CXPButton* ExitButton;      // 1 "退出(&C)"
  CXPButton* BarButton;       // 1165 "柱形图显示(&B)"
  CXPButton* LineButton;      // 1164 "折线图显示(&Z)"
  CXPButton* CopyButton;      // 1040 "复制数据到剪切板(&C)"
  CXPButton* PrintButton;     // 1039 "打印图形(&P)"

 private:
  void DrawChart();
};

}  // namespace koval::client
