// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/convert_vdir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <set>

#include "convert/address_uid.h"
#include "convert/contact_files.h"
#include "convert/field_mapping.h"
#include "convert/host_files.h"
#include "convert/text_encoding.h"
#include "convert/vcard_writer.h"
#include "host/host_directory.h"

namespace brevanto {

namespace {

// The names of the directory's entries; 0 or errno.
int EntryNames(const std::string& directory, std::vector<std::string>& names) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return errno;
  // readdir returns null both at the end and on an error, and only errno tells them apart, so an
  // older value must not be left in it.
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Kept before closedir, which may set errno itself.
  const int error = errno;
  closedir(dir);
  // readdir promises no order; sorting makes the callers' results repeatable.
  std::sort(names.begin(), names.end());
  return error;
}

// Whether the file holds exactly these bytes (a regular file, not through a link).
bool HoldsAlready(const std::string& path, std::string_view bytes) {
  std::string present;
  struct stat st {};
  // A file that is missing or cannot be read counts as different, so WriteVdir goes on to write
  // it.
  return ReadWholeFile(path, present, st) == 0 && present == bytes;
}

// Makes the directory when it does not exist; 0 or errno.
int MakeDirectoryIfMissing(const std::string& directory) {
  if (IsHostDirectory(directory)) return 0;
  if (mkdir(directory.c_str(), 0777) == 0) return 0;
  // EEXIST after the test above means that something other than a directory has the name, hence
  // ENOTDIR. A missing parent is not made and comes back as mkdir's errno.
  return errno == EEXIST ? ENOTDIR : errno;
}

struct VdirCounts {
  int written = 0, unchanged = 0, removed = 0;
};

// Removes the cards of this address file that none of the cards names; 0 or errno.
int RemoveOldCards(const std::string& directory, const AddressUids& uids, const std::set<std::string>& current,
                   VdirCounts& counts) {
  std::vector<std::string> names;
  if (int error = EntryNames(directory, names)) return error;
  // The names were all gathered before the first unlink, so removing files cannot disturb a
  // running readdir.
  for (const std::string& name : names) {
    // Both tests are needed: the first spares files that are not this address file's cards, the
    // second the cards of the present export.
    if (!uids.IsOwnCardName(name) || current.count(name)) continue;
    const std::string path = directory + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // a link or anything else stays
    if (unlink(path.c_str()) != 0) return errno;
    ++counts.removed;
  }
  return 0;
}

// Zero takes the plural: 0 gives "0 alte Karten", 1 gives "1 alte Karte".
std::string CountText(int n, const char* one, const char* several) {
  return std::to_string(n) + " " + (n == 1 ? one : several);
}

}  // namespace

int VdirCardsOf(AddressFile& addresses, std::string_view file_name, const CalendarDate& today,
                std::vector<VdirCard>& cards) {
  if (int code = addresses.Seek(0)) return code;
  AddressUids uids(file_name);
  Contact contact;
  AddressRecord record;
  const std::int64_t count = addresses.RecordCount();
  // A negative count is raised to 0 first; cast directly, -1 would become the largest size_t and
  // reserve would throw.
  cards.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
  for (std::int64_t k = 0; k < count; ++k) {
    if (int code = addresses.Read(record.bytes.data())) return code;
    FillContactFromRecord(record, today, contact);
    // Set before VCardOf runs, so that the contact it is given already carries the UID that also
    // names the file.
    contact.uid = uids.Next(record);
    cards.push_back({contact.uid, VCardOf(contact, VCardVersion::k30)});
  }
  return 0;
}

int VcfFilesIn(const std::string& directory, std::vector<std::string>& paths) {
  std::vector<std::string> names;
  if (int error = EntryNames(directory, names)) return error;
  // A bare ".vcf" has just 4 characters and is left out; "a.vcf" and "A.VCF" are taken.
  for (const std::string& name : names)
    if (name.size() > 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".vcf"))
      paths.push_back(directory + "/" + name);
  return 0;
}

int WriteVdir(const std::string& directory, std::string_view file_name, const std::vector<VdirCard>& cards,
              ConvertIo& io) {
  // Only for messages; the file operations use the directory as given.
  const std::string shown = VisibleText(directory);
  auto failed = [&](const std::string& what, int error) {
    io.errors += "brevanto-convert: " + what + " kann nicht geschrieben werden: " + HostReason(error) + "\n";
    return kConvertNotWritten;
  };
  if (int error = MakeDirectoryIfMissing(directory)) return failed(shown, error);
  VdirCounts counts;
  std::set<std::string> current;
  // The new cards first, so that a failure never leaves fewer cards than there were.
  for (const VdirCard& card : cards) {
    const std::string name = card.uid + ".vcf";
    // Entered before the comparison, so that unchanged cards are in the set too; otherwise
    // RemoveOldCards could delete them as old.
    current.insert(name);
    const std::string path = directory + "/" + name;
    if (HoldsAlready(path, card.bytes)) {
      ++counts.unchanged;  // left alone, so that a sync sees no change
      continue;
    }
    // Returns before anything is removed; cards already written in this run stay.
    if (int error = WriteHostFileSafely(path, card.bytes)) return failed(VisibleText(path), error);
    ++counts.written;
  }
  // Needs the same file_name that VdirCardsOf was given, since the names of old cards are
  // recognised by it.
  if (int error = RemoveOldCards(directory, AddressUids(file_name), current, counts)) return failed(shown, error);
  // Written on success too. With 3 cards, 1 of them written, and 1 old one removed, it reads "3
  // Karten, davon 1 geschrieben und 2 unverändert; 1 alte Karte entfernt."
  io.errors += "brevanto-convert: " + shown + ": " + CountText(static_cast<int>(cards.size()), "Karte", "Karten") +
               ", davon " + std::to_string(counts.written) + " geschrieben und " + std::to_string(counts.unchanged) +
               " unverändert; " + CountText(counts.removed, "alte Karte", "alte Karten") + " entfernt.\n";
  return kConvertDone;
}

}  // namespace brevanto
