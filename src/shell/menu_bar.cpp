// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_bar.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>

#include "console/frame.h"
#include "console/message_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The keys that end the menu besides Return, Esc, F1, the items' hot keys and
// the menus' jump keys: the neighbouring menus, the notepad and the end
// (Alt+Q counts as Alt+X).
constexpr KeyName kMenuKeys[] = {KeyName::kAltX, KeyName::kAltN, KeyName::kLeft, KeyName::kRight};

// Hot keys and jump keys are looked up in the menu table, so one added there ends the menu without
// a change here. Up and Down give false, which leaves them to MenuBar for moving the highlight.
bool EndsTheMenu(KeyName key) {
  return HotKeyItem(key) || JumpKeyMenu(key) ||
         std::find(std::begin(kMenuKeys), std::end(kMenuKeys), key) != std::end(kMenuKeys);
}

// With n items the frame takes row 3, the items rows 4 to n + 3 and the lower edge row n + 4; five
// items end at row 9. Each row is 27 columns wide: 3 for the left edge, 20 for the item's text and
// 4 for the right edge. A text of another length would push the right edge out of line.
void DrawMenuBox(Console& console, const MenuDefinition& menu, int highlighted) {
  static const std::string horizontal = Repeat(cp437("═"), 23);
  const int b = menu.box_column;
  const int n = static_cast<int>(menu.items.size());
  console.SetColours(kBlack, kGreen);
  console.WriteAt(b, 3, cp437(" ╔") + horizontal + cp437("╗ "));
  for (int k = 1; k <= n; ++k) {
    console.SetColours(kBlack, kGreen);
    console.WriteAt(b, 3 + k, cp437(" ║ "));
    if (k == highlighted) console.SetColours(kYellow, kBlack);
    console.WriteText(cp437(menu.items[static_cast<std::size_t>(k - 1)].text));
    console.SetColours(kBlack, kGreen);
    console.WriteText(cp437("  ║ "));
  }
  console.WriteAt(b, n + 4, cp437(" ╚") + horizontal + cp437("╝ "));
  DrawShadow(console, b + 27, 4, n + 4, b + 2, b + 28);
  console.HideCursorAt(b + 26, 3 + highlighted, kGreen);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const MenuChoice& choice) {
  if (choice.key == KeyName::kReturn) return out << choice.item;
  out << choice.key;
  if (choice.key == KeyName::kF1) out << choice.item;
  return out;
}

MenuChoice MenuBar(Console& console, int menu_number) {
  const MenuDefinition& menu = Menu(menu_number);
  console.SetColours(kBlack, kGreen);
  console.WriteAt(menu.title_column, 2, cp437(menu.title));
  // The highlight is local to the call, so each new pass of the main loop starts again on item 1.
  int highlighted = 1;
  for (;;) {
    DrawMenuBox(console, menu, highlighted);
    std::uint8_t key = console.NextKeyByte();
    if (key == kEscByte) return {KeyName::kEsc, highlighted};
    if (key == kReturnByte) return {KeyName::kReturn, highlighted};
    if (key != kExtendedKey) continue;
    // A special key arrives as two bytes, kExtendedKey and then its code. The second is taken here
    // even when it names no known key; left unread, it would count as a keystroke of its own in
    // the next round.
    const std::optional<KeyName> name = ExtendedKeyName(console.NextKeyByte());
    if (!name) continue;
    if (*name == KeyName::kF1) return {KeyName::kF1, highlighted};
    if (*name == KeyName::kAltQ) return {KeyName::kAltX, highlighted};
    if (EndsTheMenu(*name)) return {*name, highlighted};
    const int count = static_cast<int>(menu.items.size());
    if (*name == KeyName::kUp) {
      // The highlight wraps within this menu's own count: with three items, Up from 1 gives 3 and
      // Down from 3 gives 1.
      highlighted = highlighted == 1 ? count : highlighted - 1;
    } else if (*name == KeyName::kDown) {
      highlighted = highlighted == count ? 1 : highlighted + 1;
    }
  }
}

}  // namespace brevanto
