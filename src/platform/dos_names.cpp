// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "text/cp437.h"
#include "text/utf8.h"

namespace brevanto {

namespace {

// The CP437 byte of the UTF-8 character at i, -1 where a byte starts none or
// CP437 lacks the character; i moves past the character, or past the one byte.
int Cp437ByteAt(std::string_view utf8, std::size_t& i) {
  char32_t cp = 0;
  const std::size_t length = DecodeUtf8(utf8, i, cp);
  i += length == 0 ? 1 : length;
  return length == 0 ? -1 : Cp437FromCodePoint(cp);
}

// CP437 form of a host name, '_' for what has none.
std::string LossyCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = Cp437ByteAt(utf8, i);
    out += b <= 0 ? '_' : static_cast<char>(b);
  }
  return out;
}

// The 11 positions of a name or pattern: base padded to 8, extension to 3.
std::string Spread(std::string_view name) {
  if (name == "." || name == "..") return std::string(name) + std::string(11 - name.size(), ' ');
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto part = [](std::string_view text, std::size_t width) {
    std::string out;
    for (char c : text) {
      if (out.size() == width) break;
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += c;
    }
    out.append(width - out.size(), ' ');
    return out;
  };
  return part(base, 8) + part(ext, 3);
}

// A name of the given base and extension is a valid DOS 8.3 name.
bool Is83(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return IsDosNameChar(static_cast<unsigned char>(c)); });
  };
  return valid(base) && valid(ext);
}

std::string AliasPart(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '.') continue;
    out += IsDosNameChar(static_cast<unsigned char>(c)) ? c : '_';
  }
  return DosUpper(out);
}

// What an alias is made of before its number: the first six characters of the
// name in DOS form and the first three of its extension. Names of one stem get
// the same alias for each number.
struct AliasStem {
  std::string base;
  std::string ext;
  auto operator<=>(const AliasStem&) const = default;
};

AliasStem StemOf(std::string_view host_name) {
  std::string name = LossyCp437(host_name);
  std::size_t first = name.find_first_not_of('.');
  name = first == std::string::npos ? std::string() : name.substr(first);
  std::size_t dot = name.rfind('.');
  AliasStem stem{AliasPart(name.substr(0, dot)).substr(0, 6),
                 dot == std::string::npos ? std::string() : AliasPart(name.substr(dot + 1)).substr(0, 3)};
  if (stem.base.empty()) stem.base.assign(1, '_');
  return stem;
}

std::string MakeAlias(const AliasStem& stem, int number) {
  std::string tail(1, '~');
  tail += std::to_string(number);
  std::string alias = stem.base.substr(0, 8 - tail.size());
  alias += tail;
  if (!stem.ext.empty()) {
    alias += '.';
    alias += stem.ext;
  }
  return alias;
}

}  // namespace

std::string DosUpper(std::string_view name) {
  std::string out(name);
  for (char& ch : out) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case 0x84: c = 0x8E; break;  // ä
      case 0x94: c = 0x99; break;  // ö
      case 0x81: c = 0x9A; break;  // ü
      case 0x82: c = 0x90; break;  // é
      case 0x86: c = 0x8F; break;  // å
      case 0x91: c = 0x92; break;  // æ
      case 0x87: c = 0x80; break;  // ç
      case 0xA4: c = 0xA5; break;  // ñ
      default:
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    }
    ch = static_cast<char>(c);
  }
  return out;
}

bool IsDosNameChar(unsigned char c) {
  if (c >= 0x80) return true;
  if (c <= 0x20 || c == 0x7F) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) == std::string_view::npos;
}

std::optional<std::string> CanonicalDosName(std::string_view component, bool wildcards) {
  if (component == "." || component == "..") return std::string(component);
  auto trim_end = [](std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  std::size_t dot = component.find('.');
  std::string_view base = trim_end(component.substr(0, dot));
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : trim_end(component.substr(dot + 1));
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  auto allowed = [wildcards](char c) {
    return IsDosNameChar(static_cast<unsigned char>(c)) || (wildcards && (c == '*' || c == '?'));
  };
  if (!std::all_of(base.begin(), base.end(), allowed) || !std::all_of(ext.begin(), ext.end(), allowed))
    return std::nullopt;
  std::string name(base.substr(0, 8));
  if (!ext.empty()) {
    name += '.';
    name.append(ext.substr(0, 3));
  }
  return DosUpper(name);
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  std::string n = Spread(name), p = Spread(pattern);
  for (std::size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::optional<std::string> HostNameToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = Cp437ByteAt(utf8, i);
    if (b <= 0) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

std::string DosNameToHost(std::string_view cp437_name) { return Utf8FromCp437(cp437_name); }

std::optional<std::string> PlainDosName(std::string_view host_name) {
  auto cp = HostNameToCp437(host_name);
  if (!cp || !Is83(*cp)) return std::nullopt;
  return DosUpper(*cp);
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& host_names, const GivenDosNames& given) {
  std::vector<std::size_t> order(host_names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });

  std::vector<std::string> dos(host_names.size());
  std::vector<std::optional<std::string>> plain(host_names.size());
  for (std::size_t i = 0; i < host_names.size(); ++i) plain[i] = PlainDosName(host_names[i]);
  std::set<std::string> taken;
  // An entry that was given another name before keeps that one even when it
  // stands in upper case: two host names can share one CP437 form ("ß" and
  // "β"), and when the one that had the plain name goes, the other must not
  // take it over and leave its alias meaning nothing.
  auto given_other = [&](std::size_t i) {
    auto before = given.find(host_names[i]);
    return before != given.end() && before->second != *plain[i];
  };
  auto claim_plain = [&](bool exact, bool keep_given) {
    for (std::size_t i : order)
      if (plain[i] && dos[i].empty() && (*plain[i] == *HostNameToCp437(host_names[i])) == exact &&
          !(keep_given && given_other(i)) && taken.insert(*plain[i]).second)
        dos[i] = *plain[i];
  };
  // Names already in upper case claim theirs first; then the names given
  // before are kept; then the other plain names come in byte order.
  claim_plain(true, true);
  for (std::size_t i : order) {
    auto before = given.find(host_names[i]);
    if (dos[i].empty() && before != given.end() && taken.insert(before->second).second) dos[i] = before->second;
  }
  claim_plain(true, false);  // those whose name given before was taken after all
  claim_plain(false, false);
  // Each name takes the lowest number whose alias is still free. The numbers
  // below the one its stem last took are all taken already, so the search for
  // a stem goes on from there: a directory of thousands of names that begin
  // alike is named in one pass instead of trying every number again for each.
  std::map<AliasStem, int> next_number;
  for (std::size_t i : order) {
    if (!dos[i].empty()) continue;
    AliasStem stem = StemOf(host_names[i]);
    int& n = next_number.try_emplace(stem, 1).first->second;
    for (;; ++n) {
      std::string alias = MakeAlias(stem, n);
      if (taken.insert(alias).second) {
        dos[i] = std::move(alias);
        ++n;
        break;
      }
    }
  }
  return dos;
}

}  // namespace brevanto
