// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_charset.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "platform/locale_text.h"
#include "text/windows1252.h"

namespace brevanto {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

iconv_t Handle(void* handle) { return static_cast<iconv_t>(handle); }

void* Open(const std::string& to, const std::string& from) {
  iconv_t handle = iconv_open(to.c_str(), from.c_str());
  return handle == kNoConversion ? nullptr : handle;
}

void Close(void* handle) {
  if (handle != nullptr) iconv_close(Handle(handle));
}

std::array<char, 4> Utf32Le(char32_t c) {
  return {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>((c >> 16) & 0xFF),
          static_cast<char>((c >> 24) & 0xFF)};
}

char32_t FromUtf32Le(const char* bytes) {
  auto b = [bytes](int i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// The character in the set's bytes, through iconv; false when the set lacks it.
bool Convert(void* handle, char32_t character, std::string& bytes) {
  if (handle == nullptr) return false;
  iconv(Handle(handle), nullptr, nullptr, nullptr, nullptr);
  std::array<char, 4> in = Utf32Le(character);
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char out[16];
  char* out_at = out;
  std::size_t out_left = sizeof out;
  if (iconv(Handle(handle), &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return false;
  iconv(Handle(handle), nullptr, nullptr, &out_at, &out_left);  // a stateful set's return to its start
  bytes.assign(out, static_cast<std::size_t>(out_at - out));
  return true;
}

// Lines, blocks and arrows of the PC screen as VT100 line drawing letters with
// their ASCII stand-ins.
struct LineDrawing {
  char32_t character;
  char letter;
  char ascii;
};

constexpr LineDrawing kLineDrawing[] = {
    {U'─', 'q', '-'}, {U'═', 'q', '='}, {U'│', 'x', '|'}, {U'║', 'x', '|'}, {U'┌', 'l', '+'}, {U'╔', 'l', '+'},
    {U'╓', 'l', '+'}, {U'╒', 'l', '+'}, {U'┐', 'k', '+'}, {U'╗', 'k', '+'}, {U'╖', 'k', '+'}, {U'╕', 'k', '+'},
    {U'└', 'm', '+'}, {U'╚', 'm', '+'}, {U'╙', 'm', '+'}, {U'╘', 'm', '+'}, {U'┘', 'j', '+'}, {U'╝', 'j', '+'},
    {U'╜', 'j', '+'}, {U'╛', 'j', '+'}, {U'├', 't', '+'}, {U'╠', 't', '+'}, {U'╞', 't', '+'}, {U'╟', 't', '+'},
    {U'┤', 'u', '+'}, {U'╣', 'u', '+'}, {U'╡', 'u', '+'}, {U'╢', 'u', '+'}, {U'┬', 'w', '+'}, {U'╦', 'w', '+'},
    {U'╤', 'w', '+'}, {U'╥', 'w', '+'}, {U'┴', 'v', '+'}, {U'╩', 'v', '+'}, {U'╧', 'v', '+'}, {U'╨', 'v', '+'},
    {U'┼', 'n', '+'}, {U'╬', 'n', '+'}, {U'╪', 'n', '+'}, {U'╫', 'n', '+'}, {U'░', 'a', ':'}, {U'▒', 'a', '#'},
    {U'▓', 'a', '#'}, {U'█', '0', '#'}, {U'▄', '0', '#'}, {U'▀', '0', '#'}, {U'▌', '0', '#'}, {U'▐', '0', '#'},
    {U'■', '0', '#'}, {U'↑', '-', '^'}, {U'▲', '-', '^'}, {U'↓', '.', 'v'}, {U'▼', '.', 'v'}, {U'→', '+', '>'},
    {U'►', '+', '>'}, {U'←', ',', '<'}, {U'◄', ',', '<'}, {U'°', 'f', 'o'}, {U'±', 'g', '#'}, {U'≤', 'y', '<'},
    {U'≥', 'z', '>'}, {U'π', '{', '*'}, {U'•', '~', 'o'}, {U'∙', '~', '.'}, {U'·', '~', '.'}, {U'♦', '`', '+'},
    {U'£', '}', 'f'},
};

}  // namespace

char32_t Windows1252Character(std::uint8_t byte) { return Windows1252CodePoint(byte).value_or(byte); }

TerminalCharset::TerminalCharset(std::string codeset) : codeset_(std::move(codeset)), utf8_(IsUtf8Codeset(codeset_)) {
  if (utf8_) return;
  to_set_ = Open(codeset_, "UTF-32LE");
  transliterate_ = Open(codeset_ + "//TRANSLIT", "UTF-32LE");
}

TerminalCharset::~TerminalCharset() {
  Close(to_set_);
  Close(transliterate_);
}

bool TerminalCharset::CanShow(char32_t character) const {
  if (utf8_ || character < 0x80) return true;
  std::string bytes;
  return Convert(to_set_, character, bytes);
}

ShownGlyph TerminalCharset::Shown(char32_t character) const {
  if (CanShow(character)) return {character, 0};
  for (const LineDrawing& line : kLineDrawing)
    if (line.character == character) return {static_cast<char32_t>(line.ascii), line.letter};
  // One character of the set's own that iconv gives for it, found by going back.
  std::string bytes;
  if (Convert(transliterate_, character, bytes) && !bytes.empty()) {
    InputDecoder back(codeset_);
    std::vector<char32_t> characters;
    for (char byte : bytes)
      for (char32_t c : back.Feed(static_cast<std::uint8_t>(byte))) characters.push_back(c);
    if (characters.size() == 1 && characters.front() >= 0x20 && characters.front() != U'?')
      return {characters.front(), 0};
  }
  return {U'?', 0};
}

InputDecoder::InputDecoder(const std::string& codeset) { from_set_ = Open("UTF-32LE", codeset); }

InputDecoder::~InputDecoder() { Close(from_set_); }

std::vector<char32_t> InputDecoder::Feed(std::uint8_t byte) {
  bytes_.push_back(byte);
  return Drain(false);
}

std::vector<char32_t> InputDecoder::Flush() { return Drain(true); }

// Converts the waiting bytes, one character at a time. When a character cannot
// be completed (a wrong byte, or giving up), its first byte is taken on its own
// and the bytes after it are read anew.
std::vector<char32_t> InputDecoder::Drain(bool give_up) {
  std::vector<char32_t> characters;
  while (!bytes_.empty()) {
    if (bytes_.front() < 0x80 || from_set_ == nullptr) {
      characters.push_back(Windows1252Character(bytes_.front()));
      bytes_.pop_front();
      continue;
    }
    std::string in(bytes_.begin(), bytes_.end());
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char out[4];
    char* out_at = out;
    std::size_t out_left = sizeof out;
    const std::size_t result = iconv(Handle(from_set_), &in_at, &in_left, &out_at, &out_left);
    const std::size_t used = in.size() - in_left;
    if (out_left == 0) {  // one character came out (E2BIG when more bytes wait behind it)
      characters.push_back(FromUtf32Le(out));
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(used));
      continue;
    }
    if (result != static_cast<std::size_t>(-1)) {  // only a shift of a stateful set
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(used));
      continue;
    }
    if (errno == EINVAL && !give_up) break;  // the rest of the character is still to come
    iconv(Handle(from_set_), nullptr, nullptr, nullptr, nullptr);
    characters.push_back(Windows1252Character(bytes_.front()));
    bytes_.pop_front();
  }
  return characters;
}

}  // namespace brevanto
