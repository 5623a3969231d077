// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "print/printer_stream.h"
#include "print/sheet_layout.h"
#include "print/stream_layout.h"

namespace brevanto {

// A sheet of labels: so many columns and rows of cells of equal size in the
// area between the margins.
struct LabelSheet {
  int columns = 0;
  int rows = 0;
};

// The paper a PDF page stands for, and the margins around the printed lines.
struct PageSetup {
  enum class Paper { kA4, kLetter };
  Paper paper = Paper::kA4;
  // Millimetres from the paper's edges to the printable area.
  double margin_top = 10, margin_right = 10, margin_bottom = 10, margin_left = 10;
  // Label sheets (--labels); none: pages.
  std::optional<LabelSheet> labels;

  // The paper's size in PDF points (1/72 inch).
  double WidthPoints() const;
  double HeightPoints() const;
  // The paper's name as lp's media option spells it: "A4" or "Letter".
  const char* MediaName() const;
  // Lines and line width the printer has between the margins; no lines at
  // all when the margins leave no room.
  PrintableArea Area() const;
  // The points between the top and bottom margins, and between the left and right ones.
  double PrintableHeight() const;
  double PrintableWidth() const;
  // The cells of the label sheet (only with labels set).
  LabelGrid LabelCells() const;
  // The layout the printed stream is set in: the label sheet's cells, or pages.
  std::unique_ptr<StreamLayout> MakeLayout(PageSink sink) const;
};

// "a4" or "letter", in any case.
std::optional<PageSetup::Paper> PaperFromName(std::string_view name);

// "COLSxROWS" (also with a capital X), each from 1 to 20.
std::optional<LabelSheet> LabelSheetFromText(std::string_view text);

// The smallest label cell: nine lines at 12 lines per inch high, 10 mm wide.
inline constexpr double kSmallestCellHeight = kLabelLines * kPointsPerInch / 12.0;
inline constexpr double kSmallestCellWidth = 10.0 * kPointsPerMillimetre;

}  // namespace brevanto
