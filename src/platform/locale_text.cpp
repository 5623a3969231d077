// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brevanto {

std::string LocaleCodeset() {
  locale_t own = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (own == static_cast<locale_t>(nullptr)) return "UTF-8";  // a locale that is not installed says nothing
  std::string codeset = nl_langinfo_l(CODESET, own);
  freelocale(own);
  if (codeset.empty() || codeset == "ANSI_X3.4-1968") return "UTF-8";
  return codeset;
}

bool IsUtf8Codeset(std::string_view codeset) {
  std::string folded;
  for (char c : codeset)
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return folded == "UTF8";
}

namespace {

// What stands in the output for input iconv cannot convert at `at` (errno
// tells why); it returns how many bytes it passes over, 0 to stop there.
using Unconverted = std::size_t (*)(std::string& out, const char* at, std::size_t left, int error);

// The text converted with iconv from one set to another, or unchanged where
// iconv has no such conversion. The buffer is wiped afterwards: the text may
// be a password.
std::string Converted(std::string_view text, const std::string& to, const std::string& from, Unconverted unconverted) {
  iconv_t convert = iconv_open(to.c_str(), from.c_str());
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[256];
  while (in_left > 0) {
    char* put = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = iconv(convert, &in, &in_left, &put, &room);
    out.append(buffer, static_cast<std::size_t>(put - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const std::size_t skip = std::min(unconverted(out, in, in_left, errno), in_left);
    if (skip == 0) break;
    in += skip;
    in_left -= skip;
  }
  iconv_close(convert);
  volatile char* wipe = buffer;
  for (std::size_t i = 0; i < sizeof buffer; ++i) wipe[i] = 0;
  return out;
}

}  // namespace

std::string TextInCodeset(std::string_view utf8, const std::string& codeset) {
  if (IsUtf8Codeset(codeset)) return std::string(utf8);
  return Converted(utf8, codeset + "//TRANSLIT", "UTF-8",
                   [](std::string& out, const char* at, std::size_t left, int error) {
                     if (error == EINVAL) return std::size_t{0};  // a cut character at the end
                     // A character neither the set nor its transliteration has: "?" and on.
                     out += '?';
                     std::size_t skip = 1;
                     while (skip < left && (static_cast<unsigned char>(at[skip]) & 0xC0) == 0x80) ++skip;
                     return skip;
                   });
}

std::string InLocaleCharacters(std::string_view utf8) { return TextInCodeset(utf8, LocaleCodeset()); }

std::string TextFromCodeset(std::string_view text, const std::string& codeset) {
  if (IsUtf8Codeset(codeset)) return std::string(text);
  return Converted(text, "UTF-8", codeset, [](std::string& out, const char* at, std::size_t, int) {
    out += *at;  // no character of the set: kept as it is
    return std::size_t{1};
  });
}

std::string FromLocaleCharacters(std::string_view text) { return TextFromCodeset(text, LocaleCodeset()); }

}  // namespace brevanto
