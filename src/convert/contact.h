// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/birthday.h"

namespace brevanto {

// One address as today's contact tools hold it, between the address record and
// the vCard and CSV formats. All texts are UTF-8.

// A value that has no field of its own in the address record: an e-mail
// address, a mobile number, a second address. `label` names it for the user in
// German ("E-Mail", "E-Mail (Arbeit)", "Mobil"); `rank` orders it for the room
// left in the remarks (lower first). On export, an e-mail address or mobile
// number of a remark line has that line's number in `note_line` (0 or 1).
struct ContactExtra {
  std::string label;
  std::string value;
  int rank = 9;
  int note_line = -1;
};

// The label in parentheses of an extra's label ("Arbeit" of "E-Mail (Arbeit)"), "" without one.
inline std::string_view LabelInParentheses(std::string_view label) {
  const std::size_t open = label.find(" (");
  if (open == std::string_view::npos || !label.ends_with(")")) return {};
  return label.substr(open + 2, label.size() - open - 3);
}

inline constexpr int kRankEmail = 1;
inline constexpr int kRankMobile = 2;
inline constexpr int kRankPhone = 3;
inline constexpr int kRankAddress = 4;
inline constexpr int kRankWeb = 5;
inline constexpr int kRankOther = 6;
// Values that cannot go into a remark line at all (a photo): only reported.
inline constexpr int kRankReportOnly = 10;

struct Contact {
  std::string prefix;      // name prefix ("Dr.")
  std::string family;      // family name
  std::string given;       // given name
  std::string additional;  // further given names
  std::string suffix;
  std::string formatted_name;

  std::string street;  // the home address
  std::string postcode;
  std::string city;

  std::string home_phone;
  std::string work_phone;
  std::string fax;

  // The birthday as the source wrote it ("1990-03-15", "19900315", "--03-15",
  // "15.03.1990", "3/15/1990"); empty when there is none.
  std::string birthday;
  // The text of a date-of-birth field exactly as it stood, where it is no date
  // or not in the form the birthday gives back.
  std::string birthday_text;
  // How a slash date of the birthday that could be read both ways is read.
  DateOrder date_order = DateOrder::kUnknown;

  std::string organisation;
  std::string job_title;

  std::vector<std::string> note_lines;
  std::vector<ContactExtra> extras;

  // The card's UID on export (derived from the address, see AddressUids); empty for none.
  std::string uid;

  int line = 0;  // the line of the input where the address begins (1-based)
};

// Empties every part of the contact, keeping the room its texts had, so that one
// contact can serve many addresses one after the other.
inline void ClearContact(Contact& c) {
  for (std::string* text :
       {&c.prefix, &c.family, &c.given, &c.additional, &c.suffix, &c.formatted_name, &c.street, &c.postcode, &c.city,
        &c.home_phone, &c.work_phone, &c.fax, &c.birthday, &c.birthday_text, &c.organisation, &c.job_title, &c.uid})
    text->clear();
  c.note_lines.clear();
  c.extras.clear();
  c.date_order = DateOrder::kUnknown;
  c.line = 0;
}

// Takes the contacts a reader gives one after the other; the contact is valid
// only during the call.
using ContactSink = std::function<void(const Contact&)>;

}  // namespace brevanto
