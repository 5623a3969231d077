// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

#include "print/printer_stream.h"

namespace brevanto {

// The paper a PDF page stands for, and the margins around the printed lines.
struct PageSetup {
  enum class Paper { kA4, kLetter };
  Paper paper = Paper::kA4;
  // Millimetres from the paper's edges to the printable area.
  double margin_top = 10, margin_right = 10, margin_bottom = 10, margin_left = 10;

  // The paper's size in PDF points (1/72 inch).
  double WidthPoints() const;
  double HeightPoints() const;
  // Lines and line width the printer has between the margins; no lines at
  // all when the margins leave no room.
  PrintableArea Area() const;
};

// "a4" or "letter", in any case.
std::optional<PageSetup::Paper> PaperFromName(std::string_view name);

}  // namespace brevanto
