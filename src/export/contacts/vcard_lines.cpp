#include "export/contacts/vcard_lines.h"

#include <algorithm>
#include <cctype>

#include "export/contacts/text_encoding.h"

namespace brevanto {

namespace {

// Upper case of an ASCII letter; every other byte stays (as std::toupper does in the C locale).
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// Whether text holds part, without regard to case; part is upper case.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (UpperAscii(text[i]) == part[0] && EqualsNoCase(text.substr(i, part.size()), part)) return true;
  return false;
}

std::vector<std::string_view> PhysicalLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// The position of the colon that ends name and parameters (not one inside a
// quoted parameter value), npos when there is none.
std::size_t ValueColon(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

bool IsQuotedPrintable(std::string_view line) {
  std::size_t colon = ValueColon(line);
  if (colon == std::string_view::npos) return false;
  return ContainsNoCase(line.substr(0, colon), "QUOTED-PRINTABLE");
}

bool IsEncodingName(const std::string& upper) {
  return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "B" || upper == "8BIT" || upper == "7BIT";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string QuotedPrintableDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
      if (i + 1 == text.size()) break;  // a soft line break at the very end
    }
    out += text[i];
  }
  return out;
}

// Calls take with each part of the parameter text, split at the semicolons outside quotes.
template <typename Take>
void ForEachParamPart(std::string_view text, Take take) {
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == ';' && !quoted)) {
      take(text.substr(start, i - start));
      start = i + 1;
    }
  }
}

std::string Unquoted(std::string_view value) {
  if (value.find('"') == std::string_view::npos) return std::string(value);
  std::string out;
  for (char c : value)
    if (c != '"') out += c;
  return out;
}

// Reads one content line into property, which must be freshly made; false with the error set.
bool ParseLine(std::string_view line, int number, VCardProperty& property, VCardSyntaxError& error,
               bool& guessed_charset, Utf8Converter& converter) {
  const std::size_t colon = ValueColon(line);
  std::string_view head = colon == std::string_view::npos ? line : line.substr(0, colon);
  const std::size_t name_end = head.find(';');
  std::string_view name = head.substr(0, name_end);
  if (colon == std::string_view::npos || name.empty()) {
    error = {number, "Zeile " + std::to_string(number) + ": keine vCard-Zeile: \"" + VisibleText(line) + "\""};
    return false;
  }
  property.line = number;  // the property is a fresh one: everything else is still empty
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    property.group = std::string(name.substr(0, dot));
    name = name.substr(dot + 1);
  }
  property.name = Upper(Trimmed(name));
  if (name_end != std::string_view::npos) {
    ForEachParamPart(head.substr(name_end + 1), [&](std::string_view part) {
      part = Trimmed(part);
      if (part.empty()) return;
      std::size_t equals = part.find('=');
      if (equals == std::string_view::npos) {
        std::string bare = Upper(part);
        property.params.emplace_back(IsEncodingName(bare) ? "ENCODING" : "TYPE", Unquoted(part));
      } else {
        property.params.emplace_back(Upper(Trimmed(part.substr(0, equals))), Unquoted(part.substr(equals + 1)));
      }
    });
  }
  const std::string_view raw = line.substr(colon + 1);
  const std::string_view encoding = property.Param("ENCODING");
  if (EqualsNoCase(encoding, "B") || EqualsNoCase(encoding, "BASE64")) {
    property.value = raw;
    return true;
  }
  property.value = EqualsNoCase(encoding, "QUOTED-PRINTABLE") ? QuotedPrintableDecoded(raw) : std::string(raw);
  const std::string charset(property.Param("CHARSET"));
  std::string utf8;
  if (!charset.empty() && !EqualsNoCase(charset, "UTF-8") && converter.Convert(property.value, charset, utf8)) {
    property.value = std::move(utf8);
  } else if (!IsValidUtf8(property.value)) {
    bool guessed = false;
    property.value = InputTextAsUtf8(property.value, guessed, converter);
    guessed_charset = true;
  }
  return true;
}

}  // namespace

