#include "export/contacts/csv_table.h"

#include <csv.h>

#include <string>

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

bool CsvTable::Read(std::string_view text, char separator, ImportError& error) {
  text_ = text;
  separator_ = separator;
  fields_.clear();
  rows_.clear();
  unquoted_.clear();
  line_offset_ = 0;
  line_ = 1;
  for (std::size_t at = 0; at < text.size();) {
    if (EndsRow(text[at])) {  // the rest of a CR LF, or an empty line
      ++at;
      continue;
    }
    if (!ReadRow(at, error)) return false;
  }
  return true;
}

bool CsvTable::ReadRow(std::size_t& at, ImportError& error) {
  RowExtent row{0, fields_.size(), 0};
  const std::size_t row_start = at;
  const std::size_t size = text_.size();
  while (true) {
    std::string_view field;
    const bool quoted = at < size && text_[at] == '"';
    if (quoted && !ReadQuoted(at, field)) {
      // The text ends inside quotes: name the line where the unfinished row begins.
      return Fail(row.count > 0 ? row.line : LineAt(row_start), "Anführungszeichen nicht geschlossen", error);
    }
    if (!quoted) field = ReadPlain(at);
    // Anything but the separator or the row's end here is a quote out of place.
    if (at < size && text_[at] != separator_ && !EndsRow(text_[at]))
      return Fail(LineAt(at), "fehlerhaftes Anführungszeichen", error);
    fields_.push_back(field);
    if (row.count++ == 0) row.line = LineAt(at);
    if (at == size || text_[at] != separator_) break;
    ++at;  // a field follows, empty where the row ends here
  }
  rows_.push_back(row);
  return true;
}

std::string_view CsvTable::ReadPlain(std::size_t& at) {
  const std::size_t start = at;
  while (at < text_.size() && text_[at] != separator_ && !EndsRow(text_[at]) && text_[at] != '"') ++at;
  return text_.substr(start, at - start);
}

bool CsvTable::ReadQuoted(std::size_t& at, std::string_view& field) {
  const std::size_t start = at + 1;
  bool doubled = false;
  for (std::size_t from = start;;) {
    const std::size_t quote = text_.find('"', from);
    if (quote == std::string_view::npos) return false;
    if (quote + 1 < text_.size() && text_[quote + 1] == '"') {
      doubled = true;
      from = quote + 2;
      continue;
    }
    field = text_.substr(start, quote - start);
    if (doubled) field = Undoubled(field);
    at = quote + 1;
    return true;
  }
}

std::string_view CsvTable::Undoubled(std::string_view quoted) {
  // Each such text is shorter than the part of the input it comes from, so room
  // for the whole input is room for all of them.
  if (unquoted_.empty() && unquoted_.capacity() < text_.size()) unquoted_.reserve(text_.size());
  const std::size_t begin = unquoted_.size();
  std::size_t from = 0;
  for (std::size_t quote; (quote = quoted.find('"', from)) != std::string_view::npos; from = quote + 2)
    unquoted_.append(quoted.substr(from, quote + 1 - from));  // the first quote of the pair
  unquoted_.append(quoted.substr(from));
  return std::string_view(unquoted_).substr(begin);
}

int CsvTable::LineAt(std::size_t offset) {
  const std::string_view before = text_.substr(0, offset);
  for (std::size_t feed; (feed = before.find('\n', line_offset_)) != std::string_view::npos; line_offset_ = feed + 1)
    ++line_;
  return line_;
}

bool CsvTable::Fail(int line, const char* reason, ImportError& error) {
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
