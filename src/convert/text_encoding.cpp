// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/text_encoding.h"

#include <iconv.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "text/cp437.h"
#include "text/utf8.h"
#include "text/windows1252.h"

namespace brevanto {

namespace {

// Precomposed letters of a base letter and a combining accent, for the accents
// whose letters CP437 has.
char32_t Composed(char32_t base, char32_t accent) {
  static const std::map<std::pair<char32_t, char32_t>, char32_t> table = {
      {{U'a', 0x308}, U'ä'}, {{U'o', 0x308}, U'ö'}, {{U'u', 0x308}, U'ü'}, {{U'A', 0x308}, U'Ä'}, {{U'O', 0x308}, U'Ö'},
      {{U'U', 0x308}, U'Ü'}, {{U'e', 0x308}, U'ë'}, {{U'i', 0x308}, U'ï'}, {{U'y', 0x308}, U'ÿ'}, {{U'a', 0x301}, U'á'},
      {{U'e', 0x301}, U'é'}, {{U'i', 0x301}, U'í'}, {{U'o', 0x301}, U'ó'}, {{U'u', 0x301}, U'ú'}, {{U'E', 0x301}, U'É'},
      {{U'a', 0x300}, U'à'}, {{U'e', 0x300}, U'è'}, {{U'i', 0x300}, U'ì'}, {{U'o', 0x300}, U'ò'}, {{U'u', 0x300}, U'ù'},
      {{U'a', 0x302}, U'â'}, {{U'e', 0x302}, U'ê'}, {{U'i', 0x302}, U'î'}, {{U'o', 0x302}, U'ô'}, {{U'u', 0x302}, U'û'},
      {{U'a', 0x30A}, U'å'}, {{U'A', 0x30A}, U'Å'}, {{U'c', 0x327}, U'ç'}, {{U'C', 0x327}, U'Ç'}, {{U'n', 0x303}, U'ñ'},
      {{U'N', 0x303}, U'Ñ'},
  };
  auto it = table.find({base, accent});
  return it == table.end() ? 0 : it->second;
}

// Decodes the character at pos as DecodeUtf8 does, the two-octet sequences of
// the Latin letters (the most frequent after ASCII) without a call.
std::size_t DecodeCharacter(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  const auto second = pos + 1 < s.size() ? static_cast<unsigned char>(s[pos + 1]) : 0;
  if (lead >= 0xC2 && lead < 0xE0 && (second & 0xC0) == 0x80) {
    cp = ((lead & 0x1Fu) << 6) | (second & 0x3Fu);
    return 2;
  }
  return DecodeUtf8(s, pos, cp);
}

// The CP437 byte of every code point below U+0100, -1 where it has none.
const std::array<std::int16_t, 0x100>& Latin1Bytes() {
  static const std::array<std::int16_t, 0x100> table = [] {
    std::array<std::int16_t, 0x100> t{};
    for (char32_t cp = 0; cp < 0x100; ++cp) t[cp] = static_cast<std::int16_t>(Cp437FromCodePoint(cp));
    return t;
  }();
  return table;
}

}  // namespace

// Eight bytes at a time: fields are padded with blanks to their capacity.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
  while (text.size() >= 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, text.data() + text.size() - 8, 8);
    const std::uint64_t not_blank = eight ^ kEightBlanks;  // the bytes that are no blank stay nonzero
    if (not_blank != 0) {
      static_assert(std::endian::native == std::endian::little, "the highest bits are the last byte");
      return text.substr(0, text.size() - static_cast<std::size_t>(std::countl_zero(not_blank) / 8));
    }
    text.remove_suffix(8);
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

bool IsValidUtf8(std::string_view bytes) {
  char32_t cp = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    // ASCII eight bytes at a time; where a byte of the eight is none, on to the first such.
    if (pos + sizeof(std::uint64_t) <= bytes.size()) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, bytes.data() + pos, sizeof eight);
      if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t high = eight & 0x8080808080808080u;
        if (high == 0) {
          pos += sizeof eight;
          continue;
        }
        pos += static_cast<std::size_t>(std::countr_zero(high)) / 8;
      } else if ((eight & 0x8080808080808080u) == 0) {
        pos += sizeof eight;
        continue;
      }
    }
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    // The two-octet sequences of the Latin letters, the most frequent after ASCII, without a call.
    if (lead >= 0xC2 && lead < 0xE0 && pos + 1 < bytes.size() &&
        (static_cast<unsigned char>(bytes[pos + 1]) & 0xC0) == 0x80) {
      pos += 2;
      continue;
    }
    const std::size_t length = DecodeUtf8(bytes, pos, cp);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

bool ConvertToUtf8(std::string_view bytes, const std::string& charset, std::string& utf8) {
  Utf8Converter converter;
  return converter.Convert(bytes, charset, utf8);
}

Utf8Converter::~Utf8Converter() {
  for (const auto& [charset, descriptor] : opened_)
    if (descriptor != nullptr) iconv_close(static_cast<iconv_t>(descriptor));
}

