// SPDX-License-Identifier: GPL-3.0-or-later
// The filter between the command interpreter's pseudo-terminal and the
// console, on any bytes the child prints, in pieces of any size. What lands on
// the screen are characters: a cell shows a control-range glyph only where the
// child printed that glyph itself; terminal control sequences show nothing;
// and after CAN the filter is back in plain text, whatever came before.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "fuzz_check.h"
#include "host/pty_console_bridge.h"
#include "support/fakes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

struct World {
  FakeClock clock;
  ScriptedKeys keys{clock};
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console{display, keys, clock, sound};
};

std::string Row(const Console& console, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(console.CharAt(column, row));
  return text;
}

void WriteInPieces(ChildOutputWriter& writer, FuzzedDataProvider& cuts, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t piece = cuts.ConsumeIntegralInRange<std::size_t>(1, 16);
    writer.Write(std::string_view(bytes).substr(at, piece));
    at += piece;
  }
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string printed = input.ConsumeRandomLengthString(4096);
  World w;
  w.console.ClearScreen();
  ChildOutputWriter writer(w.console);
  WriteInPieces(writer, input, printed);

  // A control-range glyph (or the blank of byte 0) stands only where printed as such.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t byte = w.console.CharAt(column, row);
      if (byte >= 0x20 && byte != 0x7F) continue;
      std::string glyph;
      AppendUtf8(glyph, Cp437Glyph(byte));
      FUZZ_CHECK(
          byte != 0 && printed.find(glyph) != std::string::npos,
          "cell " + std::to_string(column) + "," + std::to_string(row) + " holds control byte " + std::to_string(byte));
    }

  // CAN ends whatever was going on (a sequence, a string, a UTF-8 character cut
  // short); then a line of text appears as printed.
  writer.Write("\x18\r\nok 123");
  FUZZ_CHECK(w.console.CursorColumn() == 7, "the text after CAN is written plainly");
  FUZZ_CHECK(Row(w.console, w.console.CursorRow(), 1, 6) == "ok 123",
             "after CAN the text shows: " + Visible(Row(w.console, w.console.CursorRow(), 1, 6)));

  // Text with well-formed control sequences between its characters shows the text alone.
  static const char* const kSequences[] = {
      "\x1b[0m", "\x1b[1;31;42m", "\x1b[?25l", "\x1b]0;Titel\x07", "\x1b]2;x\x1b\\", "\x1bP1$r\x1b\\",
      "\x1b(B",  "\x1b=",         "\x1b[2J",   "\x1b_x\x07",       "\x1b[K"};
  std::string text, mixed;
  for (int i = 0; i < 60 && input.remaining_bytes() > 0; ++i) {
    if (input.ConsumeBool()) mixed += kSequences[input.ConsumeIntegralInRange<std::size_t>(0, 10)];
    const char c = static_cast<char>(input.ConsumeIntegralInRange(0x20, 0x7E));
    text += c;
    mixed += c;
  }
  writer.Write("\r\n");
  const int row = w.console.CursorRow();
  WriteInPieces(writer, input, mixed);
  FUZZ_CHECK(Row(w.console, row, 1, static_cast<int>(text.size())) == text,
             "control sequences show nothing: " + Visible(mixed));
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
