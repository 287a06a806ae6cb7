#pragma once
// What the client's list, tree and grid controls report to the window that owns them. Each
// report is a signal of the control named after the private message it stands for; the numbers
// are the messages' own, for readers who meet them elsewhere.
namespace koval::client {

inline constexpr int WM_USER = 1024;
inline constexpr int WM_TREE_LBUTTONUP = WM_USER + 1;    // CMytree::TreeLButtonUp
inline constexpr int WM_TREE_RBUTTONDOWN = WM_USER + 2;  // CMytree::TreeRButtonDown
inline constexpr int WM_GRID_SORT_ASC = WM_USER + 3;     // COrderGrid::GridSortAsc
inline constexpr int WM_GRID_SORT_DESC = WM_USER + 4;    // COrderGrid::GridSortDesc
inline constexpr int WM_GRID_CHART = WM_USER + 5;        // COrderGrid::GridChart

}  // namespace koval::client
