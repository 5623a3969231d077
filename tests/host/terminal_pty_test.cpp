// SPDX-License-Identifier: GPL-3.0-or-later
// The real terminal layer, driven through a pseudo-terminal the test owns.
#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <fstream>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal.h"
#include "support/host_files_for_tests.h"
#include "support/pty_fixture.h"
#include "support/run_program.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

std::unique_ptr<Terminal> OpenOn(PtyFixture& pty, const std::string& type) {
  TerminalOptions options;
  options.input_fd = options.output_fd = pty.slave();
  options.type = type;
  options.sound = false;
  return Terminal::Open(options);
}

// The PC bytes of what arrived, read as the console reads them.
std::vector<int> BytesWaiting(Terminal& terminal) {
  std::vector<int> bytes;
  for (int empty_polls = 0; empty_polls < 3;) {
    if (terminal.ByteWaiting(50)) {
      bytes.push_back(terminal.ReadByte());
      empty_polls = 0;
    } else {
      ++empty_polls;
    }
  }
  return bytes;
}

ScreenCells Blank(std::uint8_t attribute = 0x07) {
  ScreenCells cells{};
  for (int i = 0; i < kScreenBytes; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  return cells;
}

void Put(ScreenCells& cells, int column, int row, std::string_view text, std::uint8_t attribute) {
  for (char c : text) {
    cells[CellOffset(column, row)] = static_cast<std::uint8_t>(c);
    cells[CellOffset(column, row) + 1] = attribute;
    ++column;
  }
}

// True when some SGR sequence (ESC [ ... m) in the output sets the parameter.
bool SetsSgr(const std::string& out, const std::string& parameter) {
  for (std::size_t at = out.find("\033["); at != std::string::npos; at = out.find("\033[", at + 1)) {
    std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::string params = ";" + out.substr(at + 2, end - at - 2) + ";";
    if (params.find(";" + parameter + ";") != std::string::npos) return true;
  }
  return false;
}

// Where the terminal's cursor stands (1-based column, row) after the output,
// for the moves ncurses uses: CUP, the relative moves, VPA, HPA, CR, LF, BS.
std::pair<int, int> CursorAfter(const std::string& out) {
  int column = 1, row = 1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B && i + 1 < out.size() && out[i + 1] == '[') {
      std::size_t end = out.find_first_not_of("0123456789;?", i + 2);
      if (end == std::string::npos) break;
      std::vector<int> n;
      for (std::size_t at = i + 2; at < end;) {
        std::size_t stop = out.find(';', at);
        if (stop == std::string::npos || stop > end) stop = end;
        n.push_back(std::atoi(out.substr(at, stop - at).c_str()));
        at = stop + 1;
      }
      const int first = n.empty() || n[0] == 0 ? 1 : n[0];
      switch (out[end]) {
        case 'H': row = first, column = n.size() > 1 ? n[1] : 1; break;
        case 'A': row -= first; break;
        case 'B': row += first; break;
        case 'C': column += first; break;
        case 'D': column -= first; break;
        case 'd': row = first; break;
        case 'G': column = first; break;
        default: break;
      }
      i = end;
    } else if (c == 0x1B) {
      i += (i + 1 < out.size() && (out[i + 1] == '(' || out[i + 1] == ')')) ? 2 : 1;
    } else if (c == '\r') {
      column = 1;
    } else if (c == '\n') {
      ++row;
    } else if (c == '\b') {
      --column;
    } else if (c >= 0x20 && (c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {column, row};
}

class TerminalOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
  }
  PtyFixture pty{80, 25};
};

