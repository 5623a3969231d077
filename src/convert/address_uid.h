// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "records/address_record.h"

namespace brevanto {

// The UIDs of the vCards of an address file. The record has no room for one,
// so each is derived: a UUID (version 8, the kind made by a program's own
// rule) from a 128-bit SipHash digest of the address file's name, the 371
// bytes of the address's record (its 14 fields as the file holds them) and,
// for addresses whose records are all the same, how many such came before it
// in the file. So
// an address keeps its UID from export to export while none of its fields
// changes and the file keeps its name, whatever else the file's other
// addresses do (sorted, deleted, added); two addresses of a file never share
// one. The first eight hexadecimal digits are those of the file name alone,
// which tells the cards of one address file among others in a directory.
class AddressUids {
 public:
  // The address file's name without its directory ("PRIVAT.QMD"; case does not count).
  explicit AddressUids(std::string_view file_name);

  // The UID of the next address of the file, the addresses taken in file order:
  // "1b4e28ba-2fa1-81d2-883f-0016d3cca427".
  std::string Next(const AddressRecord& record);

  // Whether a file name is that of a card of this address file as a vdir
  // export names them: "<UID>.vcf" with this file's first eight digits.
  bool IsOwnCardName(std::string_view name) const;

 private:
  std::string file_name_;  // in upper case
  std::string file_tag_;   // the first eight digits, of the file name
  std::string uid_head_;   // what the digest of every UID begins with
  std::string text_;       // the text of a digest being made, its room used again
  // How many addresses before had this digest of the file name and fields; counts it.
  int CountSeen(const std::array<unsigned char, 16>& digest);

  // The digests seen, in a table of open addressing (a power of two of slots, at most half
  // of them used), so that no address needs an allocation of its own.
  struct Seen {
    std::array<unsigned char, 16> digest{};
    int count = 0;  // 0: an empty slot
  };
  Seen& SlotOf(const std::array<unsigned char, 16>& digest);  // its slot, or the empty one it goes to
  void Place(const Seen& seen);
  std::vector<Seen> seen_;
  std::size_t seen_used_ = 0;
};

}  // namespace brevanto
