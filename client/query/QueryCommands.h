#pragma once
// The routed command ids the query windows answer: the toolbar's (client/shell/CommandIds.h) and
// the context menus' twins of them, and the commands the view routes without a source.
namespace koval::client::query::command {

inline constexpr int kPrintItem = 32841;
inline constexpr int kPreviewItem = 32840;
inline constexpr int kRefreshItem = 32842;
inline constexpr int kShowItem = 32835;
inline constexpr int kSetFixedColumns = 32923;
inline constexpr int kCopyData = 32912;
inline constexpr int kStockDetail = 31137;
inline constexpr int kExtraFilter = 31138;
// The tree query grids' own items.
inline constexpr int kSortAscending = 32914;
inline constexpr int kSortDescending = 32915;
inline constexpr int kChartCompare = 32922;

// What a query window does with a command it shares with the others.
enum class Shared { None, Print, Preview, Refresh, Export, Query };
Shared SharedCommand(int commandId);

}  // namespace koval::client::query::command
