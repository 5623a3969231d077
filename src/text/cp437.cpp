// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace brevanto {

namespace {

// Unicode glyph of every CP437 byte, the control range drawn as the PC draws it.
// Eight glyphs a line, so that a byte is found by its value; kept out of the formatter.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The UTF-8 form of every byte's glyph (no glyph needs more than three octets).
struct Utf8Glyph {
  char octets[3];
  std::uint8_t length;
};
static_assert(sizeof(Utf8Glyph) == 4, "a glyph entry is stored as four octets at once");

constexpr std::array<Utf8Glyph, 256> MakeUtf8Glyphs() {
  std::array<Utf8Glyph, 256> table{};
  for (std::size_t b = 0; b < 256; ++b) {
    const char32_t cp = kGlyphs[b];
    Utf8Glyph& g = table[b];
    if (cp < 0x80) {
      g = {{static_cast<char>(cp), 0, 0}, 1};
    } else if (cp < 0x800) {
      g = {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
    } else {
      g = {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))},
           3};
    }
  }
  return table;
}

constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = MakeUtf8Glyphs();

// The byte of a glyph: a direct table below U+0100, a sorted list above it.
struct GlyphBytes {
  std::array<std::int16_t, 0x100> below_0100;  // -1 where no byte has the glyph
  struct Entry {
    char32_t code_point;
    std::uint8_t byte;
  };
  std::vector<Entry> above;  // sorted by code point
};

const GlyphBytes& ByteOfGlyph() {
  static const GlyphBytes table = [] {
    // Where two bytes share a glyph the lower byte wins; the blank is 0x20,
    // the no-break space 0xFF, and Greek beta goes to the sharp s that looks like it.
    std::map<char32_t, std::uint8_t> m;
    for (int b = 255; b >= 1; --b) m[kGlyphs[b]] = static_cast<std::uint8_t>(b);
    m[U' '] = 0x20;
    m[0x00A0] = 0xFF;
    m[0x03B2] = 0xE1;
    GlyphBytes t;
    t.below_0100.fill(-1);
    for (const auto& [cp, byte] : m) {
      if (cp < 0x100) {
        t.below_0100[cp] = byte;
      } else {
        t.above.push_back({cp, byte});
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437Glyph(std::uint8_t byte) { return kGlyphs[byte]; }

int Cp437FromCodePoint(char32_t code_point) {
  if (code_point < 0x80 && code_point >= 0x20 && code_point != 0x7F) return static_cast<int>(code_point);
  const GlyphBytes& table = ByteOfGlyph();
  if (code_point < 0x100) return table.below_0100[code_point];
  auto it = std::lower_bound(table.above.begin(), table.above.end(), code_point,
                             [](const GlyphBytes::Entry& e, char32_t cp) { return e.code_point < cp; });
  return it == table.above.end() || it->code_point != code_point ? -1 : it->byte;
}

std::string_view Cp437StandIn(char32_t code_point) {
  struct StandIn {
    char32_t code_point;
    std::string_view text;
  };
  static constexpr StandIn kStandIns[] = {
      {U'\u00B4', "'"},  {U'\u00D7', "x"},    {U'\u2010', "-"},   {U'\u2011', "-"},  {U'\u2012', "-"},
      {U'\u2013', "-"},  {U'\u2014', "-"},    {U'\u2015', "-"},   {U'\u2018', "'"},  {U'\u2019', "'"},
      {U'\u201A', "'"},  {U'\u201B', "'"},    {U'\u201C', "\""},  {U'\u201D', "\""}, {U'\u201E', "\""},
      {U'\u201F', "\""}, {U'\u2022', "\xF9"}, {U'\u2026', "..."}, {U'\u2032', "'"},  {U'\u2033', "\""},
      {U'\u2039', "<"},  {U'\u203A', ">"},    {U'\u2212', "-"},
  };
  for (const StandIn& stand_in : kStandIns)
    if (stand_in.code_point == code_point) return stand_in.text;
  return {};
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    std::size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    if (extra > 0) cp = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    if (cp < 0x80) {
      out += static_cast<char>(cp);  // ASCII, control bytes included, stays as it is
      continue;
    }
    int byte = Cp437FromCodePoint(cp);
    out += static_cast<char>(byte < 0 ? '?' : byte);
  }
  return out;
}

void AppendUtf8FromCp437(std::string& out, std::string_view bytes) {
  // Room for the longest form of every byte and the spare octet the last one
  // is stored with, given back at the end.
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 3 + 1);
  char* next = out.data() + start;
  const char* in = bytes.data();
  const char* const end = in + bytes.size();
  // All four octets of a glyph's entry are stored; the length says how many of
  // them count, and the next glyph writes over the rest. Within eight bytes no
  // branch depends on the text, so letters with and without accents cost the same.
  auto glyph = [&next](char c) {
    const Utf8Glyph& g = kUtf8Glyphs[static_cast<unsigned char>(c)];
    std::memcpy(next, &g, sizeof g);
    next += g.length;
  };
  for (; end - in >= 8; in += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, in, 8);
    if (AllPrintableAscii(eight)) {
      std::memcpy(next, in, 8);  // their own UTF-8, all eight at once
      next += 8;
    } else {
      for (int i = 0; i < 8; ++i) glyph(in[i]);
    }
  }
  for (; in < end; ++in) glyph(*in);
  out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string Utf8FromCp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  AppendUtf8FromCp437(out, bytes);
  return out;
}

}  // namespace brevanto
