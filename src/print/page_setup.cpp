// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/page_setup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace brevanto {

namespace {

// Turns paper, margins and an optional label grid into the measurements the stream layouts are
// built from. Sizes start as points, lose the margins given in millimetres, and end as lines and
// inches for pages or as cell sizes for labels. MakeLayout ties this together by picking one of
// the two layouts. The parsers at the end turn text into the paper and label values and answer
// nullopt for anything else.
constexpr int kMostCells = 20;

std::optional<int> CellCount(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check makes the whole text count: "8" passes, while "8a", "+8" and an empty text are
  // refused, as are 0 and 21.
  if (error != std::errc{} || end != digits.data() + digits.size() || value < 1 || value > kMostCells)
    return std::nullopt;
  return value;
}

}  // namespace

double PageSetup::WidthPoints() const { return paper == Paper::kA4 ? 210.0 * kPointsPerMillimetre : 612.0; }

double PageSetup::HeightPoints() const { return paper == Paper::kA4 ? 297.0 * kPointsPerMillimetre : 792.0; }

const char* PageSetup::MediaName() const { return paper == Paper::kA4 ? "A4" : "Letter"; }

double PageSetup::PrintableHeight() const {
  // Margins larger than the paper give 0 here, not a negative height.
  return std::max(0.0, HeightPoints() - (margin_top + margin_bottom) * kPointsPerMillimetre);
}

double PageSetup::PrintableWidth() const {
  return std::max(0.0, WidthPoints() - (margin_left + margin_right) * kPointsPerMillimetre);
}

PrintableArea PageSetup::Area() const {
  // A4 with 10 mm margins leaves 277 mm, about 10.91 inches; at six lines per inch that is 65.4,
  // so 65 lines.
  const double height = PrintableHeight() / kPointsPerInch;
  PrintableArea area;
  // A line that fits to within a hundredth of an inch still counts.
  area.lines = height > 0 ? static_cast<int>(std::floor(height * kLinesPerInch + 0.06)) : 0;
  area.width = PrintableWidth() / kPointsPerInch;
  return area;
}

LabelGrid PageSetup::LabelCells() const {
  LabelGrid grid;
  // Without labels the grid goes back as constructed, before anything is divided by its columns or
  // rows.
  if (!labels) return grid;
  grid.columns = labels->columns;
  grid.rows = labels->rows;
  grid.cell_width = PrintableWidth() / grid.columns;
  grid.cell_height = PrintableHeight() / grid.rows;
  // Nine lines to a cell, at 6 lines per inch where they fit.
  grid.line_pitch = std::min(kSixLinesPitch, grid.cell_height / kLabelLines);
  return grid;
}

std::unique_ptr<StreamLayout> PageSetup::MakeLayout(PageSink sink) const {
  if (labels) return std::make_unique<LabelLayout>(LabelCells(), std::move(sink));
  const PrintableArea area = Area();
  return std::make_unique<PageLayout>(area.lines, PrintableHeight(), area.width, std::move(sink));
}

std::optional<PageSetup::Paper> PaperFromName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "a4") return PageSetup::Paper::kA4;
  if (lower == "letter") return PageSetup::Paper::kLetter;
  return std::nullopt;
}

std::optional<LabelSheet> LabelSheetFromText(std::string_view text) {
  // The text splits at the first x, so "3x8" is 3 columns by 8 rows; in "3x8x2" the rest "8x2"
  // fails in CellCount.
  const std::size_t by = text.find_first_of("xX");
  if (by == std::string_view::npos) return std::nullopt;
  const std::optional<int> columns = CellCount(text.substr(0, by));
  const std::optional<int> rows = CellCount(text.substr(by + 1));
  if (!columns || !rows) return std::nullopt;
  return LabelSheet{*columns, *rows};
}

}  // namespace brevanto
