// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brevanto {

namespace {

// The label a menu item shows for its hot key: "F8", "^F3" for Shift+F3.
std::string LabelOf(KeyName key) {
  std::string name(KeyNameText(key));  // "f8", "sf3"
  if (name.front() == 's') return "^F" + name.substr(2);
  return "F" + name.substr(1);
}

// What the user reads is what the key does: an item that shows a key's label
// runs on that key, and no key runs two items.
TEST(MenuTable, EveryItemShowsTheLabelOfItsOwnHotKey) {
  std::set<KeyName> hot_keys;
  for (int menu = 1; menu <= kMenuCount; ++menu) {
    for (const MenuItem& item : Menu(menu).items) {
      const std::string text = item.text;
      ASSERT_NE(item.command, nullptr) << text;
      const std::string label = text.substr(text.find_last_of(' ') + 1);
      if (!item.hot_key) {
        // "Hilfe" shows F1, the help key of every item.
        EXPECT_TRUE(label.empty() || label == "F1") << text;
        continue;
      }
      EXPECT_EQ(label, LabelOf(*item.hot_key)) << text;
      EXPECT_TRUE(hot_keys.insert(*item.hot_key).second) << text;
      const std::optional<MenuPlace> place = HotKeyItem(*item.hot_key);
      ASSERT_TRUE(place) << text;
      EXPECT_EQ(MenuItemAt(place->menu, place->item), &item) << text;
    }
  }
  EXPECT_EQ(hot_keys.size(), 11u);
}

TEST(MenuTable, ItemsAMenuDoesNotHaveAreNone) {
  EXPECT_EQ(MenuItemAt(3, 4), nullptr);
  EXPECT_EQ(MenuItemAt(4, 3), nullptr);
  EXPECT_EQ(MenuItemAt(5, 3), nullptr);
  EXPECT_EQ(MenuItemAt(1, 0), nullptr);
  EXPECT_EQ(MenuItemAt(6, 1), nullptr);
  EXPECT_NE(MenuItemAt(2, 5), nullptr);
}

}  // namespace

}  // namespace brevanto