TEST_F(TerminalOnPty, KeySequencesBecomePcBytesUnderEachTerminalType) {
  // What xterm, tmux and the Linux console send, whatever the terminfo entry knows.
  const std::string typed =
      "\033[1~\033[4~\033OH\033OF\033[H\033[F"  // Home, End in their forms
      "\033OP\033[11~\033[[A\033[15~\033[21~"   // F1 three ways, F5, F10
      "\033[1;2P\033[1;2R\033[1;2S"             // Shift+F1, F3, F4
      "\033[5;5~\033[6;5~"                      // Ctrl+PgUp, Ctrl+PgDn
      "\033[2~\033[3~\033[5~\033[6~"            // Ins, Del, PgUp, PgDn
      "\033[A\033OB"                            // Up, Down
      "\033x\033Q\033d"                         // Alt+X, Alt+Q, Alt+D
      "\033[1;3A"                               // Alt+Up: no PC key, dropped
      "\xc3\xa4\xc3\x9f\xe2\x82\xac"            // ä ß €
      "\x03\x7f\x08\r";                         // Ctrl+C, Backspace twice, Return
  const std::vector<int> expected = {0,  71, 0,  79, 0,  71, 0,  79, 0,  71, 0,   79, 0,   59,  0,  59, 0,  59, 0,
                                     63, 0,  68, 0,  84, 0,  86, 0,  87, 0,  132, 0,  118, 0,   82, 0,  83, 0,  73,
                                     0,  81, 0,  72, 0,  80, 0,  45, 0,  16, 0,   32, 132, 225, 3,  8,  8,  13};
  for (const char* type : {"xterm-256color", "tmux-256color", "linux", "screen"}) {
    PtyFixture own{80, 25};
    std::unique_ptr<Terminal> terminal;
    try {
      terminal = OpenOn(own, type);
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << type << ": " << e.what();
      continue;
    }
    own.Type(typed);
    EXPECT_EQ(BytesWaiting(*terminal), expected) << type;
    own.Type("\033");
    EXPECT_EQ(BytesWaiting(*terminal), std::vector<int>{27}) << type << ": a lone Esc";
  }
}

TEST_F(TerminalOnPty, EveryCp437ByteReachesTheTerminalAsItsGlyph) {
  auto terminal = OpenOn(pty, "xterm-256color");
  pty.Output();
  ScreenCells cells = Blank();
  for (int byte = 0; byte < 256; ++byte) {
    int offset = CellOffset(1 + byte % 64, 2 + byte / 64);
    cells[offset] = static_cast<std::uint8_t>(byte);
  }
  terminal->Show(cells, 1, 1);
  std::string out = pty.Output();

  for (int byte = 1; byte < 256; ++byte) {
    if (byte == ' ') continue;
    std::string glyph;
    AppendUtf8(glyph, Cp437Glyph(static_cast<std::uint8_t>(byte)));
    EXPECT_NE(out.find(glyph), std::string::npos) << "byte " << byte;
  }
  // Control bytes that ncurses itself uses for its work are fine (escape
  // sequences, cursor motion); no other one may appear, nor DEL or C1.
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    bool ncurses_own = b == 0x1B || b == '\r' || b == '\n' || b == '\b' || b == '\t';
    EXPECT_FALSE(b < 0x20 && !ncurses_own) << "control byte " << int(b) << " at " << i;
    EXPECT_NE(b, 0x7F) << "at " << i;
    if (b == 0xC2 && i + 1 < out.size()) {
      auto next = static_cast<unsigned char>(out[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next < 0xA0) << "C1 control at " << i;
    }
  }
}

TEST_F(TerminalOnPty, ColoursAndBlinkOnA256ColourTerminal) {
  auto terminal = OpenOn(pty, "xterm-256color");
  EXPECT_EQ(terminal->depth(), ColourDepth::k256);
  EXPECT_FALSE(terminal->IsMonochrome());
  pty.Output();
  ScreenCells cells = Blank(0x17);
  Put(cells, 5, 5, "Gelb auf Blau", 0x1E);
  Put(cells, 5, 6, "blinkt", 0x9E);
  terminal->Show(cells, 1, 1);
  std::string out = pty.Output();
  EXPECT_NE(out.find("38;5;227"), std::string::npos);  // yellow
  EXPECT_NE(out.find("48;5;19"), std::string::npos);   // blue
  EXPECT_TRUE(SetsSgr(out, "5"));                      // blink
  EXPECT_NE(out.find("Gelb auf Blau"), std::string::npos);
}

