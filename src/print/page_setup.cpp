// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/page_setup.h"

#include <cmath>
#include <string>

namespace brevanto {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMillimetresPerInch = 25.4;

double Inches(double millimetres) { return millimetres / kMillimetresPerInch; }

}  // namespace

double PageSetup::WidthPoints() const {
  return paper == Paper::kA4 ? 210.0 / kMillimetresPerInch * kPointsPerInch : 612.0;
}

double PageSetup::HeightPoints() const {
  return paper == Paper::kA4 ? 297.0 / kMillimetresPerInch * kPointsPerInch : 792.0;
}

PrintableArea PageSetup::Area() const {
  const double height = HeightPoints() / kPointsPerInch - Inches(margin_top) - Inches(margin_bottom);
  const double width = WidthPoints() / kPointsPerInch - Inches(margin_left) - Inches(margin_right);
  PrintableArea area;
  // A line that fits to within a hundredth of an inch still counts.
  area.lines = height > 0 ? static_cast<int>(std::floor(height * kLinesPerInch + 0.06)) : 0;
  area.width = width > 0 ? width : 0;
  return area;
}

std::optional<PageSetup::Paper> PaperFromName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "a4") return PageSetup::Paper::kA4;
  if (lower == "letter") return PageSetup::Paper::kLetter;
  return std::nullopt;
}

}  // namespace brevanto
