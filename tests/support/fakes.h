// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/end_signals.h"
#include "platform/key_source.h"
#include "platform/sound.h"

namespace brevanto {

// Thrown when the program wants a key and the test's script has none left.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran out: the program waits for another key") {}
};

// A clock that never waits: Sleep advances it at once.
class FakeClock : public Clock {
 public:
  FakeClock();
  CalendarDate Today() override;
  TimeOfDay Now() override;
  void Sleep(int milliseconds) override { Advance(milliseconds); }
  void Advance(long long milliseconds) { now_ms_ += milliseconds; }
  // Sets local date and time; the weekday is computed.
  void Set(int year, int month, int day, int hour = 10, int minute = 0, int second = 0);
  long long ElapsedMilliseconds() const { return now_ms_ - start_ms_; }

 private:
  long long now_ms_ = 0;  // milliseconds since 1970-01-01 00:00 (as local time)
  long long start_ms_ = 0;
};

// Keys from a script of readable names: "F3", "Alt+X", "Shift+F3", "PgDn",
// "Ctrl+PgUp", "Esc", "Return", "Up", ..., or plain text (UTF-8, sent as CP437).
// Reading past the end throws KeysExhausted, and so does a key check on an
// empty script, so that no test can hang in a loop that waits for a key.
// A name that looks like a key ("F12", "Alt+1", "Ctrl+Home") but is none of the
// known ones throws std::invalid_argument instead of being typed as text.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(FakeClock& clock) : clock_(clock) {}
  // One key by name, or a text when the name is none of the known keys.
  ScriptedKeys& Press(std::string_view key);
  ScriptedKeys& Press(std::initializer_list<std::string_view> keys);
  // Text typed character by character (UTF-8 converted to CP437).
  ScriptedKeys& Type(std::string_view utf8_text);
  ScriptedKeys& Bytes(std::initializer_list<std::uint8_t> bytes);
  // The keys added after this call arrive only `milliseconds` of fake time after
  // the previous ones became available (counted from now for the first): a
  // blocking read waits for them (the clock jumps), a key check sees nothing
  // until the clock gets there.
  ScriptedKeys& After(long long milliseconds);
  // Keys (as Press takes them) to come before every key already in the script,
  // available at once.
  ScriptedKeys& PressFirst(std::initializer_list<std::string_view> keys);
  // Runs the check before every byte read hands out, so that a test can look
  // at the program each time it waits for a key.
  void CheckBeforeEachRead(std::function<void()> check) { check_ = std::move(check); }
  bool Empty() const { return bytes_.empty(); }
  std::size_t Remaining() const { return bytes_.size(); }

  std::uint8_t ReadByte() override;
  bool ByteWaiting(int wait_ms) override;

 private:
  void Push(std::uint8_t byte) { bytes_.push_back({byte, available_at_}); }
  struct TimedByte {
    std::uint8_t byte;
    long long available_at;  // fake-clock milliseconds since its start
  };
  FakeClock& clock_;
  std::deque<TimedByte> bytes_;
  long long available_at_ = 0;
  std::function<void()> check_;
};

// The raw PC bytes of a key name ("Alt+X" gives 0, 45), or an empty vector.
std::vector<std::uint8_t> KeyBytes(std::string_view name);

// End signals a test sends: at once (Raise, also from a hook in the middle of
// a command), or as soon as the key script has run out (the user typed the
// keys, then the terminal hung up). The first signal counts, as on the host.
class FakeEndSignals : public EndSignals {
 public:
  void Raise(int signal_number) {
    if (first_ == 0) first_ = signal_number;
  }
  // The signal comes when the program next looks for a key after the last one.
  void RaiseWhenKeysRunOut(const ScriptedKeys& keys, int signal_number) {
    keys_ = &keys;
    when_out_ = signal_number;
  }
  int Pending() override {
    if (first_ == 0 && keys_ != nullptr && keys_->Empty()) first_ = when_out_;
    return first_;
  }

 private:
  int first_ = 0;
  const ScriptedKeys* keys_ = nullptr;
  int when_out_ = 0;
};

// Keeps the last screen handed over.
class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(bool monochrome = false) : monochrome_(monochrome) {}
  void Show(const ScreenCells& cells, int cursor_column, int cursor_row) override {
    cells_ = cells;
    cursor_column_ = cursor_column;
    cursor_row_ = cursor_row;
    ++updates_;
  }
  bool IsMonochrome() const override { return monochrome_; }
  const ScreenCells& cells() const { return cells_; }
  int updates() const { return updates_; }

 private:
  bool monochrome_;
  ScreenCells cells_{};
  int cursor_column_ = 1, cursor_row_ = 1;
  int updates_ = 0;
};

// Records every tone: (frequency, start in ms of the fake clock); 0 for off.
class RecordingSound : public Sound {
 public:
  explicit RecordingSound(FakeClock& clock) : clock_(clock) {}
  void ToneOn(int frequency_hz) override { tones.push_back({frequency_hz, clock_.ElapsedMilliseconds()}); }
  void ToneOff() override { tones.push_back({0, clock_.ElapsedMilliseconds()}); }
  struct Tone {
    int frequency;
    long long at_ms;
  };
  std::vector<Tone> tones;
  // The frequencies switched on, in order.
  std::vector<int> Frequencies() const;

 private:
  FakeClock& clock_;
};

}  // namespace brevanto