TEST_F(TerminalOnPty, TheDisplayKindFollowsTheTerminal) {
  struct Case {
    const char* type;
    bool monochrome;
    ColourDepth depth;
  };
  for (const Case& c : {Case{"vt100", true, ColourDepth::kMonochrome}, Case{"xterm", false, ColourDepth::k8},
                        Case{"linux", false, ColourDepth::k8}, Case{"tmux-256color", false, ColourDepth::k256}}) {
    PtyFixture own{80, 25};
    auto terminal = OpenOn(own, c.type);
    EXPECT_EQ(terminal->IsMonochrome(), c.monochrome) << c.type;
    EXPECT_EQ(terminal->depth(), c.depth) << c.type;
  }
}

TEST_F(TerminalOnPty, EightColoursShowBrightOnesInBold) {
  auto terminal = OpenOn(pty, "xterm");
  pty.Output();
  ScreenCells cells = Blank();
  Put(cells, 5, 5, "Gelb auf Blau", 0x1E);
  terminal->Show(cells, 1, 1);
  std::string out = pty.Output();
  EXPECT_TRUE(SetsSgr(out, "33"));  // brown, the dark form of yellow
  EXPECT_TRUE(SetsSgr(out, "44"));  // blue
  EXPECT_TRUE(SetsSgr(out, "1"));   // bold makes it yellow
}

// A terminal entry with 16 colours, compiled for the test (no such entry is
// installed with the base terminfo).
TEST_F(TerminalOnPty, SixteenColoursUseTheBrightAnsiColours) {
  const TempDir directory("brevanto-terminfo");
  const std::string source = directory / "16color.src";
  std::ofstream(source)
      << "brevanto-16color|sixteen colours for a test,\n\tcolors#16, pairs#256, use=xterm-256color,\n";
  if (RunProgram({"tic", "-x", "-o", directory.path.string(), source}).exit_code != 0)
    GTEST_SKIP() << "tic is not available";
  setenv("TERMINFO", directory.path.c_str(), 1);
  {
    auto terminal = OpenOn(pty, "brevanto-16color");
    EXPECT_EQ(terminal->depth(), ColourDepth::k16);
    pty.Output();
    ScreenCells cells = Blank();
    Put(cells, 5, 5, "Gelb auf Blau", 0x1E);
    terminal->Show(cells, 1, 1);
    std::string out = pty.Output();
    EXPECT_TRUE(SetsSgr(out, "93"));  // bright yellow
    EXPECT_TRUE(SetsSgr(out, "44"));  // blue
    EXPECT_FALSE(SetsSgr(out, "1"));
  }
  unsetenv("TERMINFO");
}

TEST_F(TerminalOnPty, MonochromeShowsBackgroundsInReverseVideo) {
  auto terminal = OpenOn(pty, "vt100");
  pty.Output();
  ScreenCells cells = Blank();
  Put(cells, 3, 3, "Auswahl", 0x70);
  Put(cells, 3, 4, "versteckt", 0x77);
  terminal->Show(cells, 1, 1);
  std::string out = pty.Output();
  EXPECT_TRUE(SetsSgr(out, "7"));
  EXPECT_NE(out.find("Auswahl"), std::string::npos);
  EXPECT_EQ(out.find("versteckt"), std::string::npos);  // colour on itself stays invisible
}

