// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/contact_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/dos_error_text.h"
#include "convert/host_files.h"
#include "convert/text_encoding.h"
#include "host/host_directory.h"
#include "host/host_rewrite.h"
#include "host/host_work_file.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "records/address_record.h"
#include "text/cp437.h"

namespace brevanto {

// Reads and replaces plain host files, and turns the host path of an address file into a drive C:
// of its own for the DOS file system. LocateAddressFile comes first: it fills the location with a
// file system and a DOS path, and HostNameAsWritten later asks that same file system for the name
// on the host. Reading and writing give back errno values, which HostReason puts into German, by
// way of DosReason where it has no words of its own.
int ReadHostFile(const std::string& path, std::string& bytes) {
  struct stat st {};
  const int error = ReadWholeFile(path, bytes, st, true);
  // EINVAL alone would not tell a directory from a device or pipe; the stat data does, and EISDIR
  // then gets its own words in HostReason.
  return error == EINVAL && S_ISDIR(st.st_mode) ? EISDIR : error;
}

int WriteHostFileSafely(const std::string& target, std::string_view bytes) {
  return ReplaceHostFile(target, bytes, NewFileMode());
}

namespace {

bool FindAddressFile(const std::string& host_path, AddressFileLocation& location, std::string& problem) {
  const std::string directory = HostDirectoryOf(host_path);
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name. A
  // path ending in a slash gives an empty name, refused below.
  const std::string name = host_path.substr(host_path.rfind('/') + 1);
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr) {
    problem = "das Verzeichnis " + VisibleText(directory) + " gibt es nicht";
    return false;
  }
  auto cp437_name = HostNameToCp437(name);
  auto dos_name = cp437_name ? CanonicalDosName(*cp437_name) : std::nullopt;
  // A name the DOS names already are, but for the case of its letters (umlauts too: "müller.qmd").
  const std::string upper = DosUpper(cp437_name.value_or(""));
  // Bringing the name into DOS form may change nothing but the case of its letters; otherwise the
  // path would quietly lead to a file of another name.
  if (name.empty() || !dos_name || *dos_name != upper || *dos_name == "." || *dos_name == "..") {
    problem = std::string(1, '"');
    problem += VisibleText(name);
    problem += "\" ist kein Name einer Adressdatei (höchstens acht Zeichen, Punkt, drei Zeichen)";
    return false;
  }
  HostDriveConfig config;
  // Roots count from drive A: as 0, so 2 is C:, the drive that dos_path names below.
  config.roots[2] = std::string(resolved);
  config.start_directory = resolved;
  location.fs = std::make_unique<HostFileSystem>(config);
  location.dos_path = "C:\\" + *dos_name;
  return true;
}

}  // namespace

bool LocateAddressFile(const std::string& host_path, AddressFileLocation& location, std::string& errors) {
  std::string problem;
  if (FindAddressFile(host_path, location, problem)) return true;
  errors += "brevanto-convert: " + VisibleText(host_path) + ": " + problem + "\n";
  return false;
}

// The count of one changes noun, pronoun and verb together: 0 whole records and 1 byte give "sie
// hält nur 1 Byte, das keine ganze Adresse ist".
std::string PartialRecordText(std::int64_t whole_records, std::int64_t tail_bytes) {
  std::string text = whole_records == 0 ? std::string("sie hält nur ")
                                        : "hinter der Adresse " + std::to_string(whole_records) + " stehen ";
  text += std::to_string(tail_bytes) + (tail_bytes == 1 ? " Byte, das" : " Bytes, die");
  text += " keine ganze Adresse ";
  text += tail_bytes == 1 ? "ist" : "sind";
  return text + " (eine Adresse hat " + std::to_string(kAddressRecordSize) + ")";
}

// Needs a location that LocateAddressFile has filled, as fs is used unchecked. Only the last part
// of the path is exchanged; the directory stays as the user typed it.
std::string HostNameAsWritten(const std::string& given_path, const AddressFileLocation& location) {
  std::string host;
  if (location.fs->HostPath(location.dos_path, host) != 0) return given_path;
  const std::string name = host.substr(host.rfind('/') + 1);
  const std::size_t slash = given_path.rfind('/');
  return slash == std::string::npos ? name : given_path.substr(0, slash + 1) + name;
}

std::string DosReason(int code) { return std::string(Trimmed(Utf8FromCp437(DosErrorText(code)))); }

std::string HostReason(int host_errno) {
  switch (host_errno) {
    case ELOOP: return "ist ein symbolischer Verweis, der nicht ersetzt wird";
    case EISDIR: return "ist ein Verzeichnis";
    case EINVAL: return "ist keine gewöhnliche Datei";
    default: return DosReason(DosErrorFromErrno(host_errno));
  }
}

}  // namespace brevanto
