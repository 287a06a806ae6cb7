// Writing and reading a PackedGrid of rows of 10 cells.
//
//   bench_packed_grid [rows]        (100000 when not given)
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchClock.h"
#include "common/PackedGrid.h"

using namespace koval;

// Writes the same ten texts into every row, then parses the finished answer and visits each cell,
// timing the two halves apart. Only the Variant from Finish passes from the first half to the
// second. The memory figure spans both halves.
int main(int argc, char** argv) {
  // The write loop indexes samples by column, so columns must not exceed its ten entries.
  const int rows = static_cast<int>(bench::SizeArgument(argc, argv, 100000)), columns = 10;
  // Cell texts as list readers produce them: ids, amounts with 8 decimals, dates, names.
  const std::string samples[] = {"123456",     "1234.50000000", "2026-12-13", "产品名称",
                                 "",           "0.00000000",    "42",         "规格型号A",
                                 "2026-01-01", "备注文字"};
  long long before = bench::ResidentBytes();

  auto start = std::chrono::steady_clock::now();
  Variant answer;
  {
    // The writer dies with this block, so its release counts as writing time.
    PackedGridWriter writer(columns);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) writer.AddCell(samples[c]);
    answer = writer.Finish();
  }
  auto written = std::chrono::steady_clock::now();

  // Counts bytes, not characters: a row of samples is 88 in UTF-8, so 100000 rows give 8800000.
  size_t cellBytes = 0;
  {
    auto grid = PackedGrid::FromVariant(answer);
    if (!grid) return 1;
    for (int r = 0; r < grid->Rows(); ++r)
      for (int c = 0; c < grid->Columns(); ++c) cellBytes += grid->Cell(r, c).size();
  }
  auto read = std::chrono::steady_clock::now();
  // A peak does not fall when memory is released, so it still includes the grid destroyed above.
  long long peak = bench::PeakResidentBytes() - before;

  double writeSeconds = std::chrono::duration<double>(written - start).count();
  double readSeconds = std::chrono::duration<double>(read - written).count();
  const double gridBytes = static_cast<double>(answer.str().size());
  std::printf("grid of %d x %d: %.1f MB (%zu text bytes)\n", rows, columns, gridBytes / 1e6,
              cellBytes);
  std::printf("write  %10.0f rows/s\n", rows / writeSeconds);
  std::printf("read   %10.0f rows/s (parse with every entry checked, then every cell)\n",
              rows / readSeconds);
  std::printf("peak memory %.1f MB = %.2fx the grid (target < 3x)\n", peak / 1e6, peak / gridBytes);
  bench::Figure("write", writeSeconds * 1000, "ms");
  bench::Figure("read", readSeconds * 1000, "ms");
  return 0;
}