TEST_F(TerminalOnPty, OnlyChangesAreSent) {
  auto terminal = OpenOn(pty, "xterm-256color");
  ScreenCells cells = Blank(0x1F);
  Put(cells, 1, 1, "BREVANTO", 0x1E);
  terminal->Show(cells, 10, 10);
  EXPECT_NE(pty.Output().find("BREVANTO"), std::string::npos);  // the first screen in full

  terminal->Show(cells, 10, 10);
  EXPECT_EQ(pty.Output(), "");  // the same frame again: nothing

  cells[CellOffset(40, 12)] = 'Q';
  terminal->Show(cells, 10, 10);
  std::string out = pty.Output();
  EXPECT_NE(out.find('Q'), std::string::npos);
  // The cell, the cursor's way there and back, ncurses' reset of the attributes.
  EXPECT_LT(out.size(), 80u);
}

// A blank whose foreground changes looks the same: nothing is sent, unless the
// visible cursor stands on it (a block cursor shows the cell's foreground).
TEST_F(TerminalOnPty, InvisibleChangesSendNothing) {
  for (const char* type : {"xterm-256color", "xterm", "linux"}) {
    PtyFixture own{80, 25};
    auto terminal = OpenOn(own, type);
    ScreenCells cells = Blank(0x20);
    cells[CellOffset(28, 4) + 1] = 0x22;  // the cursor hidden beside a menu
    terminal->Show(cells, 28, 4);
    own.Output();

    // The hidden cursor moves down a row, as with a highlight move.
    cells[CellOffset(28, 4) + 1] = 0x20;
    cells[CellOffset(28, 5) + 1] = 0x22;
    cells[CellOffset(10, 10) + 1] = 0x2E;  // yellow on green, on a blank
    terminal->Show(cells, 28, 5);
    const std::string moved = own.Output();
    EXPECT_EQ(moved.find("\033[3"), std::string::npos) << type << ": " << moved;  // no foreground
    EXPECT_EQ(moved.find("\033[4"), std::string::npos) << type << ": " << moved;  // no background

    // The cursor shows on the yellow blank: now its foreground counts.
    terminal->Show(cells, 10, 10);
    const std::string shown = own.Output();
    EXPECT_NE(shown.find("\033[?25h"), std::string::npos) << type;
    EXPECT_TRUE(SetsSgr(shown, std::string(type) == "xterm-256color" ? "38;5;227" : "33")) << type << ": " << shown;

    // A glyph's foreground and a blank's background are always sent.
    cells[CellOffset(3, 3)] = 'x';
    terminal->Show(cells, 10, 10);
    own.Output();
    cells[CellOffset(3, 3) + 1] = 0x2E;
    cells[CellOffset(60, 20) + 1] = 0x10;
    terminal->Show(cells, 10, 10);
    const std::string visible = own.Output();
    EXPECT_TRUE(SetsSgr(visible, std::string(type) == "xterm-256color" ? "38;5;227" : "33")) << type;
    EXPECT_TRUE(SetsSgr(visible, std::string(type) == "xterm-256color" ? "48;5;19" : "44")) << type;
  }
}

TEST_F(TerminalOnPty, TheCursorIsSwitchedOffWhereTheProgramParksIt) {
  auto terminal = OpenOn(pty, "xterm-256color");
  ScreenCells cells = Blank(0x1F);
  cells[CellOffset(27, 6) + 1] = 0x22;  // a blank green on green
  terminal->Show(cells, 27, 6);
  EXPECT_NE(pty.Output().find("\033[?25l"), std::string::npos);
  terminal->Show(cells, 28, 6);
  EXPECT_NE(pty.Output().find("\033[?25h"), std::string::npos);
}

TEST_F(TerminalOnPty, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PtyFixture small{60, 20};
  auto terminal = OpenOn(small, "xterm-256color");
  ScreenCells cells = Blank();
  Put(cells, 1, 25, "Unterste Zeile", 0x07);
  terminal->Show(cells, 1, 1);
  std::string out = small.Output();
  EXPECT_NE(out.find("zu klein"), std::string::npos);
  EXPECT_EQ(out.find("Unterste Zeile"), std::string::npos);

  small.Type("x");  // keys typed blind are dropped
  EXPECT_FALSE(terminal->ByteWaiting(50));

  small.Resize(100, 30);
  std::raise(SIGWINCH);  // the test is not the pty's session: tell ncurses itself
  EXPECT_FALSE(terminal->ByteWaiting(50));
  EXPECT_NE(small.Output().find("Unterste Zeile"), std::string::npos);
  small.Type("y");
  EXPECT_EQ(BytesWaiting(*terminal), std::vector<int>{'y'});
}

