// SPDX-License-Identifier: GPL-3.0-or-later
// The printer stream as a printer puts it on paper: characters, pitches,
// lines and pages, for the streams of all three printer kinds.
#include "print/printer_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "print/page_setup.h"

namespace brevanto {

namespace {

// A run as "line:column@pitch:text", the column counted in characters of the
// run's pitch (so a run after a pitch change shows where it stands).
std::string Describe(const PrintedRun& run) {
  std::ostringstream out;
  // Dividing x by the points of an inch gives inches, and times the pitch gives columns. Two
  // characters of 10 pitch take 0.2 inch, which is 3.43 columns at 17.14 pitch. Rounding to
  // hundredths keeps the expected strings short, and whole numbers print without decimals.
  out << std::lround(run.y / run.line_height) << ':' << std::lround(run.x / kPointsPerInch * run.pitch * 100) / 100.0
      << '@' << std::lround(run.pitch * 100) / 100.0 << ':' << run.text;
  return out.str();
}

using Pages = std::vector<std::vector<std::string>>;

// The sheets of a stream set as pages (a layout without label sheets) on
// paper of the area's lines and width, each described run by run.
class Renderer {
 public:
  // The area gives lines and a width in inches; the height handed to the layout is the lines times
  // the height of one. The callback holds this, so a Renderer must stay where it was built and not
  // be copied or moved.
  explicit Renderer(PrintableArea area = {66, 8.0})
      : layout_(area.lines, area.lines * kSixLinesPitch, area.width,
                [this](const PrintedPage& page) {
                  pages_.emplace_back();
                  for (const auto& run : page.runs) pages_.back().push_back(Describe(run));
                }),
        stream_(layout_) {}
  PrinterStream& stream() { return stream_; }
  // Has to come after the last Feed, because a stream may end without a form feed and its last
  // sheet must still be in the result.
  Pages Finish() {
    stream_.Finish();
    return pages_;
  }

