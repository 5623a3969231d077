// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/vcard_lines.h"

#include <algorithm>
#include <cctype>

#include "convert/convert_report.h"
#include "convert/text_encoding.h"

namespace brevanto {

namespace {

// Upper case of an ASCII letter; every other byte stays (as std::toupper does in the C locale).
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text in upper case: the text itself where it is so already (as names mostly are), else a
// copy kept by lines.
std::string_view UpperView(std::string_view text, VCardLines& lines) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return text;
  char* upper = lines.MakeRoom(text.size());
  std::transform(text.begin(), text.end(), upper, UpperAscii);
  return {upper, text.size()};
}

// The position of the colon that ends name and parameters (not one inside a
// quoted parameter value), npos when there is none.
std::size_t ValueColon(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (line.substr(0, colon).find('"') == std::string_view::npos) return colon;  // no quotes before it, as mostly
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

// Where the name of a content line ends and its value begins.
struct LineHead {
  std::size_t colon = std::string_view::npos;     // the colon before the value
  std::size_t name_end = std::string_view::npos;  // the semicolon before the parameters, npos without any
  std::size_t dot = std::string_view::npos;       // the last dot of the name, after its group
  bool lower_case = false;                        // a lower-case letter stands in the name or its group
};

// The head of a content line, found in one pass over its name (as ValueColon and the first
// semicolon before it give them).
LineHead HeadOf(std::string_view line) {
  LineHead head;
  std::size_t i = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ':' || c == ';' || c == '"') break;
    if (c == '.') head.dot = i;
    if (c >= 'a' && c <= 'z') head.lower_case = true;
  }
  if (i < line.size() && line[i] == ':') {
    head.colon = i;
    return head;
  }
  // Parameters follow (or a quote stands in the name): the colon is the first outside quotes.
  head.colon = ValueColon(line);
  head.name_end = line.substr(0, head.colon).find(';');
  const std::size_t name_length = std::min(head.name_end, head.colon);
  if (name_length > i) {
    // A quote stood in the name, which goes on after it.
    head.dot = line.substr(0, name_length).rfind('.');
    head.lower_case = true;  // looked at again where it counts
  }
  return head;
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
  if (text.find('"') == std::string_view::npos) {
    // No quotes, as mostly: every semicolon separates.
    for (std::size_t semicolon; (semicolon = text.find(';')) != std::string_view::npos;) {
      take(text.substr(0, semicolon));
      text.remove_prefix(semicolon + 1);
    }
    take(text);
    return;
  }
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
  std::string out;
  for (char c : value)
    if (c != '"') out += c;
  return lines.Keep(out);
}

std::string_view ParamOf(std::span<const VCardParam> params, std::string_view name) {
  for (const VCardParam& param : params)
    if (param.name == name) return param.value;
  return {};
}

bool IsBase64(std::string_view encoding) { return EqualsNoCase(encoding, "B") || EqualsNoCase(encoding, "BASE64"); }

bool HasUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

bool IsFoldedOn(std::string_view next_line) {
  return !next_line.empty() && (next_line[0] == ' ' || next_line[0] == '\t');
}

}  // namespace

bool VCardProperty::HasType(std::string_view type) const {
  bool found = false;
  ForEachType([&](std::string_view listed) { found = found || EqualsNoCase(listed, type); });
  return found;
}

std::string_view VCardProperty::Param(std::string_view name) const { return ParamOf(params, name); }

std::string_view VCardLines::Keep(std::string_view text) {
  char* room = MakeRoom(text.size());
  std::copy(text.begin(), text.end(), room);
  return {room, text.size()};
}

char* VCardLines::MakeRoom(std::size_t size) {
  if (size > kBlockSize) return large_.emplace_back(std::make_unique_for_overwrite<char[]>(size)).get();
  if (blocks_.empty() || used_in_block_ + size > kBlockSize) {
    if (!blocks_.empty()) ++current_block_;
    if (current_block_ == blocks_.size()) blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    used_in_block_ = 0;
  }
  char* room = blocks_[current_block_].get() + used_in_block_;
  used_in_block_ += size;
  return room;
}

std::string& VCardLines::KeepGrowing(std::string text) { return growing_.emplace_back(std::move(text)); }

void VCardLines::AddParam(VCardParam param) {
  if (params_.size() == params_.capacity()) {
    // The parameters move: the properties that view them follow.
    const VCardParam* before = params_.data();
    params_.reserve(std::max<std::size_t>(64, params_.capacity() * 2));
    for (VCardProperty& p : properties)
      if (!p.params.empty()) p.params = {params_.data() + (p.params.data() - before), p.params.size()};
  }
  params_.push_back(param);
}

std::span<const VCardParam> VCardLines::ParamsFrom(std::size_t first) const {
  return {params_.data() + first, params_.size() - first};
}

void VCardLines::Clear() {
  properties.clear();
  params_.clear();
  current_block_ = 0;
  used_in_block_ = 0;
  large_.clear();
  growing_.clear();
}