namespace {

// ISO-8859-1 and Windows-1252, what older phones and Windows write most, converted without
// iconv (whose set-up for each value costs more than the value): each byte one character,
// Windows-1252's own in 0x80..0x9F. False for the five bytes Windows-1252 leaves undefined.
std::optional<bool> SingleByteToUtf8(std::string_view bytes, std::string_view charset, std::string& utf8) {
  const bool latin1 =
      EqualsNoCase(charset, "ISO-8859-1") || EqualsNoCase(charset, "ISO8859-1") || EqualsNoCase(charset, "LATIN1");
  const bool windows = EqualsNoCase(charset, "WINDOWS-1252") || EqualsNoCase(charset, "CP1252");
  if (!latin1 && !windows) return std::nullopt;
  if (windows && std::any_of(bytes.begin(), bytes.end(),
                             [](char c) { return !Windows1252CodePoint(static_cast<unsigned char>(c)); }))
    return false;  // utf8 stays as it was
  // Written over utf8, whose storage a caller converting value after value reuses.
  utf8.clear();
  utf8.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else if (windows && byte < 0xA0) {
      AppendUtf8(utf8, *Windows1252CodePoint(byte));  // defined: the undefined ones were refused above
    } else {
      // U+0080..U+00FF in two octets.
      const char two[2] = {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
      utf8.append(two, 2);
    }
  }
  return true;
}

}  // namespace

bool Utf8Converter::Convert(std::string_view bytes, const std::string& charset, std::string& utf8) {
  if (const std::optional<bool> converted = SingleByteToUtf8(bytes, charset, utf8)) return *converted;
  auto found = opened_.find(charset);
  if (found == opened_.end()) {
    iconv_t opened = iconv_open("UTF-8", charset.c_str());
    found = opened_.emplace(charset, opened == reinterpret_cast<iconv_t>(-1) ? nullptr : opened).first;
  }
  if (found->second == nullptr) return false;
  iconv_t cd = static_cast<iconv_t>(found->second);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial state, whatever the value before left
  std::string out;
  out.resize(bytes.size() * 4 + 16);
  char* in_ptr = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  while (in_left > 0) {
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        const std::size_t used = out.size() - out_left;
        out.resize(out.size() * 2);
        out_ptr = out.data() + used;
        out_left = out.size() - used;
        continue;
      }
      return false;
    }
  }
  out.resize(out.size() - out_left);
  utf8 = std::move(out);
  return true;
}

std::string InputTextAsUtf8(std::string_view bytes, bool& guessed) {
  Utf8Converter converter;
  return InputTextAsUtf8(bytes, guessed, converter);
}

std::string_view InputTextAsUtf8(std::string_view bytes, std::string& storage, bool& guessed) {
  guessed = false;
  const bool utf16 = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
  if (!utf16 && IsValidUtf8(WithoutByteOrderMark(bytes))) return WithoutByteOrderMark(bytes);
  storage = InputTextAsUtf8(bytes, guessed);
  return storage;
}

std::string InputTextAsUtf8(std::string_view bytes, bool& guessed, Utf8Converter& converter) {
  guessed = false;
  std::string utf8;
  if (bytes.substr(0, 2) == "\xFF\xFE" && converter.Convert(bytes.substr(2), "UTF-16LE", utf8)) return utf8;
  if (bytes.substr(0, 2) == "\xFE\xFF" && converter.Convert(bytes.substr(2), "UTF-16BE", utf8)) return utf8;
  bytes = WithoutByteOrderMark(bytes);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  guessed = true;
  if (converter.Convert(bytes, "WINDOWS-1252", utf8)) return utf8;
  // Windows-1252 leaves five bytes undefined; ISO-8859-1 takes every byte.
  converter.Convert(bytes, "ISO-8859-1", utf8);
  return utf8;
}

std::string Cp437FromUtf8(std::string_view utf8, bool& replaced) {
  std::string out;
  Cp437FromUtf8(utf8, out, replaced);
  return out;
}

