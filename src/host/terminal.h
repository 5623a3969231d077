// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <termios.h>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal_charset.h"
#include "host/terminal_colours.h"
#include "host/terminal_keys.h"
#include "platform/display.h"
#include "platform/key_source.h"
#include "platform/screen_cells.h"
#include "platform/sound.h"

struct screen;  // ncurses' SCREEN

namespace brevanto {

// Where a terminal is opened: the program uses its standard input and output.
struct TerminalOptions {
  int input_fd = 0;
  int output_fd = 1;
  std::string type;     // terminfo name; empty: $TERM
  bool sound = true;    // false: tones make no bell
  bool colours = true;  // false: the monochrome look even where the terminal has colours (NO_COLOR)
  // false: SIGTERM, SIGHUP and SIGINT are left to the program's own handlers
  // (installed before the terminal is opened), which end it in order.
  bool rescue_on_signals = true;
};

// The options Open() uses: standard input and output, $TERM, the bell off
// when BREVANTO_SOUND=off, no colours when NO_COLOR is set and not empty.
TerminalOptions TerminalOptionsFromEnvironment();

// The PC text screen and keyboard on a Linux terminal, through ncursesw.
// The 80 x 25 screen stands at the top left (a larger terminal shows the rest
// blank, a smaller one a short German notice until it is made large enough);
// each CP437 byte is drawn by its glyph, the PC colours by the nearest ones the
// terminal has; keys arrive as the PC's raw key bytes. Tones are the bell.
class Terminal final : public Display, public KeySource, public Sound {
 public:
  // Sets up the terminal on standard input and output ($TERM; the bell is off
  // when BREVANTO_SOUND=off). Throws std::runtime_error (German message) when
  // there is no terminal, or terminfo does not know it or knows no way to
  // place the cursor (TERM=dumb). Texts go out and keys come in in the
  // character set of the locale (the C locale counts as UTF-8).
  static std::unique_ptr<Terminal> Open();
  static std::unique_ptr<Terminal> Open(const TerminalOptions& options);

  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back as it was (modes, cursor, main screen, the Meta
  // key's mode); a terminal without a main screen of its own is cleared, white
  // on black, for what the program writes after it. Idempotent;
  // afterwards Show and the tones do nothing and reading keys throws.
  // Unless the options leave them to the program, SIGTERM, SIGHUP and SIGINT
  // restore the terminal on their own and end the process with 128 + the
  // signal number.
  void Restore();
  // Restore for the end after a signal, which must never block: when the
  // terminal has hung up or cannot take output at once, only its modes are set
  // back (without waiting for output to drain) and nothing is written to it.
  void RestoreAfterEnd();

  void Show(const ScreenCells& cells, int cursor_column, int cursor_row) override;
  bool IsMonochrome() const override { return monochrome_; }

  std::uint8_t ReadByte() override;
  bool ByteWaiting(int wait_ms) override;

  void ToneOn(int frequency_hz) override;
  void ToneOff() override {}

  ColourDepth depth() const { return depth_; }
  // The character set the terminal is spoken to in ("UTF-8", "ISO-8859-1").
  const std::string& codeset() const { return charset_->codeset(); }
  // UTF-8 text in the terminal's character set, for what is written after Restore.
  std::string TextForTerminal(std::string_view utf8) const;

 private:
  class Input;
  explicit Terminal(const TerminalOptions& options);
  void SetUpColours();
  std::optional<RawKey> NextRaw(int timeout_ms);
  bool TooSmall() const;
  void Redraw();
  void DrawChanges(const ScreenCells& cells);
  void DrawRow(const ScreenCells& cells, int row);
  void PlaceCursor();
  void ShowSizeNotice();
  bool InputClosed() const;
  bool TakesOutputNow() const;
  void SetUpGlyphs();
  std::optional<RawKey> TakeDecoded();
  void QueueCharacters(const std::vector<char32_t>& characters);
  bool ReadInput(int timeout_ms);
  bool NothingRead(bool rest_of_character, int timeout_ms);

  TerminalOptions options_;
  screen* screen_ = nullptr;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  bool open_ = false;
  termios modes_before_{};  // the terminal's modes before the program set it up
  bool monochrome_ = false;
  ColourDepth depth_ = ColourDepth::kMonochrome;
  std::unique_ptr<Input> input_;
  std::unique_ptr<KeyDecoder> keys_;
  std::unique_ptr<TerminalCharset> charset_;
  std::unique_ptr<InputDecoder> characters_;
  std::deque<RawKey> decoded_;            // keys read, not yet handed over
  std::array<ShownGlyph, 256> glyphs_{};  // what each CP437 byte is drawn as
  bool can_hide_cursor_ = true;           // false: no civis, the cursor is parked instead
  bool has_main_screen_ = true;           // false: no alternate screen (the Linux console, vt100)
  bool meta_mode_ = false;                // the Meta key's mode was switched (xterm)

  ScreenCells shown_{};  // the cells last handed over
  ScreenCells drawn_{};  // the cells as drawn: blanks keep an invisible old foreground
  int cursor_column_ = 1, cursor_row_ = 1;
  bool have_frame_ = false;
  bool drawn_whole_ = false;  // false: the next frame is drawn in full
  int cursor_visibility_ = -1;
};

}  // namespace brevanto
