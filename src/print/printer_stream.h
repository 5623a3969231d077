// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// The printer stream of any of the program's three printer kinds, as a printer
// puts it on paper: which characters stand where on which page. Knows nothing
// of PDF; the page writer draws what this gives.
//
// What a printer does with the bytes:
//   - printable CP437 bytes (32 to 126, 128 to 255) print at the carriage and
//     move it on by one character of the current pitch;
//   - CR returns the carriage to the left edge; LF moves the paper up one line
//     (6 lines per inch), keeping the carriage where it is;
//   - FF ends the page; so does a line feed beyond the page's last line;
//   - SI switches to condensed print (17.14 cpi), DC2 back to 10 cpi;
//   - PCL: ESC E resets to 10 cpi and ends a page that has print on it; the
//     pitch command ESC ( s # H sets # characters per inch (16 gives the
//     16.67 cpi of a PCL printer's condensed font); every other escape
//     sequence is passed over whole, the data bytes of ...W sequences included;
//   - every other control byte is ignored.
// Characters that would stand beyond the right edge of the line are left out
// and counted.

inline constexpr double kNormalPitch = 10.0;                     // characters per inch
inline constexpr double kDotMatrixCondensedPitch = 120.0 / 7.0;  // SI: 17.14 cpi
inline constexpr double kPclCondensedPitch = 50.0 / 3.0;         // ESC (s16H: 16.67 cpi
inline constexpr double kLinesPerInch = 6.0;

// Characters of one pitch side by side on one line.
struct PrintedRun {
  int line = 0;     // 0 for the first line of the page
  double left = 0;  // inches from the left edge of the printable area
  double pitch = kNormalPitch;
  std::string text;  // CP437 bytes, all printable
};

// A page with something printed on it (a page of blanks only is no page).
struct PrintedPage {
  std::vector<PrintedRun> runs;
};

// The printable area of a page, as the printer sees it.
struct PrintableArea {
  int lines = 66;      // lines to a page
  double width = 8.0;  // inches of a line
};

class PrinterStream {
 public:
  explicit PrinterStream(PrintableArea area);

  // Interprets the next bytes of the stream; a sequence may be split anywhere.
  void Feed(std::string_view bytes);
  // The pages printed, the last one included. Call once, after the last Feed.
  std::vector<PrintedPage> Finish();

  // Printable characters left out because they stood beyond the line's end.
  long clipped() const { return clipped_; }

 private:
  enum class State { kText, kEscape, kPclGroup, kPclValue, kPclData };

  // A byte outside any escape sequence (state kText): ESC begins one, a
  // printable byte prints, a control byte does its work.
  void Plain(unsigned char byte);
  // A byte of a parameterized PCL sequence (state kPclGroup or kPclValue):
  // its group, a value byte, a terminator, or a byte that ends the sequence
  // as broken and is then taken as a plain byte.
  void PclSequence(unsigned char byte);
  // A PCL terminator (upper case: the sequence's last, lower case: another
  // parameter follows): applies the parameter, or starts passing over the
  // data bytes of a ...W.
  void PclTerminator(unsigned char byte);
  void Text(unsigned char byte);
  void Control(unsigned char byte);
  void Escape(unsigned char byte);
  void PclParameter(char group, char terminator, const std::string& value);
  void LineFeed();
  void EndPage();
  bool PageHasPrint() const;

  PrintableArea area_;
  std::vector<PrintedPage> pages_;
  PrintedPage page_;
  int line_ = 0;
  double carriage_ = 0;  // inches from the left edge
  double pitch_ = kNormalPitch;
  bool run_open_ = false;  // the last run of page_ takes the next character
  long clipped_ = 0;

  State state_ = State::kText;
  char pcl_parameter_ = 0;  // ESC's second byte in a parameterized sequence
  char pcl_group_ = 0;
  std::string pcl_value_;
  long pcl_data_left_ = 0;           // data bytes of a ...W sequence still to pass over
  bool pcl_data_continues_ = false;  // more parameters follow the data (a lower-case w)
};

}  // namespace brevanto