namespace {

// UTF-8 to CP437 written over out: the conversion of Cp437FromUtf8, where
// join_lines also writes each line break (CR LF, CR or LF) as ", ". Returns
// whether the text had a line break so written.
bool ConvertToCp437(std::string_view utf8, std::string& out, bool& replaced, bool join_lines) {
  const std::array<std::int16_t, 0x100>& latin1 = Latin1Bytes();
  // The CP437 byte of a character, "?" (and `replaced`) where it has none.
  auto shown = [&](char32_t cp) {
    const int byte = cp < 0x100 ? latin1[cp] : Cp437FromCodePoint(cp);
    replaced = replaced || byte < 0;
    return byte < 0 ? '?' : static_cast<char>(byte);
  };
  // Every character gives one byte, a line break two, so the text at most doubles.
  out.resize(join_lines ? utf8.size() * 2 : utf8.size());
  char* next = out.data();
  bool had_break = false;
  // Whether the byte written last is a printable ASCII character as it stood,
  // the only kind of letter a combining accent is put together with.
  bool plain_before = false;
  for (std::size_t pos = 0; pos < utf8.size();) {
    // Printable ASCII is the same in both.
    const char* in = utf8.data() + pos;
    next = CopyPrintableAsciiRun(in, utf8.data() + utf8.size(), next);
    if (in > utf8.data() + pos) plain_before = true;
    pos = static_cast<std::size_t>(in - utf8.data());
    if (pos == utf8.size()) break;
    if (join_lines && (utf8[pos] == '\r' || utf8[pos] == '\n')) {
      pos += LineEndAt(utf8, pos);
      *next++ = ',';
      *next++ = ' ';
      plain_before = true;  // as the blank of ", " stood in the text
      had_break = true;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeCharacter(utf8, pos, cp);
    pos += length == 0 ? 1 : length;
    const bool accent_after_letter = plain_before && length > 0 && cp >= 0x300 && cp <= 0x36F;
    plain_before = false;
    if (length == 0) {
      *next++ = '?';  // a byte that is not UTF-8
      replaced = true;
    } else if (char32_t composed = accent_after_letter ? Composed(static_cast<unsigned char>(next[-1]), cp) : 0) {
      next[-1] = shown(composed);  // the precomposed letter in place of the letter
    } else {
      *next++ = shown(cp);
    }
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
  return had_break;
}

}  // namespace

void Cp437FromUtf8(std::string_view utf8, std::string& out, bool& replaced) {
  ConvertToCp437(utf8, out, replaced, false);
}

bool OneLineCp437FromUtf8(std::string_view utf8, std::string& out, bool& replaced) {
  return ConvertToCp437(utf8, out, replaced, true);
}

std::string_view Utf8Head(std::string_view utf8, std::size_t bytes) {
  if (bytes >= utf8.size()) return utf8;
  std::size_t end = Utf8CutAt(utf8, bytes);
  // A combining accent (U+0300 to U+036F: 0xCC or 0xCD first) that joins the letter before it.
  const auto lead = static_cast<unsigned char>(utf8[end]);
  if (end > 0 && (lead == 0xCC || lead == 0xCD) && static_cast<unsigned char>(utf8[end - 1]) < 0x80) --end;
  return utf8.substr(0, end);
}

bool HasCharacterWithoutCp437Form(std::string_view utf8, bool one_line) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string scratch;
  bool replaced = false;
  while (!utf8.empty() && !replaced) {
    std::string_view piece = Utf8Head(utf8, kPiece);
    if (piece.empty()) piece = utf8.substr(0, std::min(utf8.size(), kPiece));  // a piece shorter than a character
    ConvertToCp437(piece, scratch, replaced, one_line);
    utf8.remove_prefix(piece.size());
  }
  return replaced;
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t end = LineEndAt(text, i)) {
      i += end - 1;
      out += ", ";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string VisibleText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  auto hex = [&](std::string& out, unsigned value) {
    out += "\\x";
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
  };
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t cp = 0;
    std::size_t length = DecodeUtf8(text, pos, cp);
    if (length == 0) {
      hex(out, static_cast<unsigned char>(text[pos]));
      ++pos;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      hex(out, static_cast<unsigned>(cp));
    } else {
      out.append(text.substr(pos, length));
    }
    pos += length;
  }
  return out;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  AppendTextLines(text, lines);
  return lines;
}

std::size_t LineEndFinder::Cached(char byte, std::size_t from, std::size_t& cached) {
  bool& have = byte == '\r' ? have_cr_ : have_lf_;
  if (!have || (cached != std::string_view::npos && cached < from)) {
    const void* found = from < text_.size() ? std::memchr(text_.data() + from, byte, text_.size() - from) : nullptr;
    cached = found == nullptr ? std::string_view::npos
                              : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    have = true;
  }
  return cached;
}

std::size_t LineEndFinder::Next(std::size_t from) {
  // Most lines are short: their end is found byte by byte before a call to memchr would pay.
  constexpr std::size_t kNear = 96;
  const std::size_t near_end = std::min(text_.size(), from + kNear);
  for (std::size_t at = from; at < near_end; ++at)
    if (text_[at] == '\r' || text_[at] == '\n') return at;
  if (near_end == text_.size()) return std::string_view::npos;
  return std::min(Cached('\r', near_end, next_cr_), Cached('\n', near_end, next_lf_));
}

void AppendTextLines(std::string_view text, std::vector<std::string>& lines) {
  LineEndFinder ends(text);
  for (std::size_t start = 0;;) {
    const std::size_t end = ends.Next(start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + LineEndAt(text, end);
  }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (EqualsNoCase(text.substr(at, part.size()), part)) return true;
  return false;
}

std::string JoinedNonEmpty(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (Trimmed(part).empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

}  // namespace brevanto
