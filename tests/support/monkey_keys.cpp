// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/monkey_keys.h"

#include <utility>

#include "text/cp437.h"

namespace brevanto {

namespace {

using Keys = std::vector<std::string>;

const Keys kMenuMoves = {"Up", "Down", "Left", "Right", "Return", "Esc", "Alt+D", "Alt+B", "Alt+R", "Alt+P"};
const Keys kCursorKeys = {"Left", "Right", "Home", "End", "Ins", "Up", "Down", "Return"};
const Keys kPaging = {"PgUp", "PgDn", "Ctrl+PgUp", "Ctrl+PgDn"};
// Down is listed three times, so three of eight draws go down the list and the moves drift away
// from its top.
const Keys kListMoves = {"Up", "Down", "PgUp", "PgDn", "Home", "End", "Down", "Down"};
// Each character that gets into a script counts as known to KnownCharacters in monkey_checks.cpp,
// so a letter added here is one StrayCharacters can no longer report. An Up key (0, 72) whose
// second byte was read as text would show as "H", which no list in this file types. Space and "n"
// are listed twice and come up twice as often.
const Keys kCharacters = {"a", "e", "i", "n", "r", "s", "t", "M",     "K",     "1", "2", "0", "9", "ä",
                          "ö", "ü", "ß", "Ä", "Ü", "-", ".", "Space", "Space", "j", "n", "z", "x"};
// File and directory names, in lower case (case does not matter in them), so
// that the upper-case letters a stray scan code would type stand out.
const Keys kNames = {"neu",   "kopie",   "alt", "archiv", "kunden", "x",  "archiv\\neu", "..\\oben",
                     "a:neu", "neu.txt", "ö2",  "a:",     "..",     "\\", "leer",        "viele"};
// In a keep_texts run Add drops the letters and the digit, which leaves Return, Esc and F1.
const Keys kDriveKeys = {"Return", "a", "A", "b", "c", "C", "x", "Esc", "F1", "1"};
// Every key the program knows, for noise.
const Keys kAllKeys = {"F1",     "F2",       "F3",        "F4",        "F5",        "F6",    "F7",    "F8",    "F9",
                       "F10",    "Shift+F1", "Shift+F2",  "Shift+F3",  "Shift+F4",  "Alt+A", "Alt+C", "Alt+D", "Alt+E",
                       "Alt+L",  "Alt+N",    "Alt+S",     "Alt+U",     "Alt+W",     "Alt+M", "Up",    "Down",  "Left",
                       "Right",  "PgUp",     "PgDn",      "Ctrl+PgUp", "Ctrl+PgDn", "Home",  "End",   "Ins",   "Del",
                       "Return", "Esc",      "Backspace", "a",         "5",         "ü",     "j",     "n",     "Space"};
// Keys a PC keyboard delivers that no dialog knows: Ctrl+letters, Tab, Ctrl+Return,
// byte 127 and 255, and extended keys whose scan codes look like characters
// (Alt+Esc, Ctrl+2, Alt+Backspace, Shift+Tab, Alt+], Alt+Return, Alt+digits,
// Ctrl+arrows, Ctrl+Home, Ctrl+End, F11, F12).
const Keys kStrangeKeys = {"<1>",     "<3>",     "<9>",     "<10>",    "<26>",    "<127>",   "<255>",   "<0,1>",
                           "<0,3>",   "<0,8>",   "<0,13>",  "<0,14>",  "<0,15>",  "<0,27>",  "<0,28>",  "<0,32>",
                           "<0,120>", "<0,115>", "<0,116>", "<0,117>", "<0,119>", "<0,133>", "<0,134>", "<0,0>"};

// Keys that change the text of a field they land in: characters (text to type,
// Space included), Backspace and Del, and an extended key with scan code 8,
// which the field readers take for Backspace as they take 13 and 27 for
// Return and Esc.
bool TypesText(std::string_view key) {
  const std::vector<std::uint8_t> bytes = TokenBytes(key);
  if (bytes.empty()) return false;
  // A single byte counts as text from 32 up, so <127> and <255> do too, while Return (13), Esc
  // (27) and the Ctrl+letters pass as keys.
  if (bytes.size() == 1) return bytes[0] == 8 || bytes[0] >= 32;
  if (bytes[0] != 0) return true;  // a text
  return bytes.size() == 2 && (bytes[1] == 83 || bytes[1] == 8);
}

}  // namespace

// Turns a script token into the bytes the keyboard delivers. The order of the tests matters: the
// idle mark has no bytes, "<0,32>" lists them as decimal numbers, then come the key names, and
// what is left is typed as text in code page 437. A misspelt key name is therefore typed letter by
// letter instead of being refused.
std::vector<std::uint8_t> TokenBytes(std::string_view token) {
  if (token == kIdle) return {};
  if (token.size() > 2 && token.front() == '<' && token.back() == '>') {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 1;
    // For "<0,32>" the first number ends at the comma and the second at ">", giving 0 and 32. The
    // bound size() - 1 keeps the closing ">" from being read as the start of another number. Text
    // that is no number makes std::stoi throw.
    while (at < token.size() - 1) {
      std::size_t end = token.find_first_of(",>", at);
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(token.substr(at, end - at)))));
      at = end + 1;
    }
    return bytes;
  }
  std::vector<std::uint8_t> bytes = KeyBytes(token);
  if (bytes.empty())
    for (char c : cp437(token)) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

