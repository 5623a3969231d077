// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fakes.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Days since 1970-01-01, with years starting in March so that a leap day falls at the end. For
// 1970-01-01 the year becomes 1969: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
// 719468 = 0.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Division truncates toward zero, so 399 is taken off negative years first: year -1 gives era
  // -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// US-layout scan codes of the letters, for Alt+letter.
int LetterScanCode(char letter) {
  // Scan codes run on without gaps within a keyboard row, so the row's first code plus the
  // position is enough: "s" is at position 1 of the second row, 30 + 1 = 31. The letter must be
  // lowercase.
  static const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    auto pos = rows[r].find(letter);
    if (pos != std::string::npos) return first[r] + static_cast<int>(pos);
  }
  return -1;
}

}  // namespace

FakeClock::FakeClock() { Set(2026, 12, 22, 10, 0, 0); }

// Moving the start along with the time puts the elapsed time back to 0. Keys already in a script
// keep their times, which then count from the new start.
void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
  now_ms_ = ((DaysFromCivil(year, month, day) * 86400LL) + hour * 3600 + minute * 60 + second) * 1000;
  start_ms_ = now_ms_;
}

CalendarDate FakeClock::Today() {
  long long days = now_ms_ / 1000 / 86400;
  // civil_from_days
  long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing. On the last day of an era, 146096,
  // they give (146096 - 100 + 4 - 1) / 365 = 399, where plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March here: 0 is March, 10 is January. January and February therefore get
  // one year added back below.
  const unsigned mp = (5 * doy + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2));
  // Sunday is 0. Adding 11 gives 4 for day 0 and keeps the sum positive before 1970, where days %
  // 7 can be as low as -6.
  date.weekday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  return date;
}

TimeOfDay FakeClock::Now() {
  long long seconds = (now_ms_ / 1000) % 86400;
  return TimeOfDay{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60)};
}

// The name is looked up in lowercase in the table, then tried as F1 to F10, then as Alt+letter. An
// extended key is a 0 followed by its scan code, other keys are a single byte. An empty result
// means no known key, which Press relies on.
std::vector<std::uint8_t> KeyBytes(std::string_view name) {
  static const std::map<std::string, std::vector<std::uint8_t>> named = {
      {"esc", {27}},
      {"escape", {27}},
      {"return", {13}},
      {"enter", {13}},
      {"backspace", {8}},
      {"bspace", {8}},
      {"tab", {9}},
      {"space", {32}},
      {"up", {0, 72}},
      {"down", {0, 80}},
      {"left", {0, 75}},
      {"right", {0, 77}},
      {"home", {0, 71}},
      {"end", {0, 79}},
      {"pgup", {0, 73}},
      {"pgdn", {0, 81}},
      {"pageup", {0, 73}},
      {"pagedown", {0, 81}},
      {"pgdown", {0, 81}},
      {"ins", {0, 82}},
      {"insert", {0, 82}},
      {"ctrl+pageup", {0, 132}},
      {"ctrl+pagedown", {0, 118}},
      {"ctrl+pgdown", {0, 118}},
      {"alt+]", {0, 27}},
      {"del", {0, 83}},
      {"delete", {0, 83}},
      {"ctrl+pgup", {0, 132}},
      {"ctrl+pgdn", {0, 118}},
      {"ctrl+c", {3}},
      {"ctrl+break", {3}},
      {"shift+f1", {0, 84}},
      {"shift+f2", {0, 85}},
      {"shift+f3", {0, 86}},
      {"shift+f4", {0, 87}},
  };
  std::string key = Lower(name);
  if (auto it = named.find(key); it != named.end()) return it->second;
  if (key.size() >= 2 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) {
    int n = std::stoi(key.substr(1));
    // Comparing with the rebuilt name rejects what std::stoi would let through, such as "f3x" or
    // "f03". F3 gives 58 + 3 = 61.
    if (n >= 1 && n <= 10 && key == "f" + std::to_string(n)) return {0, static_cast<std::uint8_t>(58 + n)};
  }
  if (key.size() == 5 && key.rfind("alt+", 0) == 0) {
    int scan = LetterScanCode(key[4]);
    if (scan > 0) return {0, static_cast<std::uint8_t>(scan)};
  }
  return {};
}

