// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "print/stream_layout.h"

namespace brevanto {

// The two ways the printer's paper becomes sheets.
//
// A label is the stream's next nine lines (the 1.5 inches of a label on the
// continuous label paper the program prints for), counted from the job's start;
// a form feed or a printer reset moves on to the start of the next label when
// the current one has print on it, and otherwise back to the start of the
// current one, so that they start no new sheet and shift no label. Pitches and
// line feeds inside a label stay as the stream gives them.
//
// A form page is what the printer puts on one page of its form: up to 65 lines
// (the list print's page; more where the sheet holds more), ended by a form
// feed, by a printer reset after print, or by the line feed after its last line.

inline constexpr int kLabelLines = 9;
inline constexpr int kFormLines = 65;
// The closest lines may stand when a form page is set tighter to fit its sheet.
inline constexpr double kTightestLinesPerInch = 8.0;

// Cells of equal size, left to right, then down, from the top left of the
// printable area; each takes one label.
struct LabelGrid {
  int columns = 1;
  int rows = 1;
  double cell_width = 0;               // points
  double cell_height = 0;              // points
  double line_pitch = kSixLinesPitch;  // points from one line of a label to the next
};

// Labels in the cells of a grid, one label to a cell, the next sheet when the
// cells are full. A line is cut at its cell's right edge.
class LabelLayout final : public StreamLayout {
 public:
  LabelLayout(const LabelGrid& grid, PageSink sink);
  double LineWidth() const override { return grid_.cell_width / kPointsPerInch; }
  void Print(unsigned char byte, double carriage, double pitch) override;
  void LineFeed() override { ++line_; }
  void FormFeed() override { ToNextLabel(); }
  void Reset() override { ToNextLabel(); }
  void Finish() override { EndSheet(); }

 private:
  void ToNextLabel();
  void EndSheet();

  LabelGrid grid_;
  PageSink sink_;
  PrintedPage sheet_;
  long sheet_number_ = 0;
  bool sheet_has_print_ = false;
  long line_ = 0;               // lines from the job's start
  long label_with_print_ = -1;  // the last label that got print
};

// Form pages, one to a sheet: at 6 lines per inch where the page's lines fit
// between the margins; tighter, just enough, where they do not (down to 8 lines
// per inch); spread over sheets at 6 lines per inch where even that is not
// enough. Only the lines down to the last one with print count.
class FormLayout final : public StreamLayout {
 public:
  FormLayout(int sheet_lines, double height, double width, PageSink sink);
  double LineWidth() const override { return width_; }
  void Print(unsigned char byte, double carriage, double pitch) override;
  void LineFeed() override;
  void FormFeed() override { EndFormPage(); }
  void Reset() override { EndFormPage(); }
  void Finish() override { EndFormPage(); }

  // The form pages set tighter than 6 lines per inch, and the closest pitch.
  long tighter_pages() const { return tighter_pages_; }
  double tightest_lines_per_inch() const { return tightest_lines_per_inch_; }
  int sheet_lines() const { return sheet_lines_; }

 private:
  void EndFormPage();
  void SpreadOverSheets();

  int sheet_lines_;  // lines a sheet holds at 6 lines per inch
  int form_lines_;   // lines of a form page
  double height_;    // points between the top and bottom margins
  double width_;     // inches between the left and right margins
  PageSink sink_;
  PrintedPage page_;  // the form page, its lines 12 points apart
  int line_ = 0;
  int last_print_line_ = -1;
  long tighter_pages_ = 0;
  double tightest_lines_per_inch_ = kLinesPerInch;
};

// The layout without label sheets: a stream whose first character is in
// condensed print is a label print (the program prints labels, and only labels,
// in condensed print), whose labels go one below the other, as many whole ones
// to a sheet as fit; any other stream is set in form pages.
class PageLayout final : public StreamLayout {
 public:
  PageLayout(int sheet_lines, double height, double width, PageSink sink);
  double LineWidth() const override { return form_.LineWidth(); }
  void Print(unsigned char byte, double carriage, double pitch) override;
  void LineFeed() override;
  void FormFeed() override;
  void Reset() override;
  void Finish() override;

  const FormLayout& form() const { return form_; }

 private:
  FormLayout form_;
  LabelLayout labels_;
  StreamLayout* chosen_ = nullptr;  // none until the first character
};

// The grid of labels one below the other on sheets of the height (points) and
// width: as many nine-line labels as fit at 6 lines per inch, or a single one
// set tighter where not even one fits.
LabelGrid StackedLabels(double height, double width);

}  // namespace brevanto