 private:
  Pages pages_;
  // Members are built in the order they are declared. The stream takes the layout, and the
  // layout's callback fills pages_, so this order has to stay pages, layout, stream.
  PageLayout layout_;
  PrinterStream stream_;
};

Pages Render(std::string_view bytes, PrintableArea area = {66, 8.0}) {
  Renderer renderer(area);
  renderer.stream().Feed(bytes);
  return renderer.Finish();
}

const std::string kPcl10 =
    "\x1b"
    "E"
    "\x1b"
    "(s10H\r\n";
const std::string kPcl16 =
    "\x1b"
    "E"
    "\x1b"
    "(s16H\r\n";

TEST(PrinterStream, TextLinesPitchesAndPages) {
  struct Case {
    const char* name;
    std::string bytes;
    Pages pages;
  };
  const Case cases[] = {
      {"lines end in CR LF", "ab\r\ncd\r\n", {{"0:0@10:ab", "1:0@10:cd"}}},
      {"LF alone keeps the carriage where it is", "ab\ncd", {{"0:0@10:ab", "1:2@10:cd"}}},
      {"CR alone prints over the line", "abc\rX", {{"0:0@10:abc", "0:0@10:X"}}},
      {"blanks move the carriage and print along", "  a b", {{"0:0@10:  a b"}}},
      {"the closing CR CR LF of the list print", "  a\r\r\nb", {{"0:0@10:  a", "1:0@10:b"}}},
      {"a form feed starts a new page", "a\r\n\x0c\r\nb", {{"0:0@10:a"}, {"1:0@10:b"}}},
      {"a form feed at the end makes no empty page", "a\x0c\r\n", {{"0:0@10:a"}}},
      {"form feeds on a page without print make no page",
       "\x0c\x0c  \r\n\x0c"
       "a",
       {{"0:0@10:a"}}},
      {"nothing printable: no page", "\x12\r\n\x0c\r\n", {}},
      {"SI condenses, DC2 goes back", "\x0f\r\nab\r\n\x12\r\ncd", {{"1:0@17.14:ab", "3:0@10:cd"}}},
      {"a pitch change in mid-line",
       "ab\x0f"
       "cd",
       {{"0:0@10:ab", "0:3.43@17.14:cd"}}},
      {"PCL condensed is 16.67 cpi", kPcl10 + kPcl16 + "ab", {{"1:0@16.67:ab"}}},
      {"the PCL reset ends a page with print and starts at the top",
       "ab\r\n" + kPcl10 + "cd",
       {{"0:0@10:ab"}, {"1:0@10:cd"}}},
      {"the PCL reset goes back to 10 pitch",
       "ab\r\n" + kPcl16 + "cd\r\n" + kPcl10 + "ef",
       {{"0:0@10:ab"}, {"1:0@16.67:cd"}, {"1:0@10:ef"}}},
      {"a combined PCL pitch command",
       "\x1b(s0p12h0S"
       "ab",
       {{"0:0@12:ab"}}},
      {"other PCL sequences are passed over",
       "\x1b&l0O\x1b(8U\x1b"
       "9\x1b*t300R"
       "ab",
       {{"0:0@10:ab"}}},
      {"the data of a ...W sequence is passed over",
       "\x1b*b5W\x01\x02"
       "abc"
       "de",
       {{"0:0@10:de"}}},
      {"a lower-case w lets parameters follow its data", "\x1b*b2wxy3Xab", {{"0:0@10:ab"}}},
      {"a ...W sequence without data",
       "\x1b*b0W"
       "ab"
       "\x1b*b-4W"
       "cd",
       {{"0:0@10:abcd"}}},
      {"a pitch command after other parameters of its group",
       "\x1b(s1p16h3B"
       "ab",
       {{"0:0@16.67:ab"}}},
      {"a pitch out of range is not taken",
       "\x1b(s0H"
       "ab"
       "\x1b(s101H"
       "cd",
       {{"0:0@10:abcd"}}},
      {"a pitch in another group is not taken",
       "\x1b)s16H"
       "ab"
       "\x1b(t16H"
       "cd",
       {{"0:0@10:abcd"}}},
      {"a broken PCL sequence gives an ESC back",
       "\x1b(s\x1b"
       "Eab",
       {{"0:0@10:ab"}}},
      {"a broken PCL sequence gives a printable byte back", "\x1b(s1 ab", {{"0:0@10: ab"}}},
      {"a broken PCL sequence before its group gives it back",
       "\x1b&\x01"
       "ab",
       {{"0:0@10:ab"}}},
      {"an ESC before ESC starts the sequence afresh",
       "\x1b\x1b(s16H"
       "ab",
       {{"0:0@16.67:ab"}}},
      {"an ESC before a control byte leaves it to do its work",
       "a\x1b\r"
       "b",
       {{"0:0@10:a", "0:0@10:b"}}},
      {"an ESC before a CP437 byte lets it print",
       "\x1b\x94"
       "a",
       {{"0:0@10:\x94"
         "a"}}},
      {"an ESC that begins no sequence is dropped",
       "a\x1b\x01"
       "b",
       {{"0:0@10:ab"}}},
      {"a broken PCL sequence gives its next byte back",
       "\x1b(s1\r"
       "ab",
       {{"0:0@10:ab"}}},
      {"other control bytes are ignored",
       std::string("a\x07\t\x08\0\x7f\x0e\x1a"
                   "b",
                   9),
       {{"0:0@10:ab"}}},
      {"CP437 bytes above 127 print", "K\x94ln \xe1 \xcd\xbb \xfb", {{"0:0@10:K\x94ln \xe1 \xcd\xbb \xfb"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.bytes), c.pages) << c.name;
}

TEST(PrinterStream, AFullPageGoesOnToTheNext) {
  std::string bytes;
  for (int line = 1; line <= 7; ++line) bytes += "L" + std::to_string(line) + "\r\n";
  // With three lines to a page, seven lines make sheets of 3, 3 and 1. The line numbers start
  // again at 0 on each sheet.
  EXPECT_EQ(Render(bytes, {3, 8.0}),
            (Pages{{"0:0@10:L1", "1:0@10:L2", "2:0@10:L3"}, {"0:0@10:L4", "1:0@10:L5", "2:0@10:L6"}, {"0:0@10:L7"}}));
  // A page that is full and then gets its form feed is one page, not two.
  EXPECT_EQ(Render("a\r\nb\r\nc\r\n\x0c\r\nd", {3, 8.0}).size(), 2u);
}

TEST(PrinterStream, CharactersBeyondTheLineAreLeftOutAndCounted) {
  Renderer renderer({66, 1.0});  // ten characters of 10 pitch
  // One inch holds 10 characters at 10 pitch and 17 whole ones at 17.14. The first line has 12
  // letters and loses 2; the condensed line has 19 and loses 2 each time it is printed.
  renderer.stream().Feed(
      "abcdefghijkl\r\n\x0f"
      "abcdefghijklmnopqrs\rabcdefghijklmnopqrs");
  EXPECT_EQ(renderer.Finish(),
            (Pages{{"0:0@10:abcdefghij", "1:0@17.14:abcdefghijklmnopq", "1:0@17.14:abcdefghijklmnopq"}}));
  // 2 + 2 + 2: characters are counted for each pass over a line, lines are not.
  EXPECT_EQ(renderer.stream().clipped(), 6);
  // Printed over after a CR, the second line counts once.
  EXPECT_EQ(renderer.stream().clipped_lines(), 2);
}

TEST(PrinterStream, BytesMayArriveInPiecesOfAnySize) {
  const std::string bytes = kPcl10 + kPcl16 +
                            "  Herr\r\n  K\x94ln\r\r\n\x1b*b3Wxyz"
                            "ab\x0c\r\n" +
                            kPcl10 + "x";
  const Pages whole = Render(bytes);
  Renderer renderer;
  // Single bytes cut every escape sequence and the data behind "3W" apart, so the stream has to
  // remember where it stands between two calls. The view points at the loop variable and is good
  // only until Feed returns.
  for (char c : bytes) renderer.stream().Feed(std::string_view(&c, 1));
  EXPECT_EQ(renderer.Finish(), whole);
  // A label print: its form feed and reset start no new sheet.
  EXPECT_EQ(whole, (Pages{{"1:0@16.67:  Herr", "2:0@16.67:  K\x94ln", "3:0@16.67:ab", "10:0@10:x"}}));
}

TEST(PageSetup, LinesAndWidthBetweenTheMargins) {
  struct Case {
    PageSetup::Paper paper;
    double margin;
    int lines;
    double width;
  };
  // Six lines go to an inch. A4 with margins of 10 leaves 277 mm, or 65.4 lines, of which 65
  // count, and 190 mm of width, or 7.48 inches. Letter without margins is 11 inches high and gives
  // exactly 66.
  const Case cases[] = {
      {PageSetup::Paper::kA4, 10, 65, 7.48},  // 277 mm of lines: the list print's 65
      {PageSetup::Paper::kA4, 0, 70, 8.27},
      {PageSetup::Paper::kLetter, 10, 61, 7.71},
      {PageSetup::Paper::kLetter, 0, 66, 8.5},
  };
  for (const auto& c : cases) {
    PageSetup setup;
    setup.paper = c.paper;
    setup.margin_top = setup.margin_right = setup.margin_bottom = setup.margin_left = c.margin;
    EXPECT_EQ(setup.Area().lines, c.lines) << c.margin;
    // The widths in the table are rounded to two decimals, hence the tolerance.
    EXPECT_NEAR(setup.Area().width, c.width, 0.01) << c.margin;
  }
  // Capitals in the name do not matter, and an unknown name gives no value instead of falling back
  // to A4.
  EXPECT_EQ(PaperFromName("A4"), PageSetup::Paper::kA4);
  EXPECT_EQ(PaperFromName("Letter"), PageSetup::Paper::kLetter);
  EXPECT_EQ(PaperFromName("a5"), std::nullopt);
}

}  // namespace

}  // namespace brevanto
