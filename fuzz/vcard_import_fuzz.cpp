// SPDX-License-Identifier: GPL-3.0-or-later
// The vCard reader on any bytes: it reads or refuses them with a line, and
// every contact it gives is well-formed UTF-8 text that becomes a record; the
// lines read one at a time are the lines read all at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/field_mapping.h"
#include "convert/text_encoding.h"
#include "convert/vcard_lines.h"
#include "convert/vcard_reader.h"
#include "fuzz_check.h"

namespace brevanto {

namespace {

void CheckText(std::string_view text, const char* what) {
  FUZZ_CHECK(IsValidUtf8(text), std::string(what) + " is no UTF-8: " + Visible(std::string(text)));
}

void CheckTexts(const Contact& c) {
  for (const std::string* text :
       {&c.prefix, &c.family, &c.given, &c.additional, &c.suffix, &c.formatted_name, &c.street, &c.postcode, &c.city,
        &c.home_phone, &c.work_phone, &c.fax, &c.birthday, &c.birthday_text, &c.organisation, &c.job_title})
    CheckText(*text, "a field");
  for (const std::string& line : c.note_lines) CheckText(line, "a note line");
  for (const ContactExtra& extra : c.extras) CheckText(extra.value, "an extra");
}

bool IsBase64Value(const VCardProperty& p) {
  const std::string_view encoding = p.Param("ENCODING");
  return EqualsNoCase(encoding, "B") || EqualsNoCase(encoding, "BASE64");
}

// The lines of the file read all at once, and one at a time into a list cleared
// after most properties: the same properties, and the same refusal. Every value
// is UTF-8 but a BASE64 one, which stays as written; says whether there is one.
bool CheckLines(const std::string& bytes) {
  VCardLines all;
  VCardSyntaxError all_error;
  bool all_guessed = false;
  const bool all_read = ReadVCardLines(bytes, all, all_error, all_guessed);
  VCardLineReader reader(bytes);
  VCardLines one;
  VCardSyntaxError one_error;
  std::size_t k = 0;
  bool base64 = false;
  while (reader.ReadNext(one, one_error)) {
    FUZZ_CHECK(k < all.properties.size(), "one at a time gives no more properties");
    const VCardProperty& a = all.properties[k++];
    const VCardProperty& b = one.properties.back();
    FUZZ_CHECK(a.line == b.line && a.name == b.name && a.group == b.group && a.value == b.value &&
                   a.params.size() == b.params.size(),
               "property " + std::to_string(k) + " differs: " + Visible(std::string(a.value)) + " / " +
                   Visible(std::string(b.value)));
    for (std::size_t i = 0; i < a.params.size(); ++i)
      FUZZ_CHECK(a.params[i].name == b.params[i].name && a.params[i].value == b.params[i].value,
                 "parameter " + std::to_string(i) + " of property " + std::to_string(k) + " differs");
    if (IsBase64Value(b)) {
      base64 = true;
    } else {
      CheckText(b.value, "a value");
    }
    if (b.params.empty()) one.Clear();  // the others stay, so that the list grows and moves
  }
  FUZZ_CHECK(k == all.properties.size(), "one at a time gives every property");
  FUZZ_CHECK(all_read == (one_error.line == 0) && all_error.line == one_error.line, "the same refusal");
  return base64;
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool base64 = CheckLines(bytes);
  // Lines end at CR CR LF, CR LF, LF and a lone CR alike.
  std::size_t line_count = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = LineEndAt(bytes, at);
    line_count += end > 0 ? 1 : 0;
    at += end > 0 ? end : 1;
  }
  int previous_line = 0;
  std::size_t given = 0;
  const ContactSink check = [&](const Contact& c) {
    // A BASE64 value taken as text stays as written, UTF-8 or not.
    if (!base64) CheckTexts(c);
    FUZZ_CHECK(c.line > previous_line && static_cast<std::size_t>(c.line) <= line_count,
               "the card begins at line " + std::to_string(c.line) + " after " + std::to_string(previous_line));
    previous_line = c.line;
    ConvertReport report;
    const AddressRecord record = RecordFromContact(c, 1, CalendarDate{2026, 12, 25, 5}, report);
    for (int n = 1; n <= kFieldCount; ++n)
      FUZZ_CHECK(record.bytes[FieldInfo(n).offset] == FieldInfo(n).capacity, "every field full to its capacity");
    // Whatever the input, a line of the report stays short: long values and names are cut.
    const std::string lines = report.Lines();
    for (std::size_t start = 0, end; start < lines.size(); start = end + 1) {
      end = lines.find('\n', start);
      FUZZ_CHECK(end - start < 1024, "a report line of " + std::to_string(end - start) + " bytes");
    }
    ++given;
  };
  ImportError error;
  bool guessed = false;
  if (ReadVCards(bytes, check, error, guessed)) {
    FUZZ_CHECK(given > 0, "a file read has a card");
  } else {
    FUZZ_CHECK(!error.message.empty(), "a refusal says why");
  }
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
