// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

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

std::string TextInCodeset(std::string_view utf8, const std::string& codeset) {
  if (IsUtf8Codeset(codeset)) return std::string(utf8);
  iconv_t convert = iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  std::string out;
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char buffer[256];
  while (in_left > 0) {
    char* put = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = iconv(convert, &in, &in_left, &put, &room);
    out.append(buffer, static_cast<std::size_t>(put - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL) break;  // a cut character at the end
    // A character neither the set nor its transliteration has: "?" and on.
    out += '?';
    std::size_t skip = 1;
    while (skip < in_left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    in += skip;
    in_left -= skip;
  }
  iconv_close(convert);
  return out;
}

std::string InLocaleCharacters(std::string_view utf8) { return TextInCodeset(utf8, LocaleCodeset()); }

std::string TextFromCodeset(std::string_view text, const std::string& codeset) {
  if (IsUtf8Codeset(codeset)) return std::string(text);
  iconv_t convert = iconv_open("UTF-8", codeset.c_str());
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  out.reserve(text.size() * 4);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[64];
  while (in_left > 0) {
    char* put = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = iconv(convert, &in, &in_left, &put, &room);
    out.append(buffer, static_cast<std::size_t>(put - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    out += *in;  // no character of the set: kept as it is
    ++in;
    --in_left;
  }
  iconv_close(convert);
  volatile char* wipe = buffer;
  for (std::size_t i = 0; i < sizeof buffer; ++i) wipe[i] = 0;
  return out;
}

std::string FromLocaleCharacters(std::string_view text) { return TextFromCodeset(text, LocaleCodeset()); }

}  // namespace brevanto
