// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/stream_layout.h"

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
//   - FF ends the page (what a page is, the layout decides);
//   - SI switches to condensed print (17.14 cpi), DC2 back to 10 cpi;
//   - PCL: ESC E resets to 10 cpi and ends a page that has print on it; the
//     pitch command ESC ( s # H sets # characters per inch (16 gives the
//     16.67 cpi of a PCL printer's condensed font); every other escape
//     sequence is passed over whole, the data bytes of ...W sequences included;
//   - every other control byte is ignored.
// Characters that would stand beyond the right edge of the line (the layout's
// line width) are left out and counted. Where the characters land, and when a
// sheet is complete, is the layout's business.

// The printable area of a page, as the printer sees it.
struct PrintableArea {
  int lines = 66;      // lines to a page at 6 lines per inch
  double width = 8.0;  // inches of a line
};

class PrinterStream {
 public:
  explicit PrinterStream(StreamLayout& layout);

  // Interprets the next bytes of the stream; a sequence may be split anywhere.
  // Sheets go to the layout's sink as they are complete.
  void Feed(std::string_view bytes);
  // Ends the stream: the last sheet goes out. Call once, after the last Feed.
  void Finish();

  // Printable characters left out because they stood beyond the line's end,
  // and the lines they stood on.
  long clipped() const { return clipped_; }
  long clipped_lines() const { return clipped_lines_; }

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

  StreamLayout& layout_;
  double carriage_ = 0;  // inches from the left edge
  double pitch_ = kNormalPitch;
  long clipped_ = 0;
  long clipped_lines_ = 0;
  bool line_clipped_ = false;  // a character of the current line was left out

  State state_ = State::kText;
  char pcl_parameter_ = 0;  // ESC's second byte in a parameterized sequence
  char pcl_group_ = 0;
  std::string pcl_value_;
  long pcl_data_left_ = 0;           // data bytes of a ...W sequence still to pass over
  bool pcl_data_continues_ = false;  // more parameters follow the data (a lower-case w)
};

}  // namespace brevanto