MonkeyKeys::MonkeyKeys(std::uint32_t seed, MonkeyStyle style) : random_(seed), style_(style) {}

// Gives 0 to n - 1; n must be at least 1, since the remainder by 0 is undefined. Script and all
// episodes draw from this one generator, so an extra draw or a longer list changes everything that
// follows it in a script of the same seed.
int MonkeyKeys::Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

// The result refers into the list passed in. With a braced list that lives just to the end of the
// full expression, so the result has to go straight into Add, which copies it. An empty list is
// not allowed.
const std::string& MonkeyKeys::OneOf(const Keys& keys) {
  return keys[static_cast<std::size_t>(Below(static_cast<int>(keys.size())))];
}

// Episodes put keys into the script through here, so this one test keeps texts out of a keep_texts
// run. CheckAfterRun relies on it: in such a run it expects the address files to hold the prepared
// addresses unchanged. A dropped key leaves no trace, so script_.back() tells what was just added
// only if that key is no text.
void MonkeyKeys::Add(std::string_view key) {
  if (style_.keep_texts && TypesText(key)) return;
  script_.emplace_back(key);
}

// Makes count draws, but in a keep_texts run fewer keys may arrive, as text keys drawn are not
// replaced by others.
void MonkeyKeys::Repeat(const Keys& keys, int count) {
  for (int i = 0; i < count; ++i) Add(OneOf(keys));
}

// Strings together whole episodes picked by weight until there are at least key_count tokens. The
// last episode is not cut short, so the script may be longer. The generator is not seeded again,
// so a second call goes on from where the first stopped.
std::vector<std::string> MonkeyKeys::Script(int key_count) {
  using Episode = void (MonkeyKeys::*)();
  // Episodes with their weights.
  static const std::pair<Episode, int> kEpisodes[] = {
      {&MonkeyKeys::OpenFile, 14},     {&MonkeyKeys::NewFile, 6},         {&MonkeyKeys::EditFile, 12},
      {&MonkeyKeys::AppendToFile, 6},  {&MonkeyKeys::SortFile, 6},        {&MonkeyKeys::Fastcopy, 4},
      {&MonkeyKeys::Export, 5},        {&MonkeyKeys::Print, 6},           {&MonkeyKeys::NotepadEpisode, 5},
      {&MonkeyKeys::HelpEpisode, 4},   {&MonkeyKeys::PasswordEpisode, 4}, {&MonkeyKeys::FileManagerEpisode, 10},
      {&MonkeyKeys::FloppyEpisode, 4}, {&MonkeyKeys::MenuWalk, 4},        {&MonkeyKeys::Noise, 3},
  };
  int total = 0;
  for (const auto& episode : kEpisodes) total += episode.second;
  script_.clear();
  while (static_cast<int>(script_.size()) < key_count) {
    // Back to the main menu first, most of the time; a second Esc is harmless there.
    if (Chance(60)) Add("Esc");
    if (style_.allow_exit && Chance(1)) Add(Chance(50) ? "Alt+X" : "Alt+Q");
    // Walks the table, taking off each weight passed. A pick of 21 passes OpenFile (14, leaves 7)
    // and NewFile (6, leaves 1) and lands in EditFile, as 1 is below 12.
    int pick = Below(total);
    for (const auto& [episode, weight] : kEpisodes) {
      if (pick < weight) {
        (this->*episode)();
        break;
      }
      pick -= weight;
    }
  }
  return script_;
}

