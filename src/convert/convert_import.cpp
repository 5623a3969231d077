// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-convert import: vCard and CSV files of other tools into an address file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "convert/contact_files.h"
#include "convert/convert_command.h"
#include "convert/convert_report.h"
#include "convert/convert_vdir.h"
#include "convert/csv_contacts.h"
#include "convert/field_mapping.h"
#include "convert/text_encoding.h"
#include "convert/vcard_reader.h"
#include "host/host_directory.h"
#include "platform/dos_error.h"
#include "platform/safe_rewrite.h"
#include "records/address_file.h"

namespace brevanto {

namespace {

// The first up to 256 bytes of a UTF-16 text, cut between two of its characters: never inside a
// unit, nor between the two units of a surrogate pair (which the conversion would refuse).
std::string_view Utf16Beginning(std::string_view text) {
  std::size_t length = std::min<std::size_t>(text.size(), 256) & ~std::size_t{1};
  const bool little_endian = text[0] == '\xFF';
  if (length >= 4) {
    const auto high = static_cast<unsigned char>(text[little_endian ? length - 1 : length - 2]);
    if (high >= 0xD8 && high <= 0xDB) length -= 2;  // the first unit of a pair
  }
  return text.substr(0, length);
}

bool LooksLikeVCard(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    bool guessed = false;
    return LooksLikeVCard(InputTextAsUtf8(Utf16Beginning(text), guessed));  // its beginning is enough
  }
  return EqualsNoCase(Trimmed(WithoutByteOrderMark(text)).substr(0, 11), "BEGIN:VCARD");
}

std::optional<CsvLayout> WantedLayout(const std::string& format) {
  if (format == "google") return CsvLayout::kGoogle;
  if (format == "outlook") return CsvLayout::kOutlook;
  if (format == "thunderbird") return CsvLayout::kThunderbird;
  return std::nullopt;
}

// Gives the contacts of one input to take, one after the other; false with the error reported
// (the contacts given are then to be dropped).
bool ReadContacts(const ImportRequest& request, const std::string& shown, const std::string& bytes,
                  const ContactSink& take, ConvertIo& io) {
  const bool vcard = request.format == "vcard" || (request.format == "auto" && LooksLikeVCard(bytes));
  ImportError error;
  bool guessed = false;
  bool ok = false;
  if (vcard) {
    ok = ReadVCards(bytes, take, error, guessed);
  } else {
    std::string converted;  // only where the input is no UTF-8: a view of it otherwise
    const std::string_view text = InputTextAsUtf8(bytes, converted, guessed);
    CsvLayout found;
    ok = ReadCsvContacts(text, WantedLayout(request.format), take, error, found);
  }
  if (!ok) {
    io.errors += "brevanto-convert: " + shown + ": " + error.message + "\n";
    return false;
  }
  if (guessed)
    io.errors += "brevanto-convert: " + shown + ": Hinweis: Text, der kein UTF-8 ist, wurde als Windows-1252 gelesen\n";
  return true;
}

std::string NameOf(const Contact& c) {
  std::string name = c.given.empty() ? c.family : c.family.empty() ? c.given : c.given + " " + c.family;
  if (name.empty()) name = c.formatted_name;
  if (name.empty()) name = c.organisation;
  return name;
}

// The bytes of an input file or the standard input; false with the error reported.
bool ReadInput(const std::string& input, std::string& bytes, ConvertIo& io) {
  if (input == "-") {
    if (io.read_in(bytes)) return true;
    io.errors += "brevanto-convert: die Standardeingabe kann nicht gelesen werden\n";
    return false;
  }
  if (int error = ReadHostFile(input, bytes)) {
    io.errors += "brevanto-convert: " + VisibleText(input) + " kann nicht gelesen werden: " + HostReason(error) + "\n";
    return false;
  }
  return true;
}

// Opens the address file whose addresses are kept (unless they are replaced) and counts them
// into kept. Returns 0, or the exit code with the error added to errors: the address file is
// the target, so one that cannot be read, or that ends in an incomplete record which a
// rewrite would have to drop, is a target that is not written.
int OpenKeptAddresses(const ImportRequest& request, const AddressFileLocation& location, AddressFile& original,
                      std::int64_t& kept, std::string& errors) {
  DosFileSystem& fs = *location.fs;
  kept = 0;
  if (request.replace || !FileExists(fs, location.dos_path)) return 0;
  // Named as the host has it, only for a report.
  const auto shown_target = [&] { return VisibleText(HostNameAsWritten(request.address_file, location)); };
  if (int code = original.Open(OpenMode::kRead)) {
    errors += "brevanto-convert: " + shown_target() +
              " kann nicht gelesen werden und bleibt, wie sie war: " + DosReason(code) + "\n";
    return kConvertNotWritten;
  }
  original.SetBuffered();  // the addresses there are copied in one pass
  kept = original.RecordCount();
  if (const std::int64_t tail = original.PartialRecordSize()) {
    errors += "brevanto-convert: " + shown_target() + ": " + PartialRecordText(kept, tail) +
              "; sie bleibt, wie sie war (--replace beginnt sie neu)\n";
    return kConvertNotWritten;
  }
  return 0;
}

// Copies the kept addresses byte for byte into the work file; false when one cannot be read
// (read_failed) or written.
bool CopyKeptAddresses(RecordFile& work, AddressFile& original, std::int64_t kept, bool& read_failed) {
  if (kept == 0) return true;
  if (original.Seek(0) != 0) {
    read_failed = true;
    return false;
  }
  AddressRecord record;
  for (std::int64_t k = 0; k < kept; ++k) {  // in file order: each read goes on where the last one ended
    if (original.Read(record.bytes.data()) != 0) {
      read_failed = true;
      return false;
    }
    if (work.Write(record.bytes.data()) != 0) return false;
  }
  return true;
}

// Turns the contacts into records as they are read and writes those that fit beside the kept
// addresses to the work file at once (no record is held after it is written); the rest are
// reported.
class RecordWriter {
 public:
  RecordWriter(std::int64_t kept, const CalendarDate& today, ConvertReport& report)
      : room_(std::max<std::int64_t>(0, kMaxAddresses - kept)), today_(today), report_(report) {}

