// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/archive_names.h"

#include <cctype>

#include "platform/dos_names.h"
#include "text/utf8.h"

namespace brevanto {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::optional<std::vector<std::string>> EntryComponents(std::string_view name) {
  if (name.empty() || IsSeparator(name[0])) return std::nullopt;
  std::vector<std::string> components;
  std::size_t i = 0;
  while (i <= name.size()) {
    std::size_t end = i;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view part = name.substr(i, end - i);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") components.emplace_back(part);
    i = end + 1;
  }
  if (components.empty()) return std::nullopt;
  // A drive in front ("C:x"), also behind "." components that are dropped ("./C:x").
  const std::string& first = components.front();
  if (first.size() >= 2 && first[1] == ':' && std::isalpha(static_cast<unsigned char>(first[0]))) return std::nullopt;
  return components;
}

bool HasControlCharacter(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    char32_t c = 0;
    std::size_t length = DecodeUtf8(name, i, c);
    if (length == 0) {
      // A byte of no UTF-8 sequence stands for itself: 0x80 to 0x9F is C1 too.
      c = static_cast<unsigned char>(name[i]);
      length = 1;
    }
    if (IsControlCodePoint(c)) return true;
    i += length;
  }
  return false;
}

bool FitsDosPathLength(const std::vector<std::string>& components) {
  std::size_t length = 0;
  for (std::size_t k = 0; k + 1 < components.size() && length <= kLongestDosDirectoryPath; ++k)
    length += 1 + DosNameOf(components[k]).size();
  return length <= kLongestDosDirectoryPath;
}

std::string EntryName(const std::vector<std::string>& components) {
  std::string name;
  for (const std::string& c : components) name += (name.empty() ? "" : "/") + c;
  return name;
}

std::string DosNameOf(const std::string& host_name) { return AssignDosNames({host_name}).front(); }

bool NamesAddressFile(const std::string& host_name) { return MatchesDosPattern(DosNameOf(host_name), "*.QMD"); }

std::string DosPathOf(const std::vector<std::string>& host_components) {
  std::string path;
  for (const std::string& c : host_components) {
    path += '\\';
    path += DosNameOf(c);
  }
  return path.empty() ? "\\" : path;
}

std::string NameKey(std::string_view host_name) {
  if (auto cp437 = HostNameToCp437(host_name)) return DosUpper(*cp437);
  // A name without a CP437 form keeps its bytes; the leading NUL, which no
  // CP437 form holds, keeps the two kinds of key apart.
  std::string key(1, '\0');
  key += host_name;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace brevanto