void MonkeyKeys::OpenFile() {
  Add(Chance(80) ? "F3" : "Alt+D");
  // Both ways in are extended keys that Add keeps, so back() is the key just chosen; the menu way
  // needs a Return more.
  if (script_.back() == "Alt+D") Add("Return");
  FileManagerKeys(Below(4));
  Repeat({"Down", "Up", "Return"}, Below(3));
  Add("Return");
  EditorKeys(10 + Below(60));
  if (Chance(85)) Add("Esc");
}

void MonkeyKeys::NewFile() {
  Add("Shift+F3");
  NameInput();
  if (Chance(70)) AppendKeys();
  // No Esc at the end: what the episode leaves open meets the keys of the next one, unless Script
  // puts an Esc between them.
  EditorKeys(Below(30));
}

void MonkeyKeys::EditFile() {
  Add("F10");
  EditorKeys(5 + Below(60));
  if (Chance(85)) Add("Esc");
}

void MonkeyKeys::AppendToFile() {
  Add(Chance(70) ? "F9" : "Alt+B");
  if (script_.back() == "Alt+B") Repeat({"Down", "Return"}, 1 + Below(2));
  AppendKeys();
  EditorKeys(Below(20));
}

void MonkeyKeys::SortFile() {
  Add("F6");
  PickKeys();
  if (Chance(40)) Add("Esc");
}

void MonkeyKeys::Fastcopy() {
  Add("Shift+F4");
  Repeat({"Down", "Up", "Return", "Home", "End", "PgDn"}, Below(6));
  Add(Chance(75) ? "F10" : "Esc");
  if (Chance(40)) Answer();
  if (Chance(30)) Add("Esc");
}

void MonkeyKeys::Export() {
  Add("F7");
  PickKeys();
  if (Chance(30)) Add("Esc");
}

void MonkeyKeys::Print() {
  switch (Below(4)) {
    case 0: Add("F8"); break;
    case 1:
      Add("Alt+R");
      Add("Return");
      break;
    case 2:
      Add("Alt+R");
      Add("Down");
      Add("Return");
      break;
    default:
      Add("Alt+R");
      Add("Down");
      Add("Down");
      Add("Return");
      break;
  }
  // The bound is drawn anew at each test. The first turn is certain, the second comes half the
  // time, and a third is impossible because the bound is at most 2.
  for (int k = 0; k < 1 + Below(2); ++k) {
    Repeat({"Down", "Up", "Space", "Space"}, Below(6));
    Add(Chance(80) ? "Return" : "Esc");
  }
  if (Chance(30)) Add("Esc");
}

void MonkeyKeys::NotepadEpisode() {
  Add("Alt+N");
  for (int k = Below(40); k > 0; --k) {
    if (Chance(50)) Repeat(kCharacters, 1);
    else Repeat({"Up", "Down", "Return", "Left", "Right", "Home", "End", "Ins", "Del", "Backspace"}, 1);
    if (Chance(3)) HelpKeys();
    if (Chance(2)) {
      Add("Alt+X");
      // Add would drop "j" and "n" in a keep_texts run and leave Alt+X unanswered, so Esc is the
      // answer there. "j" is given just where the style allows the program to end.
      if (style_.keep_texts) Add("Esc");
      else Add(style_.allow_exit && Chance(10) ? "j" : Chance(50) ? "n" : "Esc");
    }
  }
  Add("Esc");
}

void MonkeyKeys::HelpEpisode() {
  if (Chance(50)) {
    Add("F1");
  } else {
    Add(OneOf({"Alt+D", "Alt+B", "Alt+R", "Alt+P"}));
    Repeat({"Down", "Up"}, Below(4));
    Add("F1");
  }
  HelpKeys();
}

void MonkeyKeys::PasswordEpisode() {
  Add("Alt+P");
  if (Chance(25)) {
    Add("Down");
    Add("Return");
    Add(Chance(50) ? "Return" : "Esc");
    return;
  }
  Add("Return");
  // The passwords below are texts and would be dropped, leaving bare Returns in the input, so a
  // keep_texts run backs out at once.
  if (style_.keep_texts) {
    Add("Esc");
    return;
  }
  switch (Below(6)) {
    case 0: Add("Esc"); break;
    case 1:
      Add("TEST");
      Add("Return");
      Add("Esc");
      break;
    case 2:  // two entries that differ: refused, then the right ones
      Add("abc");
      Add("Return");
      Add("abd");
      Add("Return");
      Add("Esc");
      Add("TEST");
      Add("Return");
      Add("TEST");
      Add("Return");
      break;
    // Two entries that differ in case alone.
    case 3:
      Add("test");
      Add("Return");
      Add("TEST");
      Add("Return");
      break;
    // Rolls 4 and 5 both come here, so two matching entries are twice as likely as any other case.
    default:
      Add("TEST");
      Add("Return");
      Add("TEST");
      Add("Return");
      break;
  }
}