  // Where the records go from now on; none before.
  void WriteTo(RecordFile* work) { work_ = work; }

  void Take(const Contact& contact) {
    const int number = ++given_;
    if (taken_ >= room_) {
      report_.Add(ConvertReport::Kind::kNotTaken, number, contact.line,
                  "Adresse (eine Adressdatei hält höchstens 2000)", NameOf(contact));
      return;
    }
    const AddressRecord record = RecordFromContact(contact, number, today_, report_);
    ++taken_;
    if (work_ != nullptr && work_->Write(record.bytes.data()) != 0) write_failed_ = true;
  }

  std::int64_t Taken() const { return taken_; }
  bool WriteFailed() const { return write_failed_; }

 private:
  std::int64_t room_;
  const CalendarDate& today_;
  ConvertReport& report_;
  RecordFile* work_ = nullptr;
  std::int64_t taken_ = 0;
  int given_ = 0;
  bool write_failed_ = false;
};

// The closing line: how many addresses were taken, the file's count, and the losses.
std::string SummaryLine(std::size_t taken, std::int64_t kept, const std::string& shown_target,
                        const ConvertReport& report) {
  std::string line = "brevanto-convert: " + std::to_string(taken) + (taken == 1 ? " Adresse" : " Adressen") +
                     " übernommen, " + shown_target + " hält jetzt " +
                     std::to_string(kept + static_cast<std::int64_t>(taken)) + ".";
  if (!report.Empty()) {
    line += " Gekürzt: " + std::to_string(report.Count(ConvertReport::Kind::kCut)) +
            ", Zeichen ersetzt: " + std::to_string(report.Count(ConvertReport::Kind::kReplaced)) +
            ", nicht übernommen: " + std::to_string(report.Count(ConvertReport::Kind::kNotTaken)) + ".";
    if (const int guessed = report.Count(ConvertReport::Kind::kGuessed))
      line += " Geratene Daten: " + std::to_string(guessed) + ".";
  }
  return line + "\n";
}

// The inputs of the import: the file (or standard input), or every ".vcf" of a directory.
struct ImportInputs {
  std::vector<std::string> paths;
  bool directory = false;
};

bool FindInputs(const ImportRequest& request, ImportInputs& inputs, ConvertIo& io) {
  if (request.input == "-" || !IsHostDirectory(request.input)) {
    inputs.paths = {request.input};
    return true;
  }
  inputs.directory = true;
  if (request.format != "auto" && request.format != "vcard") {
    io.errors += "brevanto-convert: " + VisibleText(request.input) +
                 " ist ein Verzeichnis; daraus werden nur vCards (.vcf) gelesen\n";
    return false;
  }
  if (int error = VcfFilesIn(request.input, inputs.paths)) {
    io.errors +=
        "brevanto-convert: " + VisibleText(request.input) + " kann nicht gelesen werden: " + HostReason(error) + "\n";
    return false;
  }
  if (inputs.paths.empty()) {
    // As a file without a card: nothing is taken, and --replace empties no address file.
    io.errors += "brevanto-convert: " + VisibleText(request.input) + ": das Verzeichnis enthält keine vCard (.vcf)\n";
    return false;
  }
  return true;
}

// The address file the contacts go to: where it is, the addresses it keeps, and what is wrong
// with it (reported after what is wrong with the input).
struct ImportTarget {
  AddressFileLocation location;
  std::optional<AddressFile> original;
  std::int64_t kept = 0;
  int code = 0;
  std::string errors;
};

void OpenTarget(const ImportRequest& request, ImportTarget& target) {
  if (!LocateAddressFile(request.address_file, target.location, target.errors)) {
    target.code = kConvertBadInput;
    return;
  }
  target.original.emplace(*target.location.fs);
  target.original->Bind(target.location.dos_path);
  target.code = OpenKeptAddresses(request, target.location, *target.original, target.kept, target.errors);
}

// Reads the inputs and gives their contacts to take. A single input is read at once, before
// the address file is held, so that the address file is not held while the standard input is
// waited for; the files of a directory are read one by one as they are taken.
class InputReader {
 public:
  InputReader(const ImportRequest& request, const ImportInputs& inputs, ConvertReport& report, ConvertIo& io)
      : request_(request), inputs_(inputs), report_(report), io_(io) {}

