// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-convert export: an address file in one of the contact formats or in
// one of the formats of the program's own export menu.
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include "convert/address_uid.h"
#include "convert/contact_files.h"
#include "convert/convert_command.h"
#include "convert/convert_vdir.h"
#include "convert/csv_contacts.h"
#include "convert/field_mapping.h"
#include "convert/text_encoding.h"
#include "convert/vcard_writer.h"
#include "export/dbase_export.h"
#include "export/export_writer.h"
#include "export/textmaker_export.h"
#include "export/textomat_export.h"
#include "records/address_file.h"

namespace brevanto {

namespace {

// Turns the records of an address file into one export, held whole in memory until the address
// file is closed. RunExport first refuses unsuitable targets, then reads the addresses either into
// vdir cards or, through the callbacks FormatNamed supplies, into one byte string, and writes the
// result last. A read error therefore ends the run before any output is touched. The contact
// callbacks share one scratch contact, so each must be done with a record before the next is
// filled.
ExportFormat FormatNamed(const std::string& name, const CalendarDate& today, std::string_view file_name) {
  // One contact, filled anew for each address, so that its strings keep their storage.
  auto scratch = std::make_shared<Contact>();
  // The captures are by value because the callbacks are called after this function has returned.
  // The reference given back points into the scratch contact and shows the next address as soon as
  // that is filled.
  auto contact = [today, scratch](const AddressRecord& record) -> const Contact& {
    FillContactFromRecord(record, today, *scratch);
    return *scratch;
  };
  auto uids = std::make_shared<AddressUids>(file_name);
  // Fills the contact for its effect on scratch, then adds the uid, which only the vCard formats
  // set here. Copies of the callback share one AddressUids through the pointer, so its state runs
  // on from card to card.
  auto card = [contact, uids, scratch](const AddressRecord& record, VCardVersion version) {
    contact(record);
    scratch->uid = uids->Next(record);
    return VCardOf(*scratch, version);
  };
  if (name == "vcard3") return {".vcf", nullptr, [card](const AddressRecord& r) { return card(r, VCardVersion::k30); }};
  if (name == "vcard4") return {".vcf", nullptr, [card](const AddressRecord& r) { return card(r, VCardVersion::k40); }};
  if (name == "google")
    return {".csv", [](std::int64_t) { return GoogleCsvHeader(); },
            [contact](const AddressRecord& r) { return GoogleCsvRow(contact(r)); }};
  if (name == "outlook")
    // A byte-order mark, so that Outlook and spreadsheets take the file for UTF-8.
    return {".csv", [](std::int64_t) { return "\xEF\xBB\xBF" + OutlookCsvHeader(); },
            [contact](const AddressRecord& r) { return OutlookCsvRow(contact(r)); }};
  if (name == "dbase") return DbaseFormat(today);
  if (name == "textomat") return TextomatFormat();
  // "textmaker" has no test of its own: every name not matched above ends here. "vdir" must be
  // handled before the call, as RunExport does.
  return TextMakerFormat();
}

// Whether two host paths name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  // Device and inode are compared rather than the paths, so a link or another spelling of the path
  // is recognised too. An output that does not exist yet makes stat fail and counts as a different
  // file.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsRawFormat(const std::string& name) { return name == "dbase" || name == "textomat" || name == "textmaker"; }

// The DOS name of the address file without its drive ("PRIVAT.QMD").
std::string_view DosFileName(const AddressFileLocation& location) {
  std::string_view path = location.dos_path;
  // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept. The
  // view points into the location's path and must not outlive it.
  return path.substr(path.rfind('\\') + 1);
}

int WriteExport(const ExportRequest& request, const std::string& bytes, ConvertIo& io) {
  if (request.output.empty()) {
    if (!io.write_out(bytes)) {
      io.errors += "brevanto-convert: die Standardausgabe kann nicht geschrieben werden\n";
      return kConvertNotWritten;
    }
    return kConvertDone;
  }
  if (int error = WriteHostFileSafely(request.output, bytes)) {
    io.errors += "brevanto-convert: " + VisibleText(request.output) +
                 " kann nicht geschrieben werden: " + HostReason(error) + "\n";
    return kConvertNotWritten;
  }
  return kConvertDone;
}

}  // namespace

int RunExport(const ExportRequest& request, ConvertIo& io) {
  const std::string shown = VisibleText(request.address_file);
  if (request.output.empty() && io.out_is_terminal && IsRawFormat(request.format)) {
    io.errors += "brevanto-convert: das Format " + request.format +
                 " gehört nicht auf ein Terminal; bitte mit -o in eine Datei schreiben\n";
    return kConvertBadInput;
  }
  // Tested before the address file is opened, since writing the export there would replace the
  // addresses it was made from.
  if (!request.output.empty() && SameFile(request.address_file, request.output)) {
    io.errors +=
        "brevanto-convert: " + VisibleText(request.output) + " ist die Adressdatei selbst; sie bleibt, wie sie war\n";
    return kConvertBadInput;
  }
  AddressFileLocation location;
  if (!LocateAddressFile(request.address_file, location, io.errors)) return kConvertBadInput;
  AddressFile addresses(*location.fs);
  addresses.Bind(location.dos_path);
  std::string bytes;
  std::vector<VdirCard> cards;
  int code = addresses.Open(OpenMode::kRead);
  std::int64_t tail = 0;  // the bytes of an incomplete last record
  if (code == 0) {
    addresses.SetBuffered();  // one pass from the first address to the last, in blocks, not a read per address
    tail = addresses.PartialRecordSize();
    if (request.format == "vdir") {
      code = VdirCardsOf(addresses, DosFileName(location), io.today, cards);
    } else {
      code = ExportBytes(addresses, FormatNamed(request.format, io.today, DosFileName(location)), bytes);
    }
  }
  // The count is taken while the file is still open, for the report on an incomplete record; after
  // a failed Open it is 0.
  const std::int64_t whole = addresses.IsOpen() ? addresses.RecordCount() : 0;
  addresses.Close();
  if (code != 0) {
    io.errors += "brevanto-convert: " + shown + " kann nicht gelesen werden: " + DosReason(code) + "\n";
    return kConvertBadInput;
  }
  const int written = request.format == "vdir" ? WriteVdir(request.output, DosFileName(location), cards, io)
                                               : WriteExport(request, bytes, io);
  // A failed write keeps its own exit code, and the incomplete record is then not mentioned.
  // Otherwise the whole records have been exported and the leftover bytes turn success into "done
  // with losses".
  if (written != kConvertDone || tail == 0) return written;
  io.errors += "brevanto-convert: " + shown + ": " + PartialRecordText(whole, tail) + "; sie wurden nicht ausgeführt\n";
  return kConvertDoneWithLosses;
}

}  // namespace brevanto
