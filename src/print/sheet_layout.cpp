// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brevanto {

namespace {

// A character that begins where the run ends (to a millionth of a point) goes on it.
constexpr double kSamePlace = 1e-6;
// Condensed print: anything from 15 characters per inch up (SI and the PCL
// condensed font); normal print is 10.
constexpr double kCondensedFrom = 15.0;

}  // namespace

// The last run's end is worked out from its text: three characters at 10 per inch from x 0 end at
// 3 * 72 / 10 = 21.6 points, and one at 21.6 joins them. A gap, a step back, another line or
// another pitch starts a new run.
void AddCharacter(PrintedPage& page, unsigned char byte, double x, double y, double line_height, double pitch) {
  if (!page.runs.empty()) {
    PrintedRun& last = page.runs.back();
    const double end = last.x + static_cast<double>(last.text.size()) * kPointsPerInch / last.pitch;
    // y is compared exactly because the layouts compute it the same way for every character of a
    // line; x is reached by two different sums, hence the tolerance.
    if (last.y == y && last.pitch == pitch && std::fabs(end - x) < kSamePlace) {
      last.text += static_cast<char>(byte);
      return;
    }
  }
  page.runs.push_back(PrintedRun{x, y, line_height, pitch, std::string(1, static_cast<char>(byte))});
}

LabelLayout::LabelLayout(const LabelGrid& grid, PageSink sink) : grid_(grid), sink_(std::move(sink)) {}

void LabelLayout::Print(unsigned char byte, double carriage, double pitch) {
  const long label = line_ / kLabelLines;
  const long line_in_label = line_ % kLabelLines;
  const long cells = static_cast<long>(grid_.columns) * grid_.rows;
  // A full sheet goes out only when a character lands beyond it, so line feeds at the stream's end
  // start no sheet.
  if (label / cells != sheet_number_) {
    EndSheet();
    sheet_number_ = label / cells;
  }
  const long cell = label % cells;
  const double x = static_cast<double>(cell % grid_.columns) * grid_.cell_width + carriage * kPointsPerInch;
  const double y = static_cast<double>(cell / grid_.columns) * grid_.cell_height +
                   static_cast<double>(line_in_label) * grid_.line_pitch;
  AddCharacter(sheet_, byte, x, y, grid_.line_pitch, pitch);
  if (Marks(byte)) {
    sheet_has_print_ = true;
    label_with_print_ = label;
  }
}

void LabelLayout::ToNextLabel() {
  const long label = line_ / kLabelLines;
  line_ = (label_with_print_ == label ? label + 1 : label) * kLabelLines;
}

void LabelLayout::EndSheet() {
  if (sheet_has_print_) sink_(sheet_);
  sheet_ = PrintedPage{};
  sheet_has_print_ = false;
}

FormLayout::FormLayout(int sheet_lines, double height, double width, PageSink sink)
    : sheet_lines_(std::max(1, sheet_lines)),
      form_lines_(std::max(kFormLines, sheet_lines_)),
      height_(height),
      width_(width),
      sink_(std::move(sink)) {}

void FormLayout::Print(unsigned char byte, double carriage, double pitch) {
  AddCharacter(page_, byte, carriage * kPointsPerInch, line_ * kSixLinesPitch, kSixLinesPitch, pitch);
  if (Marks(byte)) last_print_line_ = line_;
}

void FormLayout::LineFeed() {
  if (++line_ >= form_lines_) EndFormPage();
}

void FormLayout::EndFormPage() {
  const int used = last_print_line_ + 1;
  // Blanks below the last line with print are no part of the page.
  const double below = used * kSixLinesPitch;
  page_.runs.erase(
      std::remove_if(page_.runs.begin(), page_.runs.end(), [below](const PrintedRun& run) { return run.y >= below; }),
      page_.runs.end());
  if (used > sheet_lines_) {
    const double tighter = height_ / used;  // points a line may take for all to fit
    if (tighter >= kPointsPerInch / kTightestLinesPerInch) {
      const double scale = tighter / kSixLinesPitch;
      for (PrintedRun& run : page_.runs) {
        run.y *= scale;
        run.line_height = tighter;
      }
      ++tighter_pages_;
      tightest_lines_per_inch_ = std::max(tightest_lines_per_inch_, kPointsPerInch / tighter);
      sink_(page_);
    } else {
      SpreadOverSheets();
    }
  } else if (used > 0) {
    sink_(page_);
  }
  // Needed after SpreadOverSheets too, which has moved the runs out of page_.
  page_ = PrintedPage{};
  line_ = 0;
  last_print_line_ = -1;
}

// The form page's lines, sheet_lines_ to a sheet (its runs stand in line order).
void FormLayout::SpreadOverSheets() {
  const double sheet_height = sheet_lines_ * kSixLinesPitch;
  PrintedPage sheet;
  long sheet_number = 0;
  bool has_print = false;
  for (PrintedRun& run : page_.runs) {
    const long number = std::lround(run.y / kSixLinesPitch) / sheet_lines_;
    if (number != sheet_number) {
      if (has_print) sink_(sheet);
      sheet = PrintedPage{};
      has_print = false;
      sheet_number = number;
    }
    run.y -= static_cast<double>(number) * sheet_height;
    has_print = has_print || run.text.find_first_not_of(' ') != std::string::npos;
    sheet.runs.push_back(std::move(run));
  }
  if (has_print) sink_(sheet);
}

LabelGrid StackedLabels(double height, double width) {
  LabelGrid grid;
  grid.line_pitch = std::min(kSixLinesPitch, height / kLabelLines);
  grid.columns = 1;
  // The small addend keeps a quotient that rounding left just under a whole number from losing a
  // label; 700 / 108 = 6.48 gives 6 rows.
  grid.rows = std::max(1, static_cast<int>(std::floor(height / (kLabelLines * grid.line_pitch) + 1e-9)));
  grid.cell_width = width * kPointsPerInch;
  grid.cell_height = kLabelLines * grid.line_pitch;
  return grid;
}

PageLayout::PageLayout(int sheet_lines, double height, double width, PageSink sink)
    : form_(sheet_lines, height, width, sink), labels_(StackedLabels(height, width), sink) {}

void PageLayout::Print(unsigned char byte, double carriage, double pitch) {
  // The first character, a blank included, decides for the whole stream: 16.67 and 17.14 per inch
  // choose the labels, 10 the form pages.
  if (chosen_ == nullptr) chosen_ = pitch >= kCondensedFrom ? static_cast<StreamLayout*>(&labels_) : &form_;
  chosen_->Print(byte, carriage, pitch);
}

// Until the first character both layouts follow the paper; neither has print yet.
void PageLayout::LineFeed() {
  if (chosen_ != nullptr) return chosen_->LineFeed();
  form_.LineFeed();
  labels_.LineFeed();
}

void PageLayout::FormFeed() {
  if (chosen_ != nullptr) return chosen_->FormFeed();
  form_.FormFeed();
  labels_.FormFeed();
}

void PageLayout::Reset() {
  if (chosen_ != nullptr) return chosen_->Reset();
  form_.Reset();
  labels_.Reset();
}

void PageLayout::Finish() {
  if (chosen_ != nullptr) chosen_->Finish();
}

}  // namespace brevanto