  // Reads the single input; false with the error reported.
  bool ReadSingle() {
    if (inputs_.directory) return true;
    have_bytes_ = ReadInput(inputs_.paths.front(), bytes_, io_);
    return have_bytes_;
  }

  // Gives every input's contacts to take; false with the error reported.
  bool GiveContacts(const ContactSink& take) {
    for (const std::string& path : inputs_.paths) {
      const std::string shown = path == "-" ? "Standardeingabe" : VisibleText(path);
      if (inputs_.directory) report_.SetSource(path.substr(path.rfind('/') + 1));
      if (!have_bytes_ && !ReadInput(path, bytes_, io_)) return false;
      if (!ReadContacts(request_, shown, bytes_, take, io_)) return false;
    }
    return true;
  }

 private:
  const ImportRequest& request_;
  const ImportInputs& inputs_;
  ConvertReport& report_;
  ConvertIo& io_;
  std::string bytes_;
  bool have_bytes_ = false;
};

// How the rewrite of the address file went.
struct ImportWrite {
  int code = 0;
  bool inputs_read = false;   // the inputs were read while the work file was filled
  bool input_failed = false;  // an input turned out bad: reported, the work file dropped
  bool read_failed = false;   // a kept address could not be read
};

// The records go to the work file as the contacts are read; an input that turns out bad drops
// the work file, and the address file stays as it was.
ImportWrite WriteImport(ImportTarget& target, RecordWriter& records, InputReader& input, const ContactSink& take) {
  ImportWrite result;
  result.code = SafeRewrite(*target.location.fs, target.location.dos_path, kAddressRecordSize, [&](RecordFile& work) {
    work.SetBuffered();  // the records reach the host in large pieces, not one call each
    if (!CopyKeptAddresses(work, *target.original, target.kept, result.read_failed)) return false;
    records.WriteTo(&work);
    result.inputs_read = true;
    result.input_failed = !input.GiveContacts(take);
    records.WriteTo(nullptr);
    return !result.input_failed && !records.WriteFailed() && work.Flush() == 0;  // the last records reach the host
  });
  target.original->Close();
  return result;
}

}  // namespace

int RunImport(const ImportRequest& request, ConvertIo& io) {
  ImportInputs inputs;
  if (!FindInputs(request, inputs, io)) return kConvertBadInput;
  // The address file is looked at first, so that the contacts become records as they are read.
  ImportTarget target;
  OpenTarget(request, target);
  ConvertReport report;
  RecordWriter records(target.kept, io.today, report);
  const ContactSink take = [&](const Contact& contact) { records.Take(contact); };
  InputReader input(request, inputs, report, io);
  if (!input.ReadSingle()) return kConvertBadInput;
  if (target.code != 0) {
    if (!input.GiveContacts(take)) return kConvertBadInput;
    io.errors += target.errors;
    return target.code;
  }

  const ImportWrite written = WriteImport(target, records, input, take);
  if (written.input_failed) return kConvertBadInput;
  // What is wrong with the input comes first, also where the rewrite failed before it was read
  // (the work file could not be made, a kept address could not be copied).
  if (!written.inputs_read && written.code != 0 && !input.GiveContacts(take)) return kConvertBadInput;
  const std::string shown_target = VisibleText(HostNameAsWritten(request.address_file, target.location));
  if (written.code != 0) {
    io.errors += "brevanto-convert: " + shown_target + " wurde nicht geschrieben und bleibt, wie sie war: " +
                 (written.read_failed ? "Lesefehler" : DosReason(written.code)) + "\n";
    return kConvertNotWritten;
  }
  io.errors += report.Lines();
  io.errors += SummaryLine(static_cast<std::size_t>(records.Taken()), target.kept, shown_target, report);
  return report.Empty() ? kConvertDone : kConvertDoneWithLosses;
}

}  // namespace brevanto
