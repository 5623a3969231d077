// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// The DOS file-name rules, on CP437 bytes: names of at most 8 characters, an
// optional extension of at most 3 after a dot, no case, and blanks before the
// extension and at the end not counting.

// Upper case as DOS has it for CP437: a-z and the accented letters that have an
// upper-case form in the code page (ä Ä, ö Ö, ü Ü, é É, å Å, æ Æ, ç Ç, ñ Ñ).
std::string DosUpper(std::string_view name);

// Whether a byte may stand in a DOS name (letters, digits, the allowed signs,
// every byte from 128 on; never a blank, a control character or "*+,./:;<=>?[\]|).
bool IsDosNameChar(unsigned char c);

// The name a path component stands for: blanks before the extension and at the
// end dropped, base cut to 8 and extension to 3 characters, upper case.
// "." and ".." stay. nullopt for a malformed name (empty base, a second dot,
// a character not allowed). With wildcards, "*" and "?" are allowed too.
std::optional<std::string> CanonicalDosName(std::string_view component, bool wildcards = false);

// Whether a DOS name (upper case) matches a pattern in the DOS manner: both
// spread over 8 + 3 positions, "*" filling the rest of its part with "?", and "?"
// matching any character or none. "*.*" matches every name, "." and ".." too.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// A host name (UTF-8) in CP437 when every character has a CP437 form; nullopt
// otherwise (also for bytes that are not UTF-8).
std::optional<std::string> HostNameToCp437(std::string_view utf8);
// A DOS name (CP437) as a host name in UTF-8.
std::string DosNameToHost(std::string_view cp437_name);

// The DOS name a host name has by itself: its CP437 form in upper case, when
// that form is a valid 8.3 name; nullopt otherwise (then it can only have an
// alias). Whether it keeps that name depends on its neighbours (AssignDosNames).
std::optional<std::string> PlainDosName(std::string_view host_name);

// The DOS names the entries of one directory were given before, by host name.
using GivenDosNames = std::map<std::string, std::string>;

// The DOS names of the entries of one directory, in the order of host_names.
// A name that upper-cased is a valid 8.3 name keeps it; when two host names
// give the same DOS name, the one already in upper case keeps it (else the first
// in byte order) and the others get aliases. Every other name gets an alias in
// the VFAT style, "STEM~N.EXT" (up to six characters of the name, the first
// three of the extension, characters without a DOS form as "_"), numbered in
// host name order so that the same directory always gives the same names.
// A host name that was given a DOS name before (in `given`) keeps it, unless
// the entry of exactly that name in upper case has come: so a name never passes
// from one entry to another when entries beside it are removed or renamed.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& host_names, const GivenDosNames& given = {});

}  // namespace brevanto