void MonkeyKeys::FileManagerEpisode() {
  Add(Chance(80) ? "F2" : "Alt+D");
  if (script_.back() == "Alt+D") {
    Repeat({"Down"}, 2);
    Add("Return");
  }
  FileManagerKeys(5 + Below(40));
  Add("Esc");
}

void MonkeyKeys::FloppyEpisode() {
  Add(Chance(50) ? "F4" : "F5");
  // The list also offers c, C and x, while CommandLineFaults accepts just drives a and b, in
  // either case, in a command line.
  Add(OneOf(kDriveKeys));
  Add(Chance(70) ? "Return" : "Esc");
}

void MonkeyKeys::MenuWalk() { Repeat(kMenuMoves, 1 + Below(6)); }

void MonkeyKeys::Noise() {
  Repeat(kAllKeys, 1 + Below(8));
  if (Chance(50)) Repeat(kStrangeKeys, 1 + Below(3));
}

// The count is of turns, not keys: an Alt+S turn adds several, and a text turn in a keep_texts run
// adds none.
void MonkeyKeys::EditorKeys(int count) {
  for (int k = 0; k < count; ++k) {
    // Each bound is the sum of the shares so far, so a branch's share is its bound less the one
    // before: paging has 75 - 60 = 15 in 100. A new branch has to take its share from a neighbour.
    const int roll = Below(100);
    if (roll < 30) FormText();
    else if (roll < 55) Repeat(kCursorKeys, 1);
    else if (roll < 60) Repeat({"Backspace", "Del"}, 1);
    else if (roll < 75) Repeat(kPaging, 1);
    else if (roll < 79) {
      Add("Alt+S");
      PickKeys();
      Add(OneOf({"M", "Meier", "Köln", "1", "x", "Schmidt", "Anna"}));
      Add(Chance(80) ? "Return" : "Esc");
      if (Chance(50)) Add("Esc");
    } else if (roll < 82) Add("Alt+W");
    else if (roll < 85) {
      Add("Alt+D");
      if (Chance(50)) Add("Esc");
    } else if (roll < 88) {
      // CheckAfterRun counts the "Alt+L" tokens of the script as the most addresses a prepared
      // file may have lost. A deletion must therefore be written by this name; as a byte token it
      // would go uncounted and be reported as a loss.
      Add("Alt+L");
      Answer();
    } else if (roll < 91) {
      Add("Alt+E");
      AppendKeys();
    } else if (roll < 93) {
      Add("Alt+N");
      Repeat(kCharacters, Below(4));
      Add("Esc");
    } else if (roll < 95) {
      Add("F1");
      HelpKeys();
    } else if (roll < 96) {
      Add(Chance(50) ? "Alt+X" : "Alt+Q");
      if (style_.keep_texts) Add("Esc");
      else Add(style_.allow_exit && Chance(15) ? "j" : Chance(60) ? "n" : "Esc");
    } else if (roll < 98) {
      Repeat(kAllKeys, 1);
    } else {
      Repeat(kStrangeKeys, 1);
    }
  }
}

void MonkeyKeys::AppendKeys() {
  // Either Return for all 14 fields, or a break after 0 to 13 of them.
  const int fields = Chance(60) ? 14 : Below(14);
  for (int field = 0; field < fields; ++field) {
    if (Chance(50)) FormText();
    if (Chance(10)) Repeat({"Up", "Down", "Ins", "Left", "Home"}, 1);
    if (Chance(2)) {
      Add("F1");
      HelpKeys();
    }
    if (Chance(2)) {
      Add("Alt+X");
      // In a keep_texts run the next key after Alt+X is the Return that ends this turn.
      if (!style_.keep_texts) Add("n");
    }
    Add("Return");
  }
  // Without the Esc a form left half filled stays open for whatever keys come next.
  if (fields < 14 && Chance(60)) Add("Esc");
}

