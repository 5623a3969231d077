#include "export/contacts/csv_table.h"

#include <csv.h>

#include <string>

#include "export/contacts/text_encoding.h"

namespace brevanto {

namespace {

struct ParseState {
  std::vector<CsvRow>* rows;
  CsvRow current;
  int line = 1;
  std::size_t width = 0;  // the number of fields of the last row
};

void OnField(void* data, std::size_t size, void* state_pointer) {
  auto& state = *static_cast<ParseState*>(state_pointer);
  if (state.current.fields.empty()) {
    state.current.line = state.line;
    state.current.fields.reserve(state.width);  // rows are mostly as wide as the one before
  }
  if (data == nullptr) {
    state.current.fields.emplace_back();
  } else {
    state.current.fields.emplace_back(static_cast<const char*>(data), size);
  }
}

void OnRowEnd(int, void* state_pointer) {
  auto& state = *static_cast<ParseState*>(state_pointer);
  state.width = state.current.fields.size();
  state.rows->push_back(std::move(state.current));
  state.current = CsvRow{};
}

int NoSpace(unsigned char) { return 0; }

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

bool ReadCsvRows(std::string_view text, char separator, std::vector<CsvRow>& rows, ImportError& error) {
  rows.clear();
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    error = {0, "Kein Speicher für den CSV-Leser."};
    return false;
  }
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  csv_set_space_func(&parser, NoSpace);
  ParseState state{&rows, {}, 1, 0};
  bool ok = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    if (csv_parse(&parser, line.data(), line.size(), OnField, OnRowEnd, &state) != line.size()) {
      ok = false;
      break;
    }
    start = end;
    if (line.back() == '\n') ++state.line;
  }
  std::string reason;
  if (!ok) {
    reason = csv_error(&parser) == CSV_EPARSE ? "fehlerhaftes Anführungszeichen" : csv_strerror(csv_error(&parser));
  } else if (csv_fini(&parser, OnField, OnRowEnd, &state) != 0) {
    // The text ends inside quotes: name the line where the unfinished row's fields begin.
    ok = false;
    reason = "Anführungszeichen nicht geschlossen";
    if (!state.current.fields.empty()) {
      state.line = state.current.line;
    } else {
      state.line = rows.empty() ? 1 : rows.back().line + 1;
    }
  }
  if (!ok) error = {state.line, "Zeile " + std::to_string(state.line) + ": keine gültige CSV-Zeile (" + reason + ")"};
  csv_free(&parser);
  return ok;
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