VCardLineReader::VCardLineReader(std::string_view bytes) {
  if (HasUtf16ByteOrderMark(bytes)) {
    bool guessed = false;
    converted_ = InputTextAsUtf8(bytes, guessed, converter_);
    bytes = converted_;
  }
  text_ = WithoutByteOrderMark(bytes);
  line_ends_ = LineEndFinder(text_);
  input_is_utf8_ = IsValidUtf8(text_);
  LoadLine();
}

void VCardLineReader::LoadLine() {
  // CR CR LF, CR LF, LF and a lone CR each end a line, as the readers of other tools take them.
  end_ = line_ends_.Next(start_);
  if (end_ == std::string_view::npos) end_ = text_.size();
  current_ = text_.substr(start_, end_ - start_);
}

void VCardLineReader::Advance() {
  if (end_ == text_.size()) {
    at_end_ = true;
    return;
  }
  start_ = end_ + LineEndAt(text_, end_);
  if (start_ == text_.size()) {
    at_end_ = true;  // the line end of the last line
    return;
  }
  ++number_;
  LoadLine();
}

// The next content line, blank lines passed over: the physical line itself
// unless folded lines or soft line breaks go on it, then those put together.
bool VCardLineReader::TakeContentLine(ContentLine& line) {
  if (has_pending_) {
    has_pending_ = false;
    line = pending_;
    return true;
  }
  line = {};
  while (!AtEnd() && IsBlank(Current())) {
    line.after_blank = true;
    Advance();
  }
  if (AtEnd()) return false;
  line.number = number_;
  line.text = Current();
  Advance();
  auto soft_break = [&] {
    return !line.text.empty() && line.text.back() == '=' && !AtEnd() && IsQuotedPrintable(line.text);
  };
  if ((!AtEnd() && IsFoldedOn(Current())) || soft_break()) {
    joined_.assign(line.text);
    for (; !AtEnd() && IsFoldedOn(Current()); Advance()) joined_.append(Current().substr(1));
    line.text = joined_;
    while (soft_break()) {
      joined_.pop_back();  // the soft line break
      joined_.append(Current());
      Advance();
      line.text = joined_;
    }
    line.joined = true;
  }
  return true;
}

void VCardLineReader::ReadParams(std::string_view text, VCardLines& lines) {
  ForEachParamPart(text, [&](std::string_view part) {
    part = TrimmedInline(part);
    if (part.empty()) return;
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      lines.AddParam({IsEncodingName(part) ? "ENCODING" : "TYPE", Unquoted(part, lines)});
    } else {
      lines.AddParam(
          {UpperView(TrimmedInline(part.substr(0, equals)), lines), Unquoted(part.substr(equals + 1), lines)});
    }
  });
}

// The value of a property as UTF-8: decoded from quoted-printable, converted from its CHARSET.
std::string_view VCardLineReader::ValueText(std::string_view raw, std::string_view encoding,
                                            std::span<const VCardParam> params, VCardLines& lines) {
  std::string_view value = raw;
  bool maybe_not_utf8 = !input_is_utf8_;
  if (EqualsNoCase(encoding, "QUOTED-PRINTABLE")) {
    value = lines.Keep(QuotedPrintableDecoded(raw));
    maybe_not_utf8 = true;
  }
  const std::string_view charset = ParamOf(params, "CHARSET");
  if (!charset.empty() && !EqualsNoCase(charset, "UTF-8")) {
    charset_.assign(charset);
    if (converter_.Convert(value, charset_, converted_value_)) return lines.Keep(converted_value_);
  }
  if (maybe_not_utf8 && !IsValidUtf8(value)) {
    bool guessed = false;
    guessed_charset_ = true;
    return lines.Keep(InputTextAsUtf8(value, guessed, converter_));
  }
  return value;
}

// Reads one content line into a new property of lines and says whether its
// value is BASE64; false with the error set.
bool VCardLineReader::Parse(const ContentLine& content, VCardLines& lines, VCardSyntaxError& error, bool& base64) {
  // A long joined line is handed over rather than copied.
  constexpr std::size_t kHandedOver = 64 * 1024;
  const std::string_view line = !content.joined                ? content.text
                                : joined_.size() > kHandedOver ? std::string_view(lines.KeepGrowing(std::move(joined_)))
                                                               : lines.Keep(joined_);
  const LineHead head = HeadOf(line);
  std::string_view name = line.substr(0, std::min(head.name_end, head.colon));
  if (head.colon == std::string_view::npos || name.empty()) {
    const int number = content.number;
    error = {number, "Zeile " + std::to_string(number) + ": keine vCard-Zeile: " + QuotedValue(line)};
    return false;
  }
  VCardProperty& property = lines.properties.emplace_back();
  property.line = content.number;
  if (head.dot != std::string_view::npos) {
    property.group = name.substr(0, head.dot);
    name = name.substr(head.dot + 1);
  }
  name = TrimmedInline(name);
  property.name = head.lower_case ? UpperView(name, lines) : name;
  const std::size_t first_param = lines.ParamCount();
  if (head.name_end < head.colon) ReadParams(line.substr(head.name_end + 1, head.colon - head.name_end - 1), lines);
  property.params = lines.ParamsFrom(first_param);
  const std::string_view raw = line.substr(head.colon + 1);
  if (property.params.empty() && input_is_utf8_) {
    base64 = false;
    property.value = raw;  // as it stands: no encoding, no character set, and UTF-8 like all the input
    return true;
  }
  const std::string_view encoding = ParamOf(property.params, "ENCODING");
  base64 = IsBase64(encoding);
  property.value = base64 ? raw : ValueText(raw, encoding, property.params, lines);
  return true;
}

