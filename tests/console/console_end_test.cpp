// SPDX-License-Identifier: GPL-3.0-or-later
// The console's key waits and an end signal: they turn it into EndRequested,
// and once the program is ending the console shows, sounds and waits nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include "console/console.h"
#include "support/console_fixture.h"

namespace brevanto {

namespace {

struct ConsoleEnd : ConsoleTest {
  FakeEndSignals signals;
  ConsoleEnd() { console.ListenForEnd(signals); }
};

int EndSignalOf(const std::function<void()>& wait) {
  try {
    wait();
  } catch (const EndRequested& end) {
    return end.signal_number;
  }
  return 0;
}

TEST_F(ConsoleEnd, EveryKeyWaitEndsOnAPendingSignalEvenWithKeysTyped) {
  const std::pair<const char*, std::function<void()>> waits[] = {
      {"NextKeyByte", [&] { console.NextKeyByte(); }},
      {"KeyWaiting", [&] { console.KeyWaiting(); }},
      {"KeyWaitingSoon", [&] { console.KeyWaitingSoon(); }},
  };
  keys.Press({"a", "F1"});
  signals.Raise(SIGQUIT);
  signals.Raise(SIGHUP);  // the first one counts
  for (const auto& [name, wait] : waits) {
    EXPECT_EQ(EndSignalOf(wait), SIGQUIT) << name;
    EXPECT_EQ(keys.Remaining(), 3u) << name << ": no key was taken";
  }
  EXPECT_EQ(console.EndingOn(), SIGQUIT);
}

// A key wait with no key coming still sees the signal: it polls.
class NoKeyEver : public KeySource {
 public:
  explicit NoKeyEver(std::function<void()> at_third_poll) : at_third_poll_(std::move(at_third_poll)) {}
  std::uint8_t ReadByte() override { throw std::logic_error("a blocking read would never return"); }
  bool ByteWaiting(int wait_ms) override {
    EXPECT_GT(wait_ms, 0);
    if (++polls == 3) at_third_poll_();
    return false;
  }
  int polls = 0;

 private:
  std::function<void()> at_third_poll_;
};

TEST_F(ConsoleEnd, AKeyWaitWithoutKeysEndsWhenTheSignalComes) {
  NoKeyEver no_keys([&] { signals.Raise(SIGTERM); });
  Console waiting(display, no_keys, clock, sound);
  waiting.ListenForEnd(signals);
  EXPECT_EQ(EndSignalOf([&] { waiting.NextKeyByte(); }), SIGTERM);
  EXPECT_EQ(no_keys.polls, 3);
}

// The terminal's input gone for good is a hang-up, whether or not its signal
// has arrived yet.
class GoneKeyboard : public KeySource {
 public:
  std::uint8_t ReadByte() override { throw KeyboardGone(); }
  bool ByteWaiting(int) override { throw KeyboardGone(); }
};

TEST_F(ConsoleEnd, AKeyboardThatIsGoneEndsAsAHangUp) {
  GoneKeyboard gone;
  Console hung_up(display, gone, clock, sound);
  hung_up.ListenForEnd(signals);
  EXPECT_EQ(EndSignalOf([&] { hung_up.NextKeyByte(); }), SIGHUP);
  EXPECT_EQ(EndSignalOf([&] { hung_up.KeyWaiting(); }), SIGHUP);
  // Without end signals to listen to, too.
  Console alone(display, gone, clock, sound);
  EXPECT_EQ(EndSignalOf([&] { alone.KeyWaitingSoon(); }), SIGHUP);
}

TEST_F(ConsoleEnd, WhileEndingNothingIsShownSoundedOrWaitedFor) {
  console.WriteAt(1, 1, "vorher");
  console.Flush();
  const int updates = display.updates();
  signals.Raise(SIGHUP);
  console.WriteAt(1, 1, "nachher");
  console.Flush();
  console.Pause(500);
  console.PauseWithoutShowing(500);
  console.ToneOn(2000);
  console.ToneOff();
  EXPECT_EQ(display.updates(), updates);
  EXPECT_EQ(clock.ElapsedMilliseconds(), 0);
  EXPECT_TRUE(sound.tones.empty());
}

TEST_F(ConsoleEnd, WithoutASignalTheWaitsAreAsEver) {
  keys.Press({"a"});
  console.Pause(100);
  EXPECT_EQ(console.NextKeyByte(), 'a');
  EXPECT_EQ(clock.ElapsedMilliseconds(), 100);
  EXPECT_EQ(console.EndingOn(), 0);
}

}  // namespace

}  // namespace brevanto