TEST_F(TerminalOnPty, RestoreGivesTheModesBack) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  auto terminal = OpenOn(pty, "xterm-256color");
  termios during{};
  tcgetattr(pty.slave(), &during);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);  // raw: Ctrl+C is a key
  terminal->Show(Blank(), 1, 1);
  terminal->Restore();
  terminal->Restore();  // twice is harmless
  termios after{};
  tcgetattr(pty.slave(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  pty.Output();
  terminal->Show(Blank(0x1E), 1, 1);  // after Restore: nothing reaches the terminal
  EXPECT_EQ(pty.Output(), "");
  EXPECT_FALSE(terminal->ByteWaiting(50));
}

// The descriptors the terminal layer opens on the terminal close at an exec: a
// printer command or the command interpreter started meanwhile does not hold
// the user's terminal open.
TEST_F(TerminalOnPty, ItsOwnDescriptorsOfTheTerminalCloseAtAnExec) {
  struct stat slave {};
  ASSERT_EQ(fstat(pty.slave(), &slave), 0);
  auto terminal = OpenOn(pty, "xterm-256color");
  int own = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    struct stat st {};
    if (fd == pty.slave() || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != slave.st_rdev) continue;
    ++own;
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
  }
  EXPECT_GT(own, 0);
}

// The locale for LC_CTYPE while a test runs; the one before comes back after.
class LocaleForTest {
 public:
  explicit LocaleForTest(const char* name) : before_(setlocale(LC_CTYPE, nullptr)) {
    const char* all = std::getenv("LC_ALL");
    if (all != nullptr) all_before_ = all;
    ok_ = setlocale(LC_CTYPE, name) != nullptr;
    setenv("LC_ALL", name, 1);
  }
  ~LocaleForTest() {
    if (all_before_) setenv("LC_ALL", all_before_->c_str(), 1);
    else unsetenv("LC_ALL");
    setlocale(LC_CTYPE, before_.c_str());
  }
  bool ok() const { return ok_; }

 private:
  std::string before_;
  std::optional<std::string> all_before_;
  bool ok_ = false;
};

TEST_F(TerminalOnPty, ALatin1TerminalIsWrittenAndReadInLatin1) {
  LocaleForTest latin1("de_DE.ISO-8859-1");
  if (!latin1.ok()) GTEST_SKIP() << "the locale de_DE.ISO-8859-1 is not installed (scripts/install-deps makes it)";
  auto terminal = OpenOn(pty, "xterm-256color");
  EXPECT_EQ(terminal->codeset(), "ISO-8859-1");
  pty.Output();
  ScreenCells cells = Blank(0x1F);
  Put(cells, 3, 3, cp437("Grüße"), 0x1F);
  Put(cells, 9, 3, "\xC9\xCD\xBA", 0x1F);  // ╔═║
  terminal->Show(cells, 1, 1);
  const std::string out = pty.Output();
  EXPECT_NE(out.find("Gr\xfc\xdf"
                     "e"),
            std::string::npos);
  EXPECT_EQ(out.find("\xc3"), std::string::npos) << "UTF-8 in a Latin-1 terminal";
  EXPECT_EQ(out.find("\xe2"), std::string::npos) << "UTF-8 in a Latin-1 terminal";
  EXPECT_NE(out.find("\033(0"), std::string::npos) << "the lines in the line drawing set";
  std::string drawn;  // the line drawing letters between "\033(0" and "\033(B"
  for (std::size_t at = out.find("\033(0"); at != std::string::npos; at = out.find("\033(0", at + 1)) {
    const std::size_t end = out.find("\033(B", at);
    for (std::size_t i = at + 3; i < end && i < out.size(); ++i)
      if (out[i] >= 'a' && out[i] <= 'z' && out[i - 1] != '\033' && out[i - 1] != '[' && !std::isdigit(out[i - 1]))
        drawn += out[i];
  }
  EXPECT_EQ(drawn, "lqx") << out;

  // A burst with umlauts: every key arrives, none after the first 8-bit one is lost.
  pty.Type(
      "A\xfc"
      "B\xdf"
      "CDEFG");
  EXPECT_EQ(BytesWaiting(*terminal), (std::vector<int>{'A', 129, 'B', 225, 'C', 'D', 'E', 'F', 'G'}));
  std::string burst;
  std::vector<int> expected;
  for (int i = 0; i < 200; ++i) {
    burst += "a\xe4o\xf6\xdc";
    for (int b : {int{'a'}, 132, int{'o'}, 148, 154}) expected.push_back(b);
  }
  pty.Type(burst);
  EXPECT_EQ(BytesWaiting(*terminal), expected);
}