void MonkeyKeys::FileManagerKeys(int count) {
  for (int k = 0; k < count; ++k) {
    // Cumulative bounds as in EditorKeys: the first 45 in 100 are moves in the list.
    const int roll = Below(100);
    if (roll < 45) Repeat(kListMoves, 1);
    else if (roll < 55) Add("Return");
    else if (roll < 60) {
      Add("Alt+A");
      NameInput();
    } else if (roll < 66) {
      Add("Alt+C");
      NameInput();
      if (Chance(30)) Answer();  // the overwrite question
    } else if (roll < 70) {
      Add("Alt+D");
      Add(OneOf(kDriveKeys));
      if (Chance(50)) Add("Esc");
    } else if (roll < 75) {
      Add("Alt+U");
      NameInput();
    } else if (roll < 80) {
      Add("Alt+L");
      Answer();
    } else if (roll < 86) {
      Add("Shift+F1");
      Repeat({"Down", "Up"}, Below(5));
      Add(Chance(85) ? "Return" : "Esc");
      // The script does not follow which entry the moves end on, so it gives a name or an answer
      // by chance, and either may land where the other was wanted.
      if (Chance(60)) NameInput();
      else Answer();
    } else if (roll < 89) {
      Add("F1");
      HelpKeys();
    } else if (roll < 92) {
      Add("F10");
    } else if (roll < 95) {
      // Leaves and comes back at once, by either of the two keys that OpenFile and
      // FileManagerEpisode start with.
      Add("Esc");
      Add(OneOf({"F2", "F3"}));
    } else {
      Repeat(kCharacters, 1);
    }
  }
}

// Types a whole name, then up to four stray editing keys, and accepts or cancels. In a keep_texts
// run no name is typed and half the editing keys are dropped, so what the input already held is
// mostly taken as it stands.
void MonkeyKeys::NameInput() {
  if (!style_.keep_texts && Chance(60)) {
    if (Chance(50)) Add("Home");
    Add(OneOf(kNames));
    if (Chance(50)) Repeat({"Space"}, Below(12));
  }
  Repeat({"Backspace", "Del", "Ins", "Home", "End", "Left", "Right", "a", "1", "Space"}, Below(5));
  Add(Chance(75) ? "Return" : "Esc");
}

void MonkeyKeys::Answer() {
  // "j" and "n" would be dropped here, so the question is met with the two keys that pass Add.
  if (style_.keep_texts) {
    Add(Chance(70) ? "Esc" : "Return");
    return;
  }
  const int roll = Below(100);
  if (roll < 45) Add("j");
  else if (roll < 80) Add("n");
  else if (roll < 95) Add("Esc");
  else Add(OneOf({"J", "N", "Return", "F1", "x"}));
}

void MonkeyKeys::HelpKeys() {
  for (int k = Below(6); k > 0; --k) {
    // The idle mark has no bytes, so TypesText lets it through in every run; PressScript turns it
    // into a wait.
    if (Chance(8)) Add(kIdle);
    Add(OneOf({"PgUp", "PgDn", "PgDn", "Ctrl+PgUp", "Ctrl+PgDn", "Down", "a"}));
  }
  Add("Esc");
}

void MonkeyKeys::PickKeys() {
  Repeat({"Down", "Up", "Down", "Space"}, Below(8));
  Add(Chance(85) ? "Return" : "Esc");
}

void MonkeyKeys::FormText() {
  // Returns before any draw, so runs with and without texts soon part ways even with the same
  // seed.
  if (style_.keep_texts) return;
  if (Chance(30)) Add(OneOf({"Meier", "Köln", "Schmidt", "Anna", "12345", "Müller-Lüdenscheidt"}));
  else Repeat(kCharacters, 1 + Below(4));
}

// Feeds a script to the keyboard byte by byte, an extended key as its 0 and then its code. The
// idle mark is tested first because TokenBytes gives nothing for it and the wait would be lost.
void PressScript(ScriptedKeys& keys, const std::vector<std::string>& script) {
  for (const std::string& key : script) {
    if (key == kIdle) {
      keys.After(150'000);
      continue;
    }
    for (std::uint8_t byte : TokenBytes(key)) keys.Bytes({byte});
  }
}

// Writes the script as a C++ initializer list that can be pasted into a test. Backslashes and
// quotes are escaped, so the name archiv\neu comes out as "archiv\\neu"; an empty script gives {}.
std::string ScriptSource(const std::vector<std::string>& script) {
  std::string source = "{";
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (i > 0) source += ", ";
    source += '"';
    for (char c : script[i]) {
      if (c == '\\' || c == '"') source += '\\';
      source += c;
    }
    source += '"';
  }
  return source + "}";
}

}  // namespace brevanto
