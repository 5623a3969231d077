// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/host_file_system.h"

namespace brevanto {

// The files of brevanto-convert on the host: the foreign files (vCard, CSV and
// the export files) by their host paths, the address file through the
// program's own DOS file system, so that it is read and rewritten as the
// program itself does it.

// Reads a regular file whole (a named pipe or a device is refused, without
// waiting on it). Returns 0 or errno.
int ReadHostFile(const std::string& path, std::string& bytes);

// Writes bytes over a host file without ever leaving it half-written
// (ReplaceHostFile, host_rewrite.h): the new file keeps the owner, group,
// extended attributes and mode of the file it replaces, or gets the mode of
// a new file of the user's (NewFileMode). A target that is a symbolic link or
// not a regular file is refused (ELOOP, EISDIR, EINVAL) and left alone. On
// any failure the target stays as it was. Returns 0 or errno.
int WriteHostFileSafely(const std::string& target, std::string_view bytes);

// An address file named by a host path, as the DOS file system sees it: drive
// C: is the file's directory, and `dos_path` "C:\NAME.QMD".
struct AddressFileLocation {
  std::unique_ptr<HostFileSystem> fs;
  std::string dos_path;
};

// Locates the address file; false, with a German line naming the file and the
// reason added to `errors`, when its directory does not exist or its name is no
// DOS name (at most eight characters, a dot and three, as the program's file
// manager lists address files).
bool LocateAddressFile(const std::string& host_path, AddressFileLocation& location, std::string& errors);

// The German words for the bytes of an incomplete last record (RecordFile::PartialRecordSize): "hinter der Adresse 3
// stehen 100 Bytes, die keine ganze Adresse sind (eine Adresse hat 371)".
std::string PartialRecordText(std::int64_t whole_records, std::int64_t tail_bytes);

// The address file's host path as the user gave it, with the name it has on
// the host ("adressen/rt.qmd" becomes "adressen/RT.QMD" where the file was
// made as "RT.QMD"): the name of the file actually read or written.
std::string HostNameAsWritten(const std::string& given_path, const AddressFileLocation& location);

// The German text of a DOS error code, without the padding of the screen box.
std::string DosReason(int code);
// The German text of a host errno.
std::string HostReason(int host_errno);

}  // namespace brevanto
