// SPDX-License-Identifier: GPL-3.0-or-later
// The printer stream of any bytes, set as pages or on a label sheet: every
// character lands inside the printable area, on a label sheet inside its own
// cell, each on a sheet that has print; only printable bytes are set; and a
// sheet goes out only with something on it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "print/page_setup.h"
#include "print/printer_stream.h"

namespace brevanto {

namespace {

constexpr double kEdge = 1e-6;  // points a run may end beyond its edge by rounding
// A page's last line counts when it fits to within a hundredth of an inch.
constexpr double kLastLineEdge = 0.72 + kEdge;

// Checks one sheet of the layout against the area (and the cells, on a sheet of labels).
void CheckSheet(const PrintedPage& page, const PageSetup& setup, const std::string& stream) {
  bool marks = false;
  const LabelGrid cells = setup.LabelCells();
  for (const PrintedRun& run : page.runs) {
    FUZZ_CHECK(!run.text.empty(), Visible(stream));
    const double right = run.x + static_cast<double>(run.text.size()) * kPointsPerInch / run.pitch;
    FUZZ_CHECK(run.x >= -kEdge && run.y >= -kEdge && run.line_height > 0, Visible(stream));
    FUZZ_CHECK(right <= setup.PrintableWidth() + kEdge, Visible(stream));
    FUZZ_CHECK(run.y + run.line_height <= setup.PrintableHeight() + kLastLineEdge,
               "line at " + std::to_string(run.y) + " of " + std::to_string(run.line_height) + " points, area " +
                   std::to_string(setup.PrintableHeight()) + ": " + Visible(stream));
    if (setup.labels) {
      const double column = std::floor((run.x + kEdge) / cells.cell_width);
      const double row = std::floor((run.y + kEdge) / cells.cell_height);
      FUZZ_CHECK(right <= (column + 1) * cells.cell_width + kEdge, Visible(stream));
      FUZZ_CHECK(run.y + run.line_height <= (row + 1) * cells.cell_height + kEdge, Visible(stream));
    }
    for (char c : run.text) {
      const auto byte = static_cast<unsigned char>(c);
      FUZZ_CHECK(byte >= 32 && byte != 127, Visible(stream));
      marks = marks || byte != ' ';
    }
  }
  FUZZ_CHECK(marks, "a sheet without print: " + Visible(stream));
}

}  // namespace

}  // namespace brevanto

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brevanto;
  FuzzedDataProvider input(data, size);
  PageSetup setup;
  setup.paper = input.ConsumeBool() ? PageSetup::Paper::kA4 : PageSetup::Paper::kLetter;
  setup.margin_top = setup.margin_bottom = input.ConsumeIntegralInRange(0, 60);
  setup.margin_left = setup.margin_right = input.ConsumeIntegralInRange(0, 40);
  if (input.ConsumeBool())
    setup.labels = LabelSheet{input.ConsumeIntegralInRange(1, 4), input.ConsumeIntegralInRange(1, 8)};
  const std::string stream = input.ConsumeRemainingBytesAsString();
  auto layout = setup.MakeLayout([&](const PrintedPage& page) { CheckSheet(page, setup, stream); });
  PrinterStream printer(*layout);
  printer.Feed(stream);
  printer.Finish();
  return 0;
}
