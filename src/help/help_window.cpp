// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/frame.h"
#include "console/key_names.h"
#include "help/help_texts.h"
#include "help/screen_saver.h"
#include "platform/clock.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kIdleSeconds = 120;

struct HelpEntry {
  const std::vector<HelpPage>* text;
  int first_page;  // 1-based
};

// Which text and page a help code opens; nullptr text for an unknown code.
HelpEntry LookUp(HelpCode code) {
  const char letter = static_cast<char>(code);
  if (letter >= '0' && letter <= '9') return {&MainHelp(), 5 + (letter - '0')};
  switch (code) {
    case HelpCode::kListPrint: return {&MainHelp(), 15};
    case HelpCode::kAddressPrint: return {&MainHelp(), 16};
    case HelpCode::kChangePassword: return {&MainHelp(), 17};
    case HelpCode::kChangeDate: return {&MainHelp(), 17};
    case HelpCode::kEnd: return {&MainHelp(), 19};
    case HelpCode::kHelp: return {&MainHelp(), 18};
    case HelpCode::kMainMenu: return {&MainHelp(), 1};
    case HelpCode::kEditor: return {&MainHelp(), 10};
    case HelpCode::kAppendForm: return {&MainHelp(), 11};
    case HelpCode::kNotepad: return {&NotepadHelp(), 1};
    case HelpCode::kFileManager: return {&FileManagerHelp(), 1};
    default: return {nullptr, 0};
  }
}

void DrawWindow(Console& console, const HelpPage& page) {
  console.SetColours(kBlack, kLightGrey);
  DrawMarginedFrame(console, 17, 4, 58, 20);
  console.WriteAt(30, 4, " Hilfefenster ");
  // The shadow in black on black: a black band.
  const std::string shade = cp437("▒");
  console.SetColours(kBlack, kBlack);
  console.WriteAt(18, 21, Repeat(shade, 44));
  for (int row = 5; row <= 21; ++row) console.WriteAt(60, row, shade + shade);
  console.SetColours(kBlack, kLightGrey);
  for (int line = 0; line < kHelpLinesPerPage; ++line) console.WriteAt(18, 5 + line, page[line]);
  console.HideCursorAt(16, 4, kLightGrey);
}

// Waits for a key; after two idle minutes runs the screen saver and draws the
// window again. The seconds of the day are compared as they are, so across
// midnight the difference is large and the saver starts at the next check.
void WaitForKey(Platform& platform, const HelpPage& page) {
  Console& console = platform.console;
  console.HideCursorAt(78, 2, kBlue);
  const int noted = platform.clock.Now().SecondsSinceMidnight();
  while (!console.KeyWaitingSoon()) {
    const int now = platform.clock.Now().SecondsSinceMidnight();
    if (std::abs(now - noted) >= kIdleSeconds) {
      ShowScreenSaver(console);
      console.RestoreScreen(SnapshotSlot::kHelpWindow);
      DrawWindow(console, page);
      console.HideCursorAt(78, 2, kBlue);
      return;
    }
  }
}

}  // namespace

void ShowHelp(Platform& platform, HelpCode code) {
  const HelpEntry entry = LookUp(code);
  if (entry.text == nullptr) return;
  Console& console = platform.console;
  const std::vector<HelpPage>& pages = *entry.text;
  const int last_page = static_cast<int>(pages.size());
  int page = entry.first_page;
  console.SaveScreen(SnapshotSlot::kHelpWindow);
  DrawWindow(console, pages[page - 1]);
  for (;;) {
    WaitForKey(platform, pages[page - 1]);
    const std::uint8_t key = console.NextKeyByte();
    if (key == kEscByte) break;
    if (key != kExtendedKey) continue;
    switch (console.NextKeyByte()) {
      case kScanPgUp: page = std::max(1, page - 1); break;
      case kScanPgDn: page = std::min(last_page, page + 1); break;
      case kScanCtrlPgUp: page = 1; break;
      case kScanCtrlPgDn: page = last_page; break;
      default: continue;
    }
    DrawWindow(console, pages[page - 1]);
  }
  console.RestoreScreen(SnapshotSlot::kHelpWindow);
}

}  // namespace brevanto
