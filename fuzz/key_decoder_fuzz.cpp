// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal key decoder on any stream of what ncurses delivers: characters,
// key codes, and gaps where nothing more arrived at once. Whatever comes, the
// program gets only PC keys: a character byte, or 0 and a scan code some PC key
// has; and plain typing comes through byte for byte.
#include <curses.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/terminal_keys.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The events of the script; a gap (nullopt) answers one wait with nothing.
class ScriptedRawKeys : public RawKeyInput {
 public:
  std::deque<std::optional<RawKey>> events;
  std::optional<RawKey> Next(int) override {
    if (events.empty()) return std::nullopt;
    auto event = events.front();
    events.pop_front();
    return event;
  }
};

std::set<int> KnownScanCodes(const ScanCodeMap& codes) {
  std::set<int> known = {3};  // Ctrl+@
  for (const auto& [code, scan] : codes) known.insert(scan);
  for (char32_t c = 0; c < 0x80; ++c)
    if (int scan = AltScanCode(c)) known.insert(scan);
  return known;
}

// The bytes plain typing of one character gives, as the PC has it: a character
// without a CP437 form takes its stand-in ("…" gives "..."), or none.
std::string TypedBytes(char32_t c) {
  if (c == 0) return std::string("\0\3", 2);
  if (c == 0x7F) return "\b";
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const int byte = Cp437FromCodePoint(c);
  return byte >= 0x80 ? std::string(1, static_cast<char>(byte)) : std::string(Cp437StandIn(c));
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  static const ScanCodeMap codes = StandardScanCodes();
  static const std::set<int> known = KnownScanCodes(codes);

  ScriptedRawKeys raw;
  std::string plain_expected;
  bool plain = true;  // only characters other than Esc, without gaps
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 9)) {
      case 0:
        raw.events.push_back(std::nullopt);
        plain = false;
        break;
      case 1:
        raw.events.push_back(RawKey{true, input.ConsumeIntegralInRange(KEY_MIN, KEY_MAX + 8)});
        plain = false;
        break;
      case 2:
        raw.events.push_back(RawKey{false, 27});
        plain = false;
        break;
      case 3:
      case 4: {
        const char32_t c = input.ConsumeIntegralInRange<char32_t>(0, 0x2FFF);
        raw.events.push_back(RawKey{false, static_cast<int>(c)});
        if (c == 27) plain = false;
        plain_expected += TypedBytes(c);
        break;
      }
      default: {
        const char32_t c = input.ConsumeIntegralInRange<char32_t>(0, 0x7F);
        raw.events.push_back(RawKey{false, static_cast<int>(c)});
        if (c == 27) plain = false;
        plain_expected += TypedBytes(c);
      }
    }
  }
  const std::size_t events = raw.events.size();

  KeyDecoder decoder(raw, codes);
  std::string out;
  // Every event is taken up: each wait either yields bytes or uses up an event.
  for (std::size_t rounds = 0; rounds <= 4 * events + 4; ++rounds) {
    if (decoder.ByteWaiting(0)) out += static_cast<char>(decoder.ReadByte());
    else if (raw.events.empty()) break;
  }
  FUZZ_CHECK(raw.events.empty() && !decoder.ByteWaiting(0), "the decoder takes up every event");

  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte == 0) {
      FUZZ_CHECK(i + 1 < out.size(), "a scan code follows the 0");
      const int scan = static_cast<unsigned char>(out[++i]);
      FUZZ_CHECK(known.count(scan) == 1, "scan code " + std::to_string(scan) + " is no PC key's");
    } else {
      FUZZ_CHECK(byte != 0x7F, "DEL is delivered as Backspace");
    }
  }
  if (plain) FUZZ_CHECK(out == plain_expected, "typed " + Visible(plain_expected) + ", got " + Visible(out));
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
