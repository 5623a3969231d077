// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/pty_console_bridge.h"

#include "console/console.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Turns the byte stream of a child program into console calls, and typed key bytes into what the
// child reads. Each output byte goes to an open control sequence first, then to an unfinished
// UTF-8 character, and only otherwise starts something new. The parse state lives in the writer
// between calls, so one writer has to see the whole stream in order.
constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;
constexpr int kTabWidth = 8;

}  // namespace

void ChildOutputWriter::Write(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

void ChildOutputWriter::Byte(unsigned char byte) {
  if (state_ != State::kText) {
    SequenceByte(byte);
    return;
  }
  // When the pending character is cut short, the same byte goes on to StartCharacter: C3 41 shows
  // "?" and then "A".
  if (missing_ > 0 && ContinueCharacter(byte)) return;
  StartCharacter(byte);
}

void ChildOutputWriter::SequenceByte(unsigned char byte) {
  // CAN and SUB break off any sequence, as on a terminal.
  if (byte == kCancel || byte == kSubstitute) {
    state_ = State::kText;
    return;
  }
  switch (state_) {
    case State::kEscape: state_ = AfterEscape(byte); return;
    case State::kEscapeIntermediate:
      // ESC ( B stays in this state after "(" and ends at "B", which would otherwise be printed as
      // text.
      if (byte < 0x20 || byte > 0x2F) state_ = State::kText;  // the final byte
      return;
    case State::kControlSequence:
      if (byte >= 0x40 && byte <= 0x7E) state_ = State::kText;  // the final byte
      return;
    case State::kString:
      if (byte == 0x07) state_ = State::kText;
      else if (byte == kEsc) state_ = State::kStringEscape;
      return;
    case State::kStringEscape: state_ = byte == '\\' ? State::kText : State::kString; return;
    case State::kText: return;
  }
}

ChildOutputWriter::State ChildOutputWriter::AfterEscape(unsigned char byte) {
  if (byte == '[') return State::kControlSequence;
  if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') return State::kString;
  if (byte >= 0x20 && byte <= 0x2F) return State::kEscapeIntermediate;
  return State::kText;  // the final byte of a two-byte sequence
}

bool ChildOutputWriter::ContinueCharacter(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    missing_ = 0;
    Character(U'?');  // a sequence cut short; the byte starts afresh
    return false;
  }
  // Each continuation byte adds six bits: E2 82 AC grows from 0x02 to 0x82 to 0x20AC.
  pending_ = (pending_ << 6) | (byte & 0x3F);
  if (--missing_ == 0) {
    // An overlong form is not UTF-8: it shows as "?", like any other byte
    // that is not, rather than as the character it spells a second way.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // by continuation bytes
    // length_ picks the limit because missing_ is already 0 here. C0 AF gives 0x2F, below 0x80,
    // and so "?".
    Character(pending_ < kLeast[length_] ? U'?' : pending_);
  }
  return true;
}

void ChildOutputWriter::StartCharacter(unsigned char byte) {
  if (byte < 0x80) {
    if (byte < 0x20 || byte == 0x7F) Control(byte);
    else Character(byte);
  } else if ((byte & 0xE0) == 0xC0) {
    pending_ = byte & 0x1F;
    missing_ = length_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    pending_ = byte & 0x0F;
    missing_ = length_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    pending_ = byte & 0x07;
    missing_ = length_ = 3;
  } else {
    // Stray continuation bytes (80 to BF) and F8 to FF each give one "?" and leave nothing
    // pending.
    Character(U'?');
  }
}

void ChildOutputWriter::Character(char32_t code_point) {
  int byte = Cp437FromCodePoint(code_point);
  console_.WriteChar(static_cast<char>(byte < 0 ? '?' : byte));
}

void ChildOutputWriter::Control(unsigned char byte) {
  switch (byte) {
    case '\r': console_.GotoCell(1, console_.CursorRow()); break;
    case '\n': console_.NewLine(); break;
    case '\b':
      if (console_.CursorColumn() > 1) console_.GotoCell(console_.CursorColumn() - 1, console_.CursorRow());
      break;
    case '\t':
      // Writes at least one space: column 1 moves on to 9, and column 9 to 17.
      do console_.WriteChar(' ');
      while ((console_.CursorColumn() - 1) % kTabWidth != 0);
      break;
    case 0x07:
      console_.ToneOn(800);
      console_.Pause(50);
      console_.ToneOff();
      break;
    // No character is pending here, since ContinueCharacter has already ended a cut-short one.
    case kEsc: state_ = State::kEscape; break;
    default: break;
  }
}

std::string KeyBytesForChild(std::uint8_t key) {
  if (key == 0) return "";
  if (key == '\r') return "\r";
  if (key == '\b') return "\x7f";
  // Has to precede the glyph lookup, as CP437 has pictures for these codes too: Ctrl+C must arrive
  // as byte 3.
  if (key < 0x20 || key == 0x7F) return std::string(1, static_cast<char>(key));
  std::string utf8;
  AppendUtf8(utf8, Cp437Glyph(key));
  return utf8;
}

}  // namespace brevanto
