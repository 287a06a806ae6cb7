#pragma once
// What every window of the design platform shares: the design mode and the table chosen in the
// trees, the "an edit is in progress" guard, the navigation flags, the main window's title, the
// trees that are told to refill after a save, and the window message numbers by which the trees,
// the frame and the child view talk. Nothing here needs a widget: the designers' models use it as
// their views do, and the frame and the trees attach themselves where they are shown.
#include <cstdint>
#include <functional>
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

// Every global back to its value at program start (the title and the attached trees too).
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

// The main window's title while idle, and "当前状态---" followed by the activity while editing.
inline constexpr std::string_view kIdleTitle = "Koval设计平台";
void SetMainTitle(std::string_view title);
// The title last set (the idle title until a designer sets another).
const std::string& MainTitle();
// Where the title goes besides: the frame attaches its window title here while it lives.
void AttachTitleSink(std::function<void(const std::string&)> sink);

// The refusal every navigation, menu command and close shows while EditInProgress is 1.
inline constexpr std::string_view kEditInProgressText =
    "您正在增加或者修改信息请执行完该动作后再进行其他操作!";
// True (after telling the user) while an edit is in progress.
bool RefusedWhileEditing();

// The two trees attach how they refill (WM_REFRESH_MODIFYTREE, WM_REFRESH_PREVIEWTREE); an empty
// function detaches one.
void AttachModifyTree(std::function<void()> refill);
void AttachPreviewTree(std::function<void()> refill);
// Both trees are filled again: the modify tree first, then the preview tree. Answers how many
// refreshes were asked for since the program (or ResetDesignState) started.
void RefreshDefinitionTrees();
int TreeRefreshes();

// The wait cursor while server calls run, for the life of the object; the program attaches how
// it is shown (nothing without a screen).
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};
void AttachBusyIndicator(std::function<void(bool busy)> indicator);

}  // namespace koval::designer