namespace {

// "F12", "Alt+1", "Ctrl+Home", "Shift+F9": meant as a key, not as text.
bool LooksLikeAKeyName(std::string_view name) {
  const std::string key = Lower(name);
  // Only digits may follow the "f", so "f12" counts as a key name but "f1a" is typed as text.
  if (key.size() >= 2 && key[0] == 'f' && key.find_first_not_of("0123456789", 1) == std::string::npos) return true;
  for (std::string_view modifier : {"alt+", "ctrl+", "shift+"})
    if (key.size() > modifier.size() && key.rfind(modifier, 0) == 0) return true;
  return false;
}

}  // namespace

ScriptedKeys& ScriptedKeys::Press(std::string_view key) {
  // Known names win over text: "end" presses the End key, and a test that wants those three
  // letters has to call Type.
  auto bytes = KeyBytes(key);
  if (bytes.empty() && LooksLikeAKeyName(key))
    throw std::invalid_argument("unknown key name \"" + std::string(key) + "\": use Bytes() for raw key bytes");
  if (bytes.empty()) return Type(key);
  for (auto b : bytes) Push(b);
  return *this;
}

ScriptedKeys& ScriptedKeys::Press(std::initializer_list<std::string_view> keys) {
  for (auto k : keys) Press(k);
  return *this;
}

ScriptedKeys& ScriptedKeys::Type(std::string_view utf8_text) {
  for (char c : cp437(utf8_text)) Push(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedKeys& ScriptedKeys::Bytes(std::initializer_list<std::uint8_t> bytes) {
  for (auto b : bytes) Push(b);
  return *this;
}

ScriptedKeys& ScriptedKeys::After(long long milliseconds) {
  // Starting from the later of the two times keeps the script in order. With the last keys due at
  // 100, After(50) gives 450 when the clock is at 400, but 150 when it is at 20. Repeated calls
  // add up.
  available_at_ = std::max(available_at_, clock_.ElapsedMilliseconds()) + milliseconds;
  return *this;
}

ScriptedKeys& ScriptedKeys::PressFirst(std::initializer_list<std::string_view> keys) {
  // Push only appends, so the existing script is set aside and put back behind the new keys.
  // Restoring available_at_ lets later keys carry on from the old timing.
  std::deque<TimedByte> later;
  later.swap(bytes_);
  const long long later_at = available_at_;
  available_at_ = 0;  // available at once
  Press(keys);
  available_at_ = later_at;
  bytes_.insert(bytes_.end(), later.begin(), later.end());
  return *this;
}

std::uint8_t ScriptedKeys::ReadByte() {
  // The check runs before the test for an empty script, so it also sees the program at the read
  // that throws.
  if (check_) check_();
  if (bytes_.empty()) throw KeysExhausted();
  TimedByte next = bytes_.front();
  bytes_.pop_front();
  if (next.available_at > clock_.ElapsedMilliseconds())
    clock_.Advance(next.available_at - clock_.ElapsedMilliseconds());
  return next.byte;
}

bool ScriptedKeys::ByteWaiting(int wait_ms) {
  // An empty script: the program waits for a key the test never sends.
  if (bytes_.empty()) throw KeysExhausted();
  // Like the terminal: waits up to wait_ms and answers as soon as a key arrives.
  const long long until_key = bytes_.front().available_at - clock_.ElapsedMilliseconds();
  if (until_key <= 0) return true;
  clock_.Advance(std::min<long long>(until_key, wait_ms));
  return until_key <= wait_ms;
}

std::vector<int> RecordingSound::Frequencies() const {
  std::vector<int> out;
  // Entries with frequency 0 mark the tone being switched off and are left out; repeated tones
  // stay.
  for (const auto& t : tones)
    if (t.frequency != 0) out.push_back(t.frequency);
  return out;
}

}  // namespace brevanto
