/*
 * Answers the print dialog's questions from fixed tables and small arithmetic, without touching a
 * widget or keeping state. Control ids tie the button tips to the status hints, so an id changed
 * in one table must change in the other. Page ranges leave here zero-based, while the pages typed
 * by the operator count from 1.
 */
#include "print/PrintDialogModel.h"

#include <map>

namespace koval::pressroom {

const std::array<ButtonTip, PrintDialogModel::kButtonCount> PrintDialogModel::kButtonTips = {{
    {1000, "表页设置", "设置打印页面"},
    {1001, "表单设置", "设置表格页面"},
    {1002, "设置存取", "对打印设置进行存取"},
    {1003, "开始打印", "开始打印"},
    {1004, "预览全页", "预览整页"},
    {1005, "预览上页", "预览上页"},
    {1006, "预览下页", "预览下页"},
    {1007, "退出打印", "退出打印"},
}};

// The first match wins, so the order is the priority: TaoDa beats DaWei, and RanQi1 counts only
// for a job that has MulHeadText.
DrawerKind PrintDialogModel::ChooseDrawer(const PrintJob& job) {
  if (job.TaoDa == 1) return DrawerKind::AccountBook31;
  if (job.DaWei == 1) return DrawerKind::AccountBook5;
  if (job.MulHeadText.empty()) return DrawerKind::AccountBook1;
  if (job.RanQi1 == 1) return DrawerKind::AccountBook6;
  return DrawerKind::AccountBook4;
}

std::string PrintDialogModel::StatusText(int controlId, const std::string& pageLine) {
  static const std::map<int, std::string> kHints = {
      {1000,
       "设置打印纸的大小和方向。想要自定义纸张大小，请选择“打印机->属性->纸张大小（自定义）”，"
       "然后输入宽度、长度。"},
      {1001, "设置表格结构，字体、颜色， 调整数据行高度、列宽等信息。"},
      {1002, "使用您上次设定的或系统默认的打印纸信息，表格风格（结构、字体、颜色）"},
      {1003, "设定打印范围、打印份数，并将表格输出到打印纸上。"},
      {1004, "整页显示 与  所见即所得 切换（“整页显示”状态下不响应打印）"},
      {1005, "预览上一页打印效果"},
      {1006, "预览下一页打印效果"},
      {1007, "退出打印"},
      {1008, "调整缩放比例:调整后的结果就是打印的结果"},
      {1010, "打印所有页"},
      {1011, "打印您现在看到的这一页"},
      {1013, "从哪页开始打印"},
      {1014, "打印到哪页为止"},
      {1017, "一式几份"},
      {1019, "选择某些页打印"},
      {1020, "保存当前设置"},
      {1021, "设置为 系统默认的打印纸信息（大小、方向），表格风格（结构、字体、颜色）"},
      {1022, "设置为 您上次保存的打印纸信息（大小、方向），表格风格（结构、字体、颜色）"},
  };
  // The page line changes with the preview, so it is answered before the fixed table; an id
  // without a hint gets the greeting.
  if (controlId == 1111) return pageLine;
  auto it = kHints.find(controlId);
  return it == kHints.end() ? "祝您使用愉快" : it->second;
}

std::array<Rect, PrintDialogModel::kButtonCount> PrintDialogModel::ButtonBar(int frameRight) {
  // Eight buttons and one empty button width on the left take 9 * 76 = 684 units. With frameRight
  // 1006 the gap is 32: the first button runs from 140 to 216, the last from 896 to 972.
  const int gap = (frameRight - 686) / 10;
  std::array<Rect, kButtonCount> places;
  for (int k = 1; k <= kButtonCount; ++k) {
    const int left = (k + 1) * gap + k * kButtonWidth;
    places[k - 1] = {left, 12, left + kButtonWidth, 35};
  }
  return places;
}

std::vector<std::string> PrintDialogModel::ZoomEntries() {
  std::vector<std::string> entries;
  for (int zoom = 50; zoom <= 200; zoom += 10) entries.push_back(std::to_string(zoom) + "%");
  return entries;
}

// Pages 3 to 5 become {2, 4}. Any choice but 1 and 2 means the whole job, and a job of no pages
// gives {0, -1}, the empty range.
PageRange PrintDialogModel::RangeOf(int choice, int fromPage, int toPage, int currentPage,
                                    int pageCount) {
  if (choice == 1) return {currentPage, currentPage};
  if (choice == 2) return {fromPage - 1, toPage - 1};
  return {0, pageCount - 1};
}

}  // namespace koval::pressroom
