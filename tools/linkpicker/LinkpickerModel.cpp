/*
 * Validates the two chosen indexes, has WriteConnectData store the names behind them, and turns
 * the result into a message for the operator.
 */
#include "tools/linkpicker/LinkpickerModel.h"

#include "platform/ui/MessageHook.h"

namespace koval::linkpicker {
namespace {

void Tell(const std::string& text, ui::MessageIcon icon = ui::MessageIcon::Warning) {
  ui::ShowMessage("提示", text, icon);
}

bool Chosen(int index, const std::vector<std::string>& items) {
  return index >= 0 && index < static_cast<int>(items.size());
}

}  // namespace

WriteResult LinkpickerModel::Write() {
  // The library is checked first, so with both choices missing only its message appears.
  if (!Chosen(Library, LibraryItems())) {
    Tell("选择网络类型库错误!");
    return WriteResult::NotChosen;
  }
  if (!Chosen(Provider, ProviderItems())) {
    Tell("选择ADO供应程序错误!");
    return WriteResult::NotChosen;
  }
  // Both indexes are known to be in range here, which the unchecked [] needs.
  const WriteResult result = WriteConnectData(ProviderItems()[Provider], LibraryItems()[Library]);
  switch (result) {
    case WriteResult::NoInstallFolder:
      Tell("请安装Tovrane2.0系列产品!");
      break;
    case WriteResult::FileNotWritten:
      Tell("写配置文件失败!");
      break;
    case WriteResult::Written:
      Tell("写配置文件成功!", ui::MessageIcon::Information);
      break;
    // This case was already answered by the early returns above.
    case WriteResult::NotChosen:
      break;
  }
  return result;
}

}  // namespace koval::linkpicker
