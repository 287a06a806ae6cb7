#pragma once
// What every window of the design platform shares: the design mode and the table chosen in the
// trees, the "an edit is in progress" guard, the navigation flags, the two tree windows that are
// told to refill, and the window messages by which the trees, the frame and the child view talk.
// A message is sent synchronously (QCoreApplication::sendEvent), so the sender goes on only after
// the receiver has shown its window or refilled its tree.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::designer {

// 0 create (designers open empty), 1 modify (designers open the stored definition of
// CurTableID), 2 preview (preview forms instead of designers).
inline int DesignMode = 0;
// l_id of the definition last chosen in the modify or preview tree.
inline int32_t CurTableID = 0;
// 1 while a designer holds a new or changed definition that is neither confirmed nor abandoned.
inline int EditInProgress = 0;
// 1 after the left bar switched pages and no tree double click has happened since.
inline int PageSwitched = 0;
// 1 once the navigation tree's first selection has been handled.
inline int NavSelectionHandled = 0;
inline QPointer<QWidget> ModifyTreeWnd;
inline QPointer<QWidget> PreviewTreeWnd;

// Every global back to its value at program start.
void ResetDesignState();

// The window messages of the design platform (both parameters are always 0).
enum DesignMessage : int {
  VM_BASICTABLE = 0x401,
  VM_TREE = 0x402,
  VM_BILL = 0x403,
  VM_QUERYBILL = 0x404,
  FM_BASICTABLE = 0x406,
  FM_TREE = 0x407,
  FM_BILL = 0x408,
  FM_QUERYBILL = 0x409,
  FM_MODE_NEW = 0x40a,
  FM_MODE_MODIFY = 0x40b,
  FM_MODE_PREVIEW = 0x40c,
  VM_CLOSEPREVIEWS = 0x40d,
  FM_TREEQUERY = 0x40e,
  VM_TREEQUERY = 0x40f,
  VM_DELETETABLE = 0x410,
  FM_DELETETABLE = 0x411,
  VM_EASYTREEQUERY = 0x412,
  VM_DETAIL = 0x414,
  WM_REFRESH_MODIFYTREE = 0x415,
  WM_REFRESH_PREVIEWTREE = 0x416,
  VM_ORDER = 0x417,
  FM_ORDER = 0x418,
};

class DesignMessageEvent : public QEvent {
 public:
  explicit DesignMessageEvent(int message) : QEvent(EventType()), message_(message) {}
  int message() const { return message_; }
  static QEvent::Type EventType();

 private:
  int message_;
};

// Sends the message to the window and returns once it was handled; nothing for no window.
void SendDesignMessage(QObject* target, int message);
// The message an event carries, or 0 for any other event.
int DesignMessageOf(const QEvent* event);

// The main window's title while idle, and "当前状态---" followed by the activity while editing.
inline constexpr std::string_view kIdleTitle = "Koval设计平台";
void SetMainTitle(std::string_view title);

// The refusal every navigation, menu command and close shows while EditInProgress is 1.
inline constexpr std::string_view kEditInProgressText =
    "您正在增加或者修改信息请执行完该动作后再进行其他操作!";
// True (after telling the user) while an edit is in progress.
bool RefusedWhileEditing();

// Both trees are filled again: the modify tree first, then the preview tree.
void RefreshDefinitionTrees();

// The wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace koval::designer
