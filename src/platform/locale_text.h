// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace brevanto {

// Text for the user's terminal in the character set of the user's locale
// (LC_ALL, LC_CTYPE, LANG). The C and POSIX locales, which say nothing about
// the terminal, count as UTF-8, the set the programs' texts are written in.

// The locale's character set as iconv names it ("UTF-8", "ISO-8859-1", ...).
std::string LocaleCodeset();

// Whether a character set is UTF-8 (in any of its spellings).
bool IsUtf8Codeset(std::string_view codeset);

// UTF-8 text converted into the codeset; a character the set lacks becomes its
// nearest form where iconv knows one ("e" for "é"), else "?". Text that is not
// UTF-8 keeps its bytes as they are.
std::string TextInCodeset(std::string_view utf8, const std::string& codeset);

// TextInCodeset with the locale's character set.
std::string InLocaleCharacters(std::string_view utf8);

// Text in the codeset converted into UTF-8; bytes that are no character of the
// set stay as they are (a reader of UTF-8 then refuses them). The working
// buffer is wiped: the text may be a password.
std::string TextFromCodeset(std::string_view text, const std::string& codeset);

// TextFromCodeset with the locale's character set: what a user typed.
std::string FromLocaleCharacters(std::string_view text);

}  // namespace brevanto