TEST_F(TerminalOnPty, BytesThatAreNoUtf8TakeNoKeyWithThem) {
  LocaleForTest utf8("C.UTF-8");
  auto terminal = OpenOn(pty, "xterm-256color");
  pty.Type(
      "A\xfc"
      "B\xdf"
      "C\xc3\xa4"
      "D");  // Latin-1 bytes among UTF-8
  EXPECT_EQ(BytesWaiting(*terminal), (std::vector<int>{'A', 129, 'B', 225, 'C', 132, 'D'}));
}

TEST_F(TerminalOnPty, XtermsMetaKeySendsEscapeWhileTheProgramRuns) {
  for (const char* type : {"xterm", "xterm-256color", "linux", "tmux-256color"}) {
    PtyFixture own{80, 25};
    const bool xterm = std::string(type).rfind("xterm", 0) == 0;
    auto terminal = OpenOn(own, type);
    const std::string on = own.Output();
    terminal->Restore();
    const std::string back = own.Output();
    if (!xterm) {
      EXPECT_EQ((on + back).find("1036"), std::string::npos) << type;
      continue;
    }
    // Saved, meta-sends-escape on, 8-bit input off (terminfo's rmm) ...
    EXPECT_NE(on.find("\033[?1036;1034s\033[?1036h\033[?1034l"), std::string::npos) << type;
    // ... and at the end the saved modes back.
    EXPECT_NE(back.find("\033[?1036;1034r"), std::string::npos) << type;
    EXPECT_EQ(back.find("\033[?1036h"), std::string::npos) << type;
  }
}

TEST_F(TerminalOnPty, ATerminalThatCannotPlaceTheCursorIsRefusedLikeAnUnknownOne) {
  std::string unknown_message;
  try {
    OpenOn(pty, "kein-solches-terminal");
  } catch (const std::runtime_error& e) {
    unknown_message = e.what();
  }
  ASSERT_NE(unknown_message, "");
  for (const char* type : {"dumb", "lpr"}) {
    PtyFixture own{80, 25};
    try {
      OpenOn(own, type);
      ADD_FAILURE() << type << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), unknown_message) << type;
    }
    EXPECT_EQ(own.Output().find("\033["), std::string::npos) << type << ": something was drawn";
  }
}

