// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Addresses and a driver for the export tests: address files written on drive
// C: of a test machine, exported through F7 in the main loop as a user does.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "records/address_record.h"
#include "shell/main_loop.h"
#include "support/address_files.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

namespace export_test {

using address_files::Address;
inline std::string AddressFileBytes(const std::vector<AddressRecord>& records) {
  return address_files::FileBytes(records);
}

// The UTF-8 text in CP437, blank-padded (or cut) to width.
inline std::string Pad(std::string_view utf8, std::size_t width) {
  std::string text = cp437(utf8);
  text.resize(width, ' ');
  return text;
}

inline std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// Three addresses: every field used, with umlauts, texts longer than the
// Textomat places and remarks of 40 characters with a comma and quotes; a blank
// one; one whose fields are all full to their capacity, with a two-digit PLZ.
inline std::vector<AddressRecord> SampleAddresses() {
  return {
      Address({{kTitel, "Dr. med."},
               {kName, "Müller-Lüdenscheidt"},
               {kVorname, "Hans-Joachim Friedrich"},
               {kStrasse, "Königsallee 17, Hinterhaus"},
               {kPlz, "4000"},
               {kOrt, "Düsseldorf-Oberkassel"},
               {kTelPriv, "0211/123456"},
               {kGeboren, "01.02.45"},
               {kFirma, "Schäfer & Söhne GmbH"},
               {kBeruf, "Ingenieur"},
               {kFax, "0211/654321"},
               {kTelBeruf, "0211/999"},
               {kBemerk1, "Kunde seit 1989, \"Express\" bitte!     XY"},
               {kBemerk2, "Zweite Bemerkung mit Überlänge: 38+2 =ZZ"}}),
      MakeBlankRecord(),
      Address({{kTitel, "ABCDEFGHIJKLMNO"},
               {kName, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNß"},
               {kVorname, "VVVVVVVVVVVVVVVVVVVVVVVVVVVVVä"},
               {kStrasse, "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSö"},
               {kPlz, "12"},
               {kOrt, "OOOOOOOOOOOOOOOOOOOOOOOOOOOOOü"},
               {kTelPriv, "TTTTTTTTTTTTTTTTTTTÄ"},
               {kGeboren, "31.12.99"},
               {kFirma, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFÖ"},
               {kBeruf, "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBÜ"},
               {kFax, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX9"},
               {kTelBeruf, "UUUUUUUUUUUUUUUUUUU8"},
               {kBemerk1, "1234567890123456789012345678901234567890"},
               {kBemerk2, "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"}}),
  };
}

// The keys that pick a format in the export-format pick list.
inline std::vector<std::string_view> DbaseKeys() { return {"Return"}; }
inline std::vector<std::string_view> TextomatKeys() { return {"Down", "Return"}; }
inline std::vector<std::string_view> TextMakerKeys() { return {"Down", "Down", "Return"}; }

// Makes file_name in the current directory the open address file, as the open
// command leaves it, presses F7 and the format keys and runs the main loop until
// it waits for a key (back in the menu bar, or in an error report).
inline RunOutcome ExportViaMenu(TestMachine& m, std::string_view file_name, const std::vector<std::string_view>& keys) {
  std::string directory = m.files.CurrentDirectory();
  if (directory.back() != '\\') directory += '\\';
  m.state.file_name = std::string(file_name);
  m.state.full_path = directory + m.state.file_name;
  m.state.address_file.Bind(m.state.full_path);
  m.keys.Press("F7");
  for (auto key : keys) m.keys.Press(key);
  return m.Run([&] {
    for (;;) MainLoopPass(m.platform, m.state);
  });
}

// The whole contents of a file by its DOS path, or "<missing>".
inline std::string ReadDosFile(DosFileSystem& fs, std::string_view path) {
  std::unique_ptr<DosFile> file;
  if (fs.Open(path, OpenMode::kRead, file) != dos::kOk) return "<missing>";
  std::string bytes;
  char buffer[4096];
  std::size_t count = 0;
  while (file->Read(buffer, sizeof buffer, count) == dos::kOk && count > 0) bytes.append(buffer, count);
  (void)file->Close();  // opened for reading only
  return bytes;
}

}  // namespace export_test

}  // namespace brevanto
