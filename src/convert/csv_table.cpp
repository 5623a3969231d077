// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/csv_table.h"

#include <csv.h>

#include <cstring>
#include <string>

#include "convert/text_encoding.h"

namespace brevanto {

namespace {

bool EndsRow(char c) { return c == '\r' || c == '\n'; }

}  // namespace

char GuessCsvSeparator(std::string_view text) {
  std::size_t start = text.find_first_not_of("\r\n");
  if (start == std::string_view::npos) return ',';
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

CsvReader::Step CsvReader::Next(ImportError& error) {
  while (at_ < text_.size() && EndsRow(text_[at_])) ++at_;  // the rest of a CR LF, or empty lines
  if (at_ == text_.size()) return Step::kEnd;
  return ReadRow(error) ? Step::kRow : Step::kMalformed;
}

bool CsvReader::NoMalformedRowLeft(ImportError& error) {
  Step step;
  while ((step = Next(error)) == Step::kRow) {}
  return step == Step::kEnd;
}

bool CsvReader::ReadRow(ImportError& error) {
  fields_.clear();
  undoubled_text_.clear();
  undoubled_.clear();
  const std::size_t row_start = at_;
  const std::size_t size = text_.size();
  while (true) {
    const bool quoted = at_ < size && text_[at_] == '"';
    if (quoted && !ReadQuoted()) {
      // The text ends inside quotes: name the line where the unfinished row begins.
      return Fail(fields_.empty() ? LineAt(row_start) : row_line_, "Anführungszeichen nicht geschlossen", error);
    }
    if (!quoted) ReadPlain();
    // Anything but the separator or the row's end here is a quote out of place.
    if (at_ < size && text_[at_] != separator_ && !EndsRow(text_[at_]))
      return Fail(LineAt(at_), "fehlerhaftes Anführungszeichen", error);
    if (fields_.size() == 1) row_line_ = LineAt(at_);
    if (at_ == size || text_[at_] != separator_) break;
    ++at_;  // a field follows, empty where the row ends here
  }
  // The undoubled texts are all written now: their views stay valid.
  for (const Undoubled& u : undoubled_) fields_[u.field] = std::string_view(undoubled_text_).substr(u.offset, u.size);
  return true;
}

void CsvReader::ReadPlain() {
  const std::size_t start = at_;
  while (at_ < text_.size() && text_[at_] != separator_ && !EndsRow(text_[at_]) && text_[at_] != '"') ++at_;
  fields_.push_back(text_.substr(start, at_ - start));
}

bool CsvReader::ReadQuoted() {
  const char* const text = text_.data();
  const char* const end = text + text_.size();
  const char* const start = text + at_ + 1;
  bool doubled = false;
  const char* quote = start;
  for (const char* from = start;; from = quote + 2) {
    quote = static_cast<const char*>(std::memchr(from, '"', static_cast<std::size_t>(end - from)));
    if (quote == nullptr) return false;
    if (quote + 1 == end || quote[1] != '"') break;  // the closing quote
    doubled = true;
  }
  const std::string_view field(start, static_cast<std::size_t>(quote - start));
  at_ = static_cast<std::size_t>(quote + 1 - text);
  if (!doubled) {
    fields_.push_back(field);
    return true;
  }
  // Each doubled quote made one; the view is set once the row is read.
  const std::size_t offset = undoubled_text_.size();
  std::size_t from = 0;
  for (std::size_t pair; (pair = field.find('"', from)) != std::string_view::npos; from = pair + 2)
    undoubled_text_.append(field.substr(from, pair + 1 - from));  // up to the first quote of the pair
  undoubled_text_.append(field.substr(from));
  undoubled_.push_back({fields_.size(), offset, undoubled_text_.size() - offset});
  fields_.emplace_back();
  return true;
}

int CsvReader::LineAt(std::size_t offset) {
  // CR CR LF, CR LF, LF and a lone CR each end one line.
  for (std::size_t end; (end = line_ends_.Next(line_offset_)) < offset;) {
    line_offset_ = end + LineEndAt(text_, end);
    ++line_;
  }
  return line_;
}

bool CsvReader::Fail(int line, const char* reason, ImportError& error) {
  error = {line, "Zeile " + std::to_string(line) + ": keine gültige CSV-Zeile (" + reason + ")"};
  return false;
}

void AppendCsvLine(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += ',';
    first = false;
    // Room for the quotes around the field and a second quote for each inside it.
    const std::size_t start = out.size();
    out.resize(start + field.size() * 2 + 2);
    out.resize(start + csv_write(out.data() + start, out.size() - start, field.data(), field.size()));
  }
  out += "\r\n";
}

std::string CsvLine(std::initializer_list<std::string_view> fields) {
  std::string out;
  AppendCsvLine(out, fields);
  return out;
}

}  // namespace brevanto
