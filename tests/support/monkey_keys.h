// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/fakes.h"

namespace brevanto {

// A seeded generator of plausible key scripts for the whole program, for
// random ("monkey") runs from the main menu. A script is a row of episodes:
// each opens one command, by hot key or through the menus, and then presses the
// keys that command and its dialogs know (field edits, paging, answers, names),
// mostly ending with the key that leaves it; a little noise from all keys lies
// between the episodes. The program need not follow: a key meant for one
// dialog may land in another, which is the point of the exercise.
//
// The same seed and style always give the same script (the generator is a
// std::mt19937 read directly, without the library's distributions).
//
// A script holds key names as ScriptedKeys::Press takes them ("F3", "Alt+L",
// "Ctrl+PgDn", "ä", "j"), raw key bytes for keys without a name ("<0,27>",
// "<9>") and the token kIdle: a pause of two and a half minutes before the next
// key, long enough for the help window's screen saver.
inline constexpr std::string_view kIdle = "<idle>";

// The key bytes a script token stands for (a text gives its CP437 bytes);
// none for kIdle.
std::vector<std::uint8_t> TokenBytes(std::string_view token);

struct MonkeyStyle {
  // No key that types a character (letters, digits, umlauts, blanks, the
  // answers "j" and "n") and no Backspace or Del: no address can change its
  // text, so every address file keeps exactly the addresses it had (sorted,
  // copied, renamed, printed, exported), plus blank ones appended.
  bool keep_texts = false;
  // Alt+X and Alt+Q, which end the run at once from the main menu.
  bool allow_exit = true;
};

class MonkeyKeys {
 public:
  explicit MonkeyKeys(std::uint32_t seed, MonkeyStyle style = {});
  // Episodes until the script holds at least key_count keys.
  std::vector<std::string> Script(int key_count);

 private:
  using Keys = std::vector<std::string>;
  int Below(int n);  // 0 .. n-1
  bool Chance(int percent) { return Below(100) < percent; }
  const std::string& OneOf(const Keys& keys);
  // Appends the key, unless the style keeps texts and the key would type.
  void Add(std::string_view key);
  void Repeat(const Keys& keys, int count);

  // Episodes from the main menu.
  void OpenFile();
  void NewFile();
  void EditFile();
  void AppendToFile();
  void SortFile();
  void Fastcopy();
  void Export();
  void Print();
  void NotepadEpisode();
  void HelpEpisode();
  void PasswordEpisode();
  void FileManagerEpisode();
  void FloppyEpisode();
  void MenuWalk();
  void Noise();

  // Keys inside commands.
  void EditorKeys(int count);
  void AppendKeys();
  void FileManagerKeys(int count);
  void NameInput();
  void Answer();  // "j", "n", Esc or a stray key
  void HelpKeys();
  void PickKeys();
  void FormText();

  std::mt19937 random_;
  MonkeyStyle style_;
  Keys script_;
};

// Presses the script into the keys, kIdle as a pause before the next key.
void PressScript(ScriptedKeys& keys, const std::vector<std::string>& script);
// The script as C++ source, {"F3", "Return", ...}, to paste into a fixed test.
std::string ScriptSource(const std::vector<std::string>& script);

}  // namespace brevanto
