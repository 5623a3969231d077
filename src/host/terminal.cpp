// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/terminal_cells.h"
#include "host/terminal_key_setup.h"
#include "host/terminal_rescue.h"
#include "platform/locale_text.h"

namespace brevanto {

namespace {

// Esc on its own versus the start of a key's sequence.
constexpr int kEscapeDelayMilliseconds = 25;

constexpr std::uint8_t kLightGreyOnBlack = 0x07;

constexpr const char* kUnknownTerminal = "Unbekannter Terminaltyp: TERM ist nicht oder falsch gesetzt.";

// How long the rest of a character that began with a byte waits to come.
constexpr int kCharacterRestMilliseconds = 20;

// The locale's character type, in which ncursesw writes and the keys are read.
// Only LC_CTYPE is set: number formats and messages stay those of the C locale.
// The C locale (or one that is not installed) says nothing about the terminal:
// UTF-8 is taken then. Returns the character set.
std::string UseLocaleCharacterType() {
  if (setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") != 0)
    return nl_langinfo(CODESET);
  for (const char* fallback : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (setlocale(LC_CTYPE, fallback) != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return "UTF-8";
  }
  throw std::runtime_error("Kein UTF-8-Zeichensatz verfügbar (C.UTF-8 fehlt).");
}

// A stream on a copy of the descriptor that closes at an exec, so that no
// command started meanwhile holds the user's terminal open. Null on failure.
std::FILE* OpenCopy(int fd, const char* mode) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  std::FILE* stream = fdopen(copy, mode);
  if (stream == nullptr) close(copy);
  return stream;
}

std::string* tputs_target = nullptr;
int AppendToTarget(int c) {
  tputs_target->push_back(static_cast<char>(c));
  return c;
}

void WriteNow(int fd, const std::string& bytes) {
  ssize_t ignored = write(fd, bytes.data(), bytes.size());
  (void)ignored;
}

bool Has(const char* name) {
  const char* capability = tigetstr(name);
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The capabilities (with padding expanded) one after the other.
std::string Capabilities(std::initializer_list<const char*> names) {
  std::string bytes;
  tputs_target = &bytes;
  for (const char* name : names)
    if (Has(name)) tputs(tigetstr(name), 1, AppendToTarget);
  tputs_target = nullptr;
  return bytes;
}

// xterm's Meta key: by default Alt+N sends one 8-bit character ("î"). Its
// modes are saved (XTSAVE) and then set so that Alt sends Esc and the key:
// meta-sends-escape (private mode 1036), and 8-bit input off (rmm, mode 1034).
// The terminals whose terminfo has the meta capabilities are xterm's kind.
constexpr const char* kSaveMetaModes = "\033[?1036;1034s";
constexpr const char* kMetaSendsEscape = "\033[?1036h";
constexpr const char* kRestoreMetaModes = "\033[?1036;1034r";

// Whether the terminal's description exists and can place the cursor, read
// before ncurses sets up a screen: an unknown type or one that cannot place the
// cursor (TERM=dumb, a printing terminal) is refused without one, since a
// failed newterm keeps memory it never gives back.
bool KnownTerminalThatPlacesTheCursor(const char* type, int fd) {
  TERMINAL* before = cur_term;
  int error = 0;
  if (setupterm(type, fd, &error) != OK) return false;
  const bool places = Has("cup");
  del_curterm(set_curterm(before));
  return places;
}

bool HasMetaModes() { return Has("smm") || Has("rmm"); }

std::string MetaModesOn() { return std::string(kSaveMetaModes) + kMetaSendsEscape + Capabilities({"rmm"}); }

// The defaults first, for a terminal that cannot restore, then the saved modes.
std::string MetaModesBack() { return "\033[?1036l" + Capabilities({"smm"}) + kRestoreMetaModes; }

// A terminal without an alternate screen keeps the program's last screen
// standing: it is cleared white on black for what is written after it.
std::string ClearWhiteOnBlack(bool colours) {
  std::string bytes = Capabilities({"sgr0"});
  if (colours && Has("setaf") && Has("setab")) {
    bytes += tiparm(tigetstr("setaf"), COLOR_WHITE);
    bytes += tiparm(tigetstr("setab"), COLOR_BLACK);
  }
  return bytes + Capabilities({"clear", "sgr0"});
}

// The terminal's sequences that undo what the program set up, for the rescue
// on a signal.
std::string ResetSequence(bool meta_modes, bool clear_after, bool colours) {
  std::string bytes = Capabilities({"sgr0", "cnorm", "rmkx", "rmcup"});
  if (meta_modes) bytes += MetaModesBack();
  if (clear_after) bytes += ClearWhiteOnBlack(colours);
  return bytes;
}

// The ncurses cell for a glyph: lines the character set lacks are drawn from
// the terminal's line drawing set where it has one.
void SetCell(cchar_t& cell, const ShownGlyph& glyph, attr_t attributes, short pair) {
  wchar_t text[2] = {static_cast<wchar_t>(glyph.character), L'\0'};
  if (glyph.line_drawing != 0) {
    const chtype drawn = NCURSES_ACS(static_cast<unsigned char>(glyph.line_drawing));
    if ((drawn & A_ALTCHARSET) != 0) {
      text[0] = static_cast<wchar_t>(static_cast<unsigned char>(glyph.line_drawing));
      attributes |= A_ALTCHARSET;
    }
  }
  setcchar(&cell, text, attributes, pair, nullptr);
}

}  // namespace

// get_wch as a RawKeyInput.
class Terminal::Input final : public RawKeyInput {
 public:
  explicit Input(Terminal& terminal) : terminal_(terminal) {}
  std::optional<RawKey> Next(int timeout_ms) override { return terminal_.NextRaw(timeout_ms); }

 private:
  Terminal& terminal_;
};

TerminalOptions TerminalOptionsFromEnvironment() {
  TerminalOptions options;
  const char* sound = std::getenv("BREVANTO_SOUND");
  options.sound = !(sound != nullptr && std::strcmp(sound, "off") == 0);
  const char* no_color = std::getenv("NO_COLOR");
  options.colours = no_color == nullptr || no_color[0] == '\0';
  return options;
}

std::unique_ptr<Terminal> Terminal::Open() { return Open(TerminalOptionsFromEnvironment()); }

std::unique_ptr<Terminal> Terminal::Open(const TerminalOptions& options) {
  return std::unique_ptr<Terminal>(new Terminal(options));
}

Terminal::Terminal(const TerminalOptions& options) : options_(options) {
  if (!isatty(options.input_fd) || !isatty(options.output_fd))
    throw std::runtime_error("BREVANTO braucht ein Terminal (Ein- und Ausgabe sind keines).");
  charset_ = std::make_unique<TerminalCharset>(UseLocaleCharacterType());
  characters_ = std::make_unique<InputDecoder>(charset_->codeset());
  termios& modes_before = modes_before_;
  if (tcgetattr(options.output_fd, &modes_before) != 0)
    throw std::runtime_error("Die Einstellungen des Terminals sind nicht lesbar.");

  in_ = OpenCopy(options.input_fd, "r");
  out_ = OpenCopy(options.output_fd, "w");
  if (in_ == nullptr || out_ == nullptr) {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    throw std::runtime_error("Das Terminal ist nicht zu öffnen.");
  }
  const char* type = options.type.empty() ? nullptr : options.type.c_str();
  if (!KnownTerminalThatPlacesTheCursor(type, options.output_fd)) {
    std::fclose(in_);
    std::fclose(out_);
    throw std::runtime_error(kUnknownTerminal);
  }
  use_extended_names(TRUE);
  screen_ = newterm(type, out_, in_);
  if (screen_ == nullptr) {
    std::fclose(in_);
    std::fclose(out_);
    throw std::runtime_error(kUnknownTerminal);
  }
  open_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelayMilliseconds);
  SetUpColours();
  SetUpGlyphs();
  can_hide_cursor_ = Has("civis");
  has_main_screen_ = Has("smcup");
  meta_mode_ = HasMetaModes();
  ArmTerminalRescue(options.output_fd, modes_before, ResetSequence(meta_mode_, !has_main_screen_, !monochrome_),
                    options.rescue_on_signals);

  input_ = std::make_unique<Input>(*this);
  keys_ = std::make_unique<KeyDecoder>(*input_, TeachKeySequences());
  // The field editor's refusal, as the low tone sounds on this terminal.
  keys_->OnRefusedCharacter([this] { ToneOn(1000); });
  erase();
  wnoutrefresh(stdscr);
  doupdate();
  // After ncurses' own set-up has gone out (it writes past stdio).
  if (meta_mode_) WriteNow(options_.output_fd, MetaModesOn());
}

Terminal::~Terminal() { Restore(); }

void Terminal::Restore() {
  if (!open_) return;
  open_ = false;
  curs_set(1);
  endwin();
  if (meta_mode_) WriteNow(options_.output_fd, MetaModesBack());
  if (!has_main_screen_) WriteNow(options_.output_fd, ClearWhiteOnBlack(!monochrome_));
  DisarmTerminalRescue();
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(in_);
  std::fclose(out_);
  in_ = out_ = nullptr;
}

void Terminal::RestoreAfterEnd() {
  if (!open_) return;
  if (TakesOutputNow()) return Restore();
  open_ = false;
  DisarmTerminalRescue();
  tcsetattr(options_.output_fd, TCSANOW, &modes_before_);  // fails harmlessly on a hung-up terminal
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(in_);
  std::fclose(out_);
  in_ = out_ = nullptr;
}

bool Terminal::TakesOutputNow() const {
  pollfd watch{options_.output_fd, POLLOUT, 0};
  if (poll(&watch, 1, 0) != 1) return false;
  return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0 && (watch.revents & POLLOUT) != 0;
}

void Terminal::SetUpColours() {
  monochrome_ = !options_.colours || !has_colors();
  if (monochrome_) {
    depth_ = ColourDepth::kMonochrome;
    return;
  }
  start_color();
  depth_ = DepthFor(COLORS, COLOR_PAIRS);
  if (depth_ == ColourDepth::kMonochrome) return;
  // Pair 0 cannot be set with init_pair; with 8 colours it is needed for the
  // commonest combination, light grey on black. With more colours no cell uses
  // it: it stays the terminal's own colours, so that ncurses' return to normal
  // video after each update is short. The palette stays untouched.
  if (depth_ == ColourDepth::k8) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  else use_default_colors();
  for (int attribute = 0; attribute < 0x80; ++attribute) {
    CellLook look = LookOf(static_cast<std::uint8_t>(attribute), depth_);
    if (look.pair > 0)
      init_pair(static_cast<short>(look.pair), static_cast<short>(look.foreground),
                static_cast<short>(look.background));
  }
  // What lies beyond the 80 x 25 cells and the size notice stay light grey on black.
  if (depth_ != ColourDepth::k8) bkgdset(' ' | COLOR_PAIR(LookOf(kLightGreyOnBlack, depth_).pair));
}

// What each CP437 byte is drawn as in the terminal's character set.
void Terminal::SetUpGlyphs() {
  for (int byte = 0; byte < 256; ++byte)
    glyphs_[static_cast<std::size_t>(byte)] = charset_->Shown(TerminalGlyph(static_cast<std::uint8_t>(byte)));
}

std::string Terminal::TextForTerminal(std::string_view utf8) const { return TextInCodeset(utf8, charset_->codeset()); }

bool Terminal::TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

void Terminal::Show(const ScreenCells& cells, int cursor_column, int cursor_row) {
  if (!open_) return;
  const bool same =
      have_frame_ && drawn_whole_ && cells == shown_ && cursor_column == cursor_column_ && cursor_row == cursor_row_;
  if (same) return;
  const bool whole = !drawn_whole_;
  shown_ = cells;
  cursor_column_ = cursor_column;
  cursor_row_ = cursor_row;
  have_frame_ = true;
  if (TooSmall()) return ShowSizeNotice();
  if (whole) {
    drawn_ = cells;
    for (int row = 1; row <= kScreenRows; ++row) DrawRow(drawn_, row);
  } else {
    DrawChanges(cells);
  }
  drawn_whole_ = true;
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

// A cell the terminal shows stays as it is when the new one looks alike (a
// blank whose foreground changed, as where the menus hide the cursor), except
// under a visible cursor, which may show the cell's foreground. Only rows with
// a visible change are handed to ncurses.
void Terminal::DrawChanges(const ScreenCells& cells) {
  const int cursor_offset =
      CursorShown(cells, cursor_column_, cursor_row_) ? CellOffset(cursor_column_, cursor_row_) : -1;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool changed = false;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int offset = CellOffset(column, row);
      const std::uint8_t character = cells[offset], attribute = cells[offset + 1];
      if (character == drawn_[offset] && attribute == drawn_[offset + 1]) continue;
      if (offset != cursor_offset && LookAlike(character, attribute, drawn_[offset], drawn_[offset + 1], depth_))
        continue;
      drawn_[offset] = character;
      drawn_[offset + 1] = attribute;
      changed = true;
    }
    if (changed) DrawRow(drawn_, row);
  }
}

void Terminal::DrawRow(const ScreenCells& cells, int row) {
  cchar_t line[kScreenColumns];
  for (int column = 1; column <= kScreenColumns; ++column) {
    const int offset = CellOffset(column, row);
    const CellLook look = LookOf(cells[offset + 1], depth_);
    attr_t attributes = A_NORMAL;
    if (look.bold) attributes |= A_BOLD;
    if (look.reverse) attributes |= A_REVERSE;
    if (look.blink) attributes |= A_BLINK;
    const ShownGlyph blank{U' ', 0};
    SetCell(line[column - 1], look.hide_glyph ? blank : glyphs_[cells[offset]], attributes,
            static_cast<short>(look.pair));
  }
  mvwadd_wchnstr(stdscr, row - 1, 0, line, kScreenColumns);
}

// A terminal that cannot switch its cursor off gets it parked where it
// disturbs least: in the bottom right corner, beside no menu, list or field.
void Terminal::PlaceCursor() {
  const int visibility = CursorShown(shown_, cursor_column_, cursor_row_) ? 1 : 0;
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
  if (visibility == 0 && !can_hide_cursor_) return static_cast<void>(wmove(stdscr, LINES - 1, COLS - 1));
  wmove(stdscr, cursor_row_ - 1, cursor_column_ - 1);
}

void Terminal::ShowSizeNotice() {
  erase();
  const std::wstring size = std::to_wstring(COLS) + L" × " + std::to_wstring(LINES);
  const std::wstring notice[] = {L"Das Fenster ist zu klein.", L"BREVANTO braucht 80 × 25 Zeichen,",
                                 L"jetzt sind es " + size + L".", L"Bitte das Fenster vergrößern."};
  int row = 0;
  for (std::wstring line : notice) {
    if (row >= LINES) break;
    for (wchar_t& c : line) c = static_cast<wchar_t>(charset_->Shown(static_cast<char32_t>(c)).character);
    mvwaddnwstr(stdscr, row++, 0, line.c_str(), COLS);
  }
  curs_set(0);
  cursor_visibility_ = 0;
  drawn_whole_ = false;  // the screen needs drawing in full once it is large enough
  wnoutrefresh(stdscr);
  doupdate();
}

// After a resize everything is drawn again from the last frame.
void Terminal::Redraw() {
  drawn_whole_ = false;
  if (TooSmall()) return ShowSizeNotice();
  if (!have_frame_) return;
  erase();
  clearok(curscr, TRUE);
  ScreenCells cells = shown_;
  have_frame_ = false;
  Show(cells, cursor_column_, cursor_row_);
}

bool Terminal::InputClosed() const {
  pollfd watch{options_.input_fd, POLLIN, 0};
  return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Keys are read byte by byte and put together in the terminal's character set
// here, so that no byte that fits no character takes other keys with it.
std::optional<RawKey> Terminal::NextRaw(int timeout_ms) {
  for (;;) {
    if (std::optional<RawKey> key = TakeDecoded()) return key;
    if (!ReadInput(timeout_ms)) return std::nullopt;
  }
}

std::optional<RawKey> Terminal::TakeDecoded() {
  while (!decoded_.empty()) {
    const RawKey key = decoded_.front();
    decoded_.pop_front();
    // While the size notice shows, the screen cannot be seen: keys go nowhere.
    if (!TooSmall()) return key;
  }
  return std::nullopt;
}

void Terminal::QueueCharacters(const std::vector<char32_t>& characters) {
  for (char32_t c : characters) decoded_.push_back(RawKey{false, static_cast<int>(c)});
}

// Reads what the terminal sends next into the keys waiting; false when the
// time is up without a key.
bool Terminal::ReadInput(int timeout_ms) {
  const bool rest_of_character = characters_->Pending();
  wtimeout(stdscr, rest_of_character ? kCharacterRestMilliseconds : timeout_ms);
  errno = 0;
  const int result = wgetch(stdscr);
  if (result == ERR) return NothingRead(rest_of_character, timeout_ms);
  if (result >= KEY_MIN || result == KEY_RESIZE) QueueCharacters(characters_->Flush());
  if (result == KEY_RESIZE) {
    Redraw();
    return timeout_ms < 0 || !decoded_.empty();
  }
  if (result >= KEY_MIN) {
    decoded_.push_back(RawKey{true, result});
    return true;
  }
  QueueCharacters(characters_->Feed(static_cast<std::uint8_t>(result)));
  return !decoded_.empty() || timeout_ms < 0 || characters_->Pending();
}

// Nothing came: an unfinished character is given up, a closed terminal ends
// the reading.
bool Terminal::NothingRead(bool rest_of_character, int timeout_ms) {
  if (rest_of_character) {
    QueueCharacters(characters_->Flush());
    return true;
  }
  const bool interrupted = errno == EINTR;
  if (InputClosed() || (timeout_ms < 0 && !interrupted)) throw KeyboardGone();
  return timeout_ms < 0;
}

std::uint8_t Terminal::ReadByte() {
  if (!open_) throw std::runtime_error("Das Terminal ist schon zurückgegeben.");
  return keys_->ReadByte();
}

bool Terminal::ByteWaiting(int wait_ms) {
  if (!open_) return false;
  return keys_->ByteWaiting(wait_ms);
}

void Terminal::ToneOn(int /*frequency_hz*/) {
  if (open_ && options_.sound) beep();
}

}  // namespace brevanto