TEST_F(TerminalOnPty, NoColorGivesTheMonochromeLookWithoutAColourSequence) {
  setenv("NO_COLOR", "1", 1);
  TerminalOptions options = TerminalOptionsFromEnvironment();
  EXPECT_FALSE(options.colours);
  setenv("NO_COLOR", "", 1);  // set but empty counts as not set
  EXPECT_TRUE(TerminalOptionsFromEnvironment().colours);
  unsetenv("NO_COLOR");
  EXPECT_TRUE(TerminalOptionsFromEnvironment().colours);

  options.input_fd = options.output_fd = pty.slave();
  options.type = "xterm-256color";
  options.sound = false;
  auto terminal = Terminal::Open(options);
  EXPECT_TRUE(terminal->IsMonochrome());
  ScreenCells cells = Blank(0x17);
  Put(cells, 5, 5, "Gelb auf Blau", 0x1E);
  Put(cells, 5, 6, "Auswahl", 0x70);
  terminal->Show(cells, 1, 1);
  terminal->Restore();
  const std::string out = pty.Output();
  EXPECT_NE(out.find("Gelb auf Blau"), std::string::npos);
  EXPECT_TRUE(SetsSgr(out, "7"));  // the selection in reverse video
  for (const char* colour : {"30", "31", "32", "33", "34", "35", "36", "37", "39", "40",
                             "41", "42", "43", "44", "45", "46", "47", "49", "38", "48"})
    EXPECT_FALSE(SetsSgr(out, colour)) << "colour parameter " << colour;
}

TEST_F(TerminalOnPty, ACursorThatCannotBeHiddenIsParkedInTheBottomRightCorner) {
  auto terminal = OpenOn(pty, "vt100");  // monochrome, no civis
  ScreenCells cells = Blank();
  Put(cells, 27, 6, " ", 0x77);  // where the menus hide the cursor
  terminal->Show(cells, 27, 6);
  std::string out = pty.Output();
  EXPECT_EQ(CursorAfter(out), std::make_pair(80, 25)) << out;
  terminal->Show(cells, 10, 10);  // a visible cursor stands where the program puts it
  out += pty.Output();
  EXPECT_EQ(CursorAfter(out), std::make_pair(10, 10)) << out;
}

TEST_F(TerminalOnPty, ATerminalWithoutAMainScreenIsClearedWhiteOnBlackAtTheEnd) {
  for (const char* type : {"linux", "vt100", "xterm-256color"}) {
    PtyFixture own{80, 25};
    auto terminal = OpenOn(own, type);
    terminal->Show(Blank(0x1F), 1, 1);
    own.Output();
    terminal->Restore();
    const std::string back = own.Output();
    const std::size_t cleared = back.find("\033[H\033[J");
    if (std::string(type) == "xterm-256color") {
      EXPECT_EQ(cleared, std::string::npos) << "the main screen comes back by itself";
      continue;
    }
    ASSERT_NE(cleared, std::string::npos) << type;
    if (std::string(type) == "linux") {
      EXPECT_NE(back.rfind("\033[37m\033[40m", cleared), std::string::npos) << back;
    }
  }
}

TEST(TerminalSignals, TermAndHangupRestoreTheTerminalAndExitNonZero) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    PtyFixture pty{80, 25, /*with_reader=*/false};  // no thread: the test forks
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal available";
    termios before{};
    tcgetattr(pty.slave(), &before);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TerminalOptions options;
      options.input_fd = options.output_fd = pty.slave();
      options.type = "xterm-256color";
      auto terminal = Terminal::Open(options);
      terminal->Show(Blank(0x1E), 1, 1);
      std::raise(signal_number);
      _exit(0);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << signal_number;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
    termios after{};
    tcgetattr(pty.slave(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << signal_number;
    // The alternate screen was left and the cursor switched on again.
    std::string out;
    char buffer[65536];
    fcntl(pty.master(), F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(pty.master(), buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(n));
    EXPECT_NE(out.find("\033[?1049l"), std::string::npos) << signal_number;
    EXPECT_NE(out.find("\033[?25h"), std::string::npos) << signal_number;
    EXPECT_NE(out.find("\033[?1036;1034r"), std::string::npos) << signal_number << ": xterm's Meta key back";
  }
}

}  // namespace

}  // namespace brevanto