// The lines of a version 2.1 BASE64 value that go on without indent, up to a
// blank line or a line with a colon, onto the newest property.
void VCardLineReader::TakeBase64Lines(VCardLines& lines) {
  std::string* value = nullptr;  // made once a line goes on
  ContentLine next;
  while (TakeContentLine(next)) {
    if (next.after_blank || ValueColon(next.text) != std::string_view::npos) {
      pending_ = next;  // read again as the next property
      has_pending_ = true;
      return;
    }
    VCardProperty& last = lines.properties.back();
    if (value == nullptr) value = &lines.KeepGrowing(std::string(last.value));
    value->append(Trimmed(next.text));
    last.value = *value;
  }
}

bool VCardLineReader::ReadNext(VCardLines& lines, VCardSyntaxError& error) {
  error = {};
  ContentLine line;
  if (!TakeContentLine(line)) return false;
  bool base64 = false;
  if (!Parse(line, lines, error, base64)) return false;
  if (base64) TakeBase64Lines(lines);
  return true;
}

bool ReadVCardLines(std::string_view bytes, VCardLines& lines, VCardSyntaxError& error, bool& guessed_charset) {
  lines.Clear();
  if (HasUtf16ByteOrderMark(bytes)) {
    // Converted here, so that the properties' views into it live as long as lines.
    bool guessed = false;
    Utf8Converter converter;
    bytes = lines.KeepGrowing(InputTextAsUtf8(bytes, guessed, converter));
  }
  VCardLineReader reader(bytes);
  while (reader.ReadNext(lines, error)) {}
  guessed_charset = reader.guessed_charset();
  return error.line == 0;
}

std::string UnescapedText(std::string_view value) {
  std::string out;
  AssignUnescapedText(value, out);
  return out;
}

void AssignUnescapedText(std::string_view value, std::string& out) {
  out.clear();
  // The text between the backslashes goes over as it is, in one piece each.
  for (std::size_t start = 0;;) {
    const std::size_t backslash = value.find('\\', start);
    if (backslash == std::string_view::npos || backslash + 1 == value.size()) {
      out.append(value.substr(start));
      return;
    }
    out.append(value.substr(start, backslash - start));
    const char escaped = value[backslash + 1];
    if (escaped == 'n' || escaped == 'N') {
      out += '\n';
    } else if (escaped == '\\' || escaped == ',' || escaped == ';' || escaped == ':') {
      out += escaped;
    } else {
      out += '\\';  // an unknown escape stays as it is; the character after it is read anew
      start = backslash + 1;
      continue;
    }
    start = backslash + 2;
  }
}

void AppendUnescapedLines(std::string_view value, std::vector<std::string>& lines) {
  std::size_t start = 0;  // of the line being read
  for (std::size_t at = 0;; ++at) {
    at = value.find_first_of("\\\r\n", at);
    if (at == std::string_view::npos) break;
    if (value[at] == '\\') {
      if (at + 1 < value.size() && (value[at + 1] == 'n' || value[at + 1] == 'N')) {
        AssignUnescapedText(value.substr(start, at - start), lines.emplace_back());
        start = at + 2;
      }
      ++at;  // the escaped character is no line end
      continue;
    }
    AssignUnescapedText(value.substr(start, at - start), lines.emplace_back());
    at += LineEndAt(value, at) - 1;
    start = at + 1;
  }
  AssignUnescapedText(value.substr(start), lines.emplace_back());
}

std::vector<std::string_view> SplitValueViews(std::string_view value, char separator) {
  std::vector<std::string_view> parts;
  parts.reserve(static_cast<std::size_t>(std::count(value.begin(), value.end(), separator)) + 1);
  for (std::size_t start = 0;;) {
    const std::size_t at = NextSeparator(value, separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(value.substr(start));
      return parts;
    }
    parts.push_back(value.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string> SplitValue(std::string_view value, char separator, bool unescape) {
  std::vector<std::string> parts;
  const std::vector<std::string_view> views = SplitValueViews(value, separator);
  parts.reserve(views.size());
  for (std::string_view part : views) parts.push_back(unescape ? UnescapedText(part) : std::string(part));
  return parts;
}

}  // namespace brevanto
