// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace brevanto {

// Where the characters of a printer stream land on the sheets of the PDF. The
// stream's interpreter (PrinterStream) says what the printer does, character by
// character and line by line; a layout decides which sheet and which place of
// it that is, and hands each sheet on once it is complete.

inline constexpr double kNormalPitch = 10.0;                     // characters per inch
inline constexpr double kDotMatrixCondensedPitch = 120.0 / 7.0;  // SI: 17.14 cpi
inline constexpr double kPclCondensedPitch = 50.0 / 3.0;         // ESC (s16H: 16.67 cpi
inline constexpr double kLinesPerInch = 6.0;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kPointsPerMillimetre = kPointsPerInch / kMillimetresPerInch;
inline constexpr double kSixLinesPitch = kPointsPerInch / kLinesPerInch;  // 12 points

// Characters of one pitch side by side on one line of a sheet.
struct PrintedRun {
  double x = 0;                         // points from the left edge of the printable area
  double y = 0;                         // points from the top of the printable area to the top of the run's line
  double line_height = kSixLinesPitch;  // points from one line to the next where the run stands
  double pitch = kNormalPitch;          // characters per inch
  std::string text;                     // CP437 bytes, all printable
};

// A sheet with something printed on it (a sheet of blanks only is no sheet).
struct PrintedPage {
  std::vector<PrintedRun> runs;
};

// Receives each sheet once nothing more can land on it.
using PageSink = std::function<void(const PrintedPage&)>;

class StreamLayout {
 public:
  virtual ~StreamLayout() = default;
  // Inches from the left edge to the end of the line the carriage stands on.
  virtual double LineWidth() const = 0;
  // A printable byte at the carriage (inches from the line's left edge).
  virtual void Print(unsigned char byte, double carriage, double pitch) = 0;
  virtual void LineFeed() = 0;
  // FF.
  virtual void FormFeed() = 0;
  // The PCL reset (ESC E).
  virtual void Reset() = 0;
  // The stream has ended: the last sheet goes out.
  virtual void Finish() = 0;
};

// Adds a character to the sheet: to the last run when it goes on where that
// one ends, as a new run otherwise. Returns nothing; blanks are kept too, as
// they carry the text's spacing for a reader of the PDF.
void AddCharacter(PrintedPage& page, unsigned char byte, double x, double y, double line_height, double pitch);

// Whether the byte leaves a mark (everything but the blank).
inline bool Marks(unsigned char byte) { return byte != ' '; }

}  // namespace brevanto