void VCardProperty::ForEachType(const std::function<void(std::string_view)>& visit) const {
  for (const auto& [param, value] : params) {
    if (param != "TYPE") continue;
    std::string_view rest = value;
    while (true) {
      const std::size_t comma = rest.find(',');
      visit(Trimmed(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
}

bool VCardProperty::HasType(std::string_view type) const {
  bool found = false;
  ForEachType([&](std::string_view listed) { found = found || EqualsNoCase(listed, type); });
  return found;
}

std::string_view VCardProperty::Param(std::string_view name) const {
  for (const auto& [param, value] : params)
    if (param == name) return value;
  return {};
}

bool ReadVCardLines(std::string_view bytes, std::vector<VCardProperty>& properties, VCardSyntaxError& error,
                    bool& guessed_charset) {
  guessed_charset = false;
  Utf8Converter converter;  // the character sets of the values, each opened once
  std::string converted;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    bool guessed = false;
    converted = InputTextAsUtf8(bytes, guessed, converter);
    bytes = converted;
  }
  bytes = WithoutByteOrderMark(bytes);
  const std::vector<std::string_view> lines = PhysicalLines(bytes);
  properties.clear();
  properties.reserve(lines.size());
  std::string joined;
  bool in_base64 = false;
  for (std::size_t i = 0; i < lines.size();) {
    const int number = static_cast<int>(i) + 1;
    if (Trimmed(lines[i]).empty()) {
      in_base64 = false;  // a blank line ends a version 2.1 BASE64 value
      ++i;
      continue;
    }
    // The content line: the physical line itself unless folded lines or soft
    // line breaks go on it, then those put together in `joined`.
    std::string_view line = lines[i++];
    auto goes_on = [&] { return i < lines.size() && !lines[i].empty() && (lines[i][0] == ' ' || lines[i][0] == '\t'); };
    auto soft_break = [&] {
      return !line.empty() && line.back() == '=' && i < lines.size() && IsQuotedPrintable(line);
    };
    if (goes_on() || soft_break()) {
      joined.assign(line);
      while (goes_on()) joined.append(lines[i++].substr(1));
      line = joined;
      while (soft_break()) {
        joined.pop_back();  // the soft line break
        joined.append(lines[i++]);
        line = joined;
      }
    }
    if (in_base64 && ValueColon(line) == std::string::npos) {
      properties.back().value += std::string(Trimmed(line));  // a version 2.1 BASE64 line without indent
      continue;
    }
    VCardProperty& property = properties.emplace_back();
    if (!ParseLine(line, number, property, error, guessed_charset, converter)) {
      properties.pop_back();
      return false;
    }
    const std::string_view encoding = property.Param("ENCODING");
    in_base64 = EqualsNoCase(encoding, "B") || EqualsNoCase(encoding, "BASE64");
  }
  return true;
}

std::string UnescapedText(std::string_view value) {
  if (value.find('\\') == std::string_view::npos) return std::string(value);
  // The text never grows: room for all of it, given back at the end.
  std::string out(value.size(), '\0');
  char* next = out.data();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char escaped = value[i + 1];
      if (escaped == 'n' || escaped == 'N') {
        *next++ = '\n';
        ++i;
        continue;
      }
      if (escaped == '\\' || escaped == ',' || escaped == ';' || escaped == ':') {
        *next++ = escaped;
        ++i;
        continue;
      }
    }
    *next++ = value[i];
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
  return out;
}

std::vector<std::string_view> SplitValueViews(std::string_view value, char separator) {
  std::vector<std::string_view> parts;
  parts.reserve(static_cast<std::size_t>(std::count(value.begin(), value.end(), separator)) + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      parts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::vector<std::string> SplitValue(std::string_view value, char separator, bool unescape) {
  std::vector<std::string> parts;
  const std::vector<std::string_view> views = SplitValueViews(value, separator);
  parts.reserve(views.size());
  for (std::string_view part : views) parts.push_back(unescape ? UnescapedText(part) : std::string(part));
  return parts;
}

}  // namespace brevanto
