#include "export/contacts/vcard_lines.h"

#include <algorithm>
#include <cctype>

#include "export/contacts/text_encoding.h"

namespace brevanto {

namespace {

// Upper case of an ASCII letter; every other byte stays (as std::toupper does in the C locale).
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text in upper case: the text itself where it is so already (as names mostly are), else a
// copy kept by lines.
std::string_view UpperView(std::string_view text, VCardLines& lines) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return text;
  std::string& upper = lines.Keep(std::string(text));
  for (char& c : upper) c = UpperAscii(c);
  return upper;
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

bool IsEncodingName(std::string_view bare) {
  return EqualsNoCase(bare, "QUOTED-PRINTABLE") || EqualsNoCase(bare, "BASE64") || EqualsNoCase(bare, "B") ||
         EqualsNoCase(bare, "8BIT") || EqualsNoCase(bare, "7BIT");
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

// A parameter value without its quotes: a view of it where they only enclose it, else a copy
// kept by lines.
std::string_view Unquoted(std::string_view value, VCardLines& lines) {
  const std::size_t quote = value.find('"');
  if (quote == std::string_view::npos) return value;
  if (quote == 0 && value.size() >= 2 && value.find('"', 1) == value.size() - 1)
    return value.substr(1, value.size() - 2);
  std::string& out = lines.Keep({});
  for (char c : value)
    if (c != '"') out += c;
  return out;
}

std::string_view ParamOf(std::span<const VCardParam> params, std::string_view name) {
  for (const VCardParam& param : params)
    if (param.name == name) return param.value;
  return {};
}

bool IsBase64(std::string_view encoding) { return EqualsNoCase(encoding, "B") || EqualsNoCase(encoding, "BASE64"); }

// What the reader keeps while it reads the lines of one file.
struct LineReading {
  LineReading(VCardLines& kept_by, std::vector<VCardParam>& all_params) : lines(kept_by), params(all_params) {}

  VCardLines& lines;
  std::vector<VCardParam>& params;  // of all properties so far
  Utf8Converter converter;          // the character sets of the values, each opened once
  bool input_is_utf8 = false;       // the whole input is well-formed UTF-8, and so every value cut from it
  bool guessed_charset = false;
};

// The parameters of the head after the name, appended to the reading's list.
void ReadParams(std::string_view text, LineReading& reading) {
  ForEachParamPart(text, [&](std::string_view part) {
    part = Trimmed(part);
    if (part.empty()) return;
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      reading.params.push_back({IsEncodingName(part) ? "ENCODING" : "TYPE", Unquoted(part, reading.lines)});
    } else {
      reading.params.push_back({UpperView(Trimmed(part.substr(0, equals)), reading.lines),
                                Unquoted(part.substr(equals + 1), reading.lines)});
    }
  });
}

// The value of a property as UTF-8: decoded from quoted-printable, converted from its CHARSET.
std::string_view ValueText(std::string_view raw, std::span<const VCardParam> params, LineReading& reading) {
  std::string_view value = raw;
  bool maybe_not_utf8 = !reading.input_is_utf8;
  if (EqualsNoCase(ParamOf(params, "ENCODING"), "QUOTED-PRINTABLE")) {
    value = reading.lines.Keep(QuotedPrintableDecoded(raw));
    maybe_not_utf8 = true;
  }
  const std::string_view charset = ParamOf(params, "CHARSET");
  std::string utf8;
  if (!charset.empty() && !EqualsNoCase(charset, "UTF-8") &&
      reading.converter.Convert(value, std::string(charset), utf8))
    return reading.lines.Keep(std::move(utf8));
  if (maybe_not_utf8 && !IsValidUtf8(value)) {
    bool guessed = false;
    reading.guessed_charset = true;
    return reading.lines.Keep(InputTextAsUtf8(value, guessed, reading.converter));
  }
  return value;
}

// Reads one content line, which stays where it is while the properties live, into property,
// which must be freshly made, and says whether its value is BASE64; false with the error set.
bool ParseLine(std::string_view line, int number, VCardProperty& property, bool& base64, VCardSyntaxError& error,
               LineReading& reading) {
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
    property.group = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  property.name = UpperView(Trimmed(name), reading.lines);
  const std::size_t first_param = reading.params.size();
  if (name_end != std::string_view::npos) ReadParams(head.substr(name_end + 1), reading);
  const std::span<const VCardParam> params(reading.params.data() + first_param, reading.params.size() - first_param);
  const std::string_view raw = line.substr(colon + 1);
  base64 = IsBase64(ParamOf(params, "ENCODING"));
  property.value = base64 ? raw : ValueText(raw, params, reading);
  return true;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

bool VCardProperty::HasType(std::string_view type) const {
  bool found = false;
  ForEachType([&](std::string_view listed) { found = found || EqualsNoCase(listed, type); });
  return found;
}

std::string_view VCardProperty::Param(std::string_view name) const { return ParamOf(params, name); }

std::string& VCardLines::Keep(std::string text) { return kept_.emplace_back(std::move(text)); }

void VCardLines::SetParams(std::vector<VCardParam> params, const std::vector<std::size_t>& first) {
  params_ = std::move(params);
  for (std::size_t k = 0; k < properties.size(); ++k) {
    const std::size_t end = k + 1 < properties.size() ? first[k + 1] : params_.size();
    properties[k].params = std::span<const VCardParam>(params_.data() + first[k], end - first[k]);
  }
}

void VCardLines::Clear() {
  properties.clear();
  params_.clear();
  kept_.clear();
}

bool ReadVCardLines(std::string_view bytes, VCardLines& lines, VCardSyntaxError& error, bool& guessed_charset) {
  lines.Clear();
  std::vector<VCardParam> params;
  LineReading reading(lines, params);
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    bool guessed = false;
    bytes = lines.Keep(InputTextAsUtf8(bytes, guessed, reading.converter));
  }
  bytes = WithoutByteOrderMark(bytes);
  reading.input_is_utf8 = IsValidUtf8(bytes);
  const std::vector<std::string_view> physical = PhysicalLines(bytes);
  std::vector<VCardProperty>& properties = lines.properties;
  properties.reserve(physical.size());
  params.reserve(physical.size());
  std::vector<std::size_t> first_params;  // the index of each property's first parameter
  first_params.reserve(physical.size());
  std::string joined;
  std::string* base64_value = nullptr;  // the value of a version 2.1 BASE64 property that goes on, once it does
  bool in_base64 = false;
  bool ok = true;
  for (std::size_t i = 0; i < physical.size() && ok;) {
    const int number = static_cast<int>(i) + 1;
    if (Trimmed(physical[i]).empty()) {
      in_base64 = false;  // a blank line ends a version 2.1 BASE64 value
      ++i;
      continue;
    }
    // The content line: the physical line itself unless folded lines or soft
    // line breaks go on it, then those put together and kept.
    std::string_view line = physical[i++];
    auto goes_on = [&] {
      return i < physical.size() && !physical[i].empty() && (physical[i][0] == ' ' || physical[i][0] == '\t');
    };
    auto soft_break = [&] {
      return !line.empty() && line.back() == '=' && i < physical.size() && IsQuotedPrintable(line);
    };
    if (goes_on() || soft_break()) {
      joined.assign(line);
      while (goes_on()) joined.append(physical[i++].substr(1));
      line = joined;
      while (soft_break()) {
        joined.pop_back();  // the soft line break
        joined.append(physical[i++]);
        line = joined;
      }
      line = lines.Keep(joined);
    }
    if (in_base64 && ValueColon(line) == std::string::npos) {
      VCardProperty& last = properties.back();  // a version 2.1 BASE64 line without indent
      if (base64_value == nullptr) base64_value = &lines.Keep(std::string(last.value));
      base64_value->append(Trimmed(line));
      last.value = *base64_value;
      continue;
    }
    base64_value = nullptr;
    first_params.push_back(params.size());
    VCardProperty& property = properties.emplace_back();
    ok = ParseLine(line, number, property, in_base64, error, reading);
  }
  if (!ok) {
    properties.pop_back();
    first_params.pop_back();
  }
  lines.SetParams(std::move(params), first_params);
  guessed_charset = reading.guessed_charset;
  return ok;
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
    if (i + 1 < value.size() && value[i] == '\\') {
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
