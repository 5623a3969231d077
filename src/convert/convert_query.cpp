// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-convert query: the addresses with an e-mail address, for a mail
// program's address query (mutt's and neomutt's query_command).
#include "convert/convert_query.h"

#include <optional>
#include <vector>

#include "convert/contact_files.h"
#include "convert/convert_command.h"
#include "convert/field_mapping.h"
#include "convert/text_encoding.h"
#include "records/address_file.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The folded form of a Latin letter of U+00C0..U+00FF (its second UTF-8 octet after 0xC3), "" where it has none.
std::string_view FoldedLatinLetter(unsigned char second, bool umlauts_as_e) {
  switch (second) {
    case 0x84:
    case 0xA4: return umlauts_as_e ? "ae" : "a";  // Ä ä
    case 0x96:
    case 0xB6: return umlauts_as_e ? "oe" : "o";  // Ö ö
    case 0x9C:
    case 0xBC: return umlauts_as_e ? "ue" : "u";  // Ü ü
    case 0x9F: return "ss";                       // ß
    case 0x80:
    case 0x81:
    case 0x82:
    case 0x83:
    case 0x85:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA5: return "a";
    case 0x87:
    case 0xA7: return "c";
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8B:
    case 0xA8:
    case 0xA9:
    case 0xAA:
    case 0xAB: return "e";
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0xAC:
    case 0xAD:
    case 0xAE:
    case 0xAF: return "i";
    case 0x91:
    case 0xB1: return "n";
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x95:
    case 0xB2:
    case 0xB3:
    case 0xB4:
    case 0xB5: return "o";
    case 0x99:
    case 0x9A:
    case 0x9B:
    case 0xB9:
    case 0xBA:
    case 0xBB: return "u";
    case 0x9D:
    case 0xBD:
    case 0xBF: return "y";
    default: return {};
  }
}

// One line of the answer for each e-mail address of a remark line.
struct QueryLine {
  std::string email, name, other;
};

std::string FieldText(const AddressRecord& record, int number) {
  return Utf8FromCp437(WithoutTrailingBlanks(StoredFieldView(record, number)));
}

// A query folded both ways once, to be looked for in the texts of every address.
struct FoldedQuery {
  explicit FoldedQuery(std::string_view query)
      : plain(SearchFolded(query, false)), umlauts_as_e(SearchFolded(query, true)) {}
  // Whether the text holds the query, as MatchesSearch.
  bool FoundIn(std::string_view text) const {
    return SearchFolded(text, false).find(plain) != std::string::npos ||
           SearchFolded(text, true).find(umlauts_as_e) != std::string::npos;
  }
  std::string plain, umlauts_as_e;
};

// The answer's lines for an address that the query finds.
void AddMatches(const AddressRecord& record, const FoldedQuery& query, std::vector<QueryLine>& lines) {
  const std::string name = FieldText(record, kName), given = FieldText(record, kVorname);
  const std::string firm = FieldText(record, kFirma);
  const std::string full = given.empty() ? name : name.empty() ? given : given + " " + name;
  // The full name holds the name and the first name, each folded as it is on its own.
  const bool named = query.FoundIn(full) || query.FoundIn(firm);
  for (int remark : {kBemerk1, kBemerk2}) {
    const std::string line = FieldText(record, remark);
    const std::optional<RemarkContact> found = RemarkContactOf(line);
    if (!found || !found->email || !(named || query.FoundIn(found->value))) continue;
    std::string other = firm;
    if (!found->label.empty()) other += (other.empty() ? "" : ", ") + std::string(found->label);
    lines.push_back({std::string(found->value), full.empty() ? firm : full, other});
  }
}

// A field as a column of the answer: its tabs and line ends (which CP437 text cannot hold,
// but a label might) as blanks.
std::string Column(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

std::string SearchFolded(std::string_view utf8, bool umlauts_as_e) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == '\xC3' && i + 1 < utf8.size()) {
      const std::string_view letter = FoldedLatinLetter(static_cast<unsigned char>(utf8[i + 1]), umlauts_as_e);
      if (letter.empty()) {
        out.append(utf8.substr(i, 2));
      } else {
        out += letter;
      }
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

bool MatchesSearch(std::string_view text, std::string_view query) { return FoldedQuery(query).FoundIn(text); }

int RunQuery(const QueryRequest& request, ConvertIo& io) {
  AddressFileLocation location;
  if (!LocateAddressFile(request.address_file, location, io.errors)) return kConvertBadInput;
  AddressFile addresses(*location.fs);
  addresses.Bind(location.dos_path);
  std::vector<QueryLine> lines;
  int code = addresses.Open(OpenMode::kRead);
  if (code == 0) {
    addresses.SetBuffered();
    const FoldedQuery query(request.text);
    AddressRecord record;
    const std::int64_t count = addresses.RecordCount();
    for (std::int64_t k = 0; k < count && code == 0; ++k) {
      code = addresses.Read(record.bytes.data());
      if (code == 0) AddMatches(record, query, lines);
    }
  }
  addresses.Close();
  if (code != 0) {
    io.errors += "brevanto-convert: " + VisibleText(request.address_file) +
                 " kann nicht gelesen werden: " + DosReason(code) + "\n";
    return kConvertBadInput;
  }
  // The first line is for the user to read; every further one is an address.
  const std::string shown = VisibleText(HostNameAsWritten(request.address_file, location));
  std::string answer = "BREVANTO: " + std::to_string(lines.size()) + (lines.size() == 1 ? " Adresse" : " Adressen") +
                       " in " + shown + "\n";
  for (const QueryLine& line : lines)
    answer += Column(line.email) + "\t" + Column(line.name) + "\t" + Column(line.other) + "\n";
  if (!io.write_out(answer)) {
    io.errors += "brevanto-convert: die Standardausgabe kann nicht geschrieben werden\n";
    return kConvertNotWritten;
  }
  return lines.empty() ? kConvertDoneWithLosses : kConvertDone;
}

}  // namespace brevanto
