// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/csv_contacts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <span>

#include "convert/birthday.h"
#include "convert/csv_table.h"
#include "convert/field_mapping.h"
#include "convert/text_encoding.h"

namespace brevanto {

namespace {

// Lower case for ASCII letters and the German capitals in UTF-8, so that
// "Straße Privat" and "straße privat" are one name.
std::string Folded(std::string_view text) {
  std::string out(Trimmed(text));
  bool umlauts = false;  // whether a two-octet sequence of the Latin letters stands in it
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    umlauts = umlauts || c == '\xC3';
  }
  if (!umlauts) return out;
  // Ä Ö Ü to ä ö ü: the second octet of each is 0x20 lower than that of its small letter.
  for (std::size_t at = 0; at + 1 < out.size(); ++at) {
    if (out[at] != '\xC3') continue;
    const char second = out[at + 1];
    if (second == '\x84' || second == '\x96' || second == '\x9C') out[at + 1] = static_cast<char>(second + 0x20);
  }
  return out;
}

enum class Slot {
  kGiven,
  kAdditional,
  kFamily,
  kPrefix,
  kSuffix,
  kFormattedName,
  kOrganisation,
  kJobTitle,
  kHomeStreet,
  kHomeStreetMore,
  kHomeCity,
  kHomePostcode,
  kHomeRegion,
  kHomeCountry,
  kWorkStreet,
  kWorkCity,
  kWorkPostcode,
  kWorkCountry,
  kHomePhone,
  kWorkPhone,
  kFax,
  kHomeFax,
  kMobile,
  kOtherPhone,
  kEmail,
  kWeb,
  kBirthday,
  kBirthYear,
  kBirthMonth,
  kBirthDayOfMonth,
  kNotes,
  kGroups,
  kDerived,
};

// The key under which a column's name is looked up: Folded, parentheses taken as blanks and
// runs of blanks as one, and the German words that Outlook's versions spell in more than one way
// in one spelling: "Telefon (privat)", "Telefon privat" and "Rufnummer (privat)" are one column,
// as are "PLZ (privat)" and "Postleitzahl privat", "Straße privat" and the Swiss "Strasse privat".
std::string ColumnKey(std::string_view name) {
  std::string folded = Folded(name);
  for (char& c : folded)
    if (c == '(' || c == ')') c = ' ';
  static const std::pair<std::string_view, std::string_view> kSpellings[] = {{"plz", "postleitzahl"},
                                                                             {"rufnummer", "telefon"},
                                                                             {"strasse",
                                                                              "stra\xC3\x9F"
                                                                              "e"}};
  std::string key;
  std::size_t at = 0;
  while (at < folded.size()) {
    const std::size_t start = folded.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(folded.find(' ', start), folded.size());
    std::string_view word = std::string_view(folded).substr(start, end - start);
    for (const auto& [spelling, one] : kSpellings)
      if (word == spelling) word = one;
    if (!key.empty()) key += ' ';
    key += word;
    at = end;
  }
  return key;
}

// A column name the mapping knows, and whether it is a German one (for the header's language).
struct KnownColumn {
  Slot slot;
  bool german = false;
};

const std::map<std::string, KnownColumn>& ColumnSlots() {
  static const std::map<std::string, KnownColumn> slots = [] {
    std::map<std::string, KnownColumn> m;
    // The English names of the tools first, then the German ones of every version that has its own.
    auto add = [&](Slot slot, std::initializer_list<const char*> english, std::initializer_list<const char*> german) {
      for (const char* name : english) m.emplace(ColumnKey(name), KnownColumn{slot, false});
      for (const char* name : german) m.emplace(ColumnKey(name), KnownColumn{slot, true});
    };
    add(Slot::kGiven, {"First Name", "Given Name"}, {"Vorname"});
    add(Slot::kAdditional, {"Middle Name", "Additional Name"}, {"Weitere Vornamen", "Zweiter Vorname"});
    add(Slot::kFamily, {"Last Name", "Family Name"}, {"Nachname"});
    add(Slot::kPrefix, {"Name Prefix", "Title"}, {"Anrede"});
    add(Slot::kSuffix, {"Name Suffix", "Suffix"}, {"Namenszusatz"});
    add(Slot::kFormattedName, {"Name", "Display Name"}, {"Anzeigename", "Vollständiger Name"});
    add(Slot::kOrganisation, {"Organization Name", "Company", "Organization", "Organisation"}, {"Firma"});
    add(Slot::kJobTitle, {"Organization Title", "Job Title", "Position"}, {"Arbeitstitel"});
    add(Slot::kHomeStreet, {"Home Street", "Home Address"}, {"Straße privat", "Privat: Adresse"});
    add(Slot::kHomeStreetMore, {"Home Street 2", "Home Street 3", "Home Address 2"},
        {"Straße privat 2", "Straße privat 3", "Straße 2 privat", "Straße 3 privat", "Privat: Adresse 2"});
    add(Slot::kHomeCity, {"Home City"}, {"Ort privat", "Privat: Ort"});
    add(Slot::kHomePostcode, {"Home Postal Code", "Home ZipCode"}, {"Postleitzahl privat", "Privat: PLZ"});
    add(Slot::kHomeRegion, {"Home State"},
        {"Bundesland/Kanton privat", "Bundesland/Provinz privat", "Bundesland privat", "Region privat",
         "Privat: Bundesland"});
    add(Slot::kHomeCountry, {"Home Country/Region", "Home Country"},
        {"Land/Region privat", "Land privat", "Privat: Land"});
    add(Slot::kWorkStreet, {"Business Street", "Work Address"}, {"Straße geschäftlich", "Dienstlich: Adresse"});
    add(Slot::kWorkCity, {"Business City", "Work City"}, {"Ort geschäftlich", "Dienstlich: Ort"});
    add(Slot::kWorkPostcode, {"Business Postal Code", "Work ZipCode"},
        {"Postleitzahl geschäftlich", "Dienstlich: PLZ"});
    add(Slot::kWorkCountry, {"Business Country/Region", "Work Country"},
        {"Land/Region geschäftlich", "Land geschäftlich", "Dienstlich: Land"});
    add(Slot::kHomePhone, {"Home Phone"}, {"Telefon privat", "Tel. privat"});
    add(Slot::kWorkPhone, {"Business Phone", "Work Phone"},
        {"Telefon geschäftlich", "Tel. dienstlich", "Telefon dienstlich"});
    add(Slot::kFax, {"Business Fax", "Fax Number"}, {"Fax geschäftlich", "Fax-Nummer", "Fax dienstlich"});
    add(Slot::kHomeFax, {"Home Fax"}, {"Fax privat"});
    add(Slot::kMobile, {"Mobile Phone", "Mobile Number", "Mobile Phone 2"},
        {"Mobiltelefon", "Mobil-Tel.-Nr.", "Mobiltelefon 2", "Handy"});
    add(Slot::kOtherPhone,
        {"Home Phone 2", "Business Phone 2", "Other Phone", "Car Phone", "Company Main Phone", "Primary Phone", "Pager",
         "Pager Number", "Other Fax", "Assistant's Phone", "Callback", "ISDN", "Radio Phone", "TTY/TDD Phone", "Telex"},
        {"Telefon privat 2", "Telefon 2 privat", "Telefon geschäftlich 2", "Telefon 2 geschäftlich", "Weiteres Telefon",
         "Telefon andere", "Autotelefon", "Telefon Firma", "Zentrale Firmenrufnummer", "Haupttelefon", "Pager-Nummer",
         "Weiteres Fax", "Fax weiteres", "Telefon Assistent", "Rückmeldung", "Rückrufnummer", "Funkruf", "Mobilfunk",
         "Telefon für Hörbehinderte"});
    add(Slot::kEmail, {"E-mail Address", "E-mail 2 Address", "E-mail 3 Address", "Primary Email", "Secondary Email"},
        {"E-Mail-Adresse", "E-Mail 2: Adresse", "E-Mail 3: Adresse", "E-Mail", "E-Mail 2", "E-Mail 3", "E-Mail2",
         "E-Mail3", "E-Mail-Adresse 2", "E-Mail-Adresse 3", "Primäre E-Mail-Adresse", "Sekundäre E-Mail-Adresse"});
    add(Slot::kWeb, {"Web Page", "Web Page 1", "Web Page 2", "Personal Web Page", "Business Web Page"},
        {"Webseite", "Webseite 1", "Webseite 2", "Persönliche Webseite", "Geschäftliche Webseite", "Homepage"});
    add(Slot::kBirthday, {"Birthday"}, {"Geburtstag"});
    add(Slot::kBirthYear, {"Birth Year"}, {"Geburtsjahr"});
    add(Slot::kBirthMonth, {"Birth Month"}, {"Geburtsmonat"});
    add(Slot::kBirthDayOfMonth, {"Birth Day"}, {});
    add(Slot::kNotes, {"Notes"}, {"Notizen"});
    add(Slot::kGroups, {"Labels", "Group Membership", "Categories"}, {"Kategorien"});
    // Columns another column already holds, or the tool's own bookkeeping.
    add(Slot::kDerived,
        {"File As", "E-mail Type", "E-mail Display Name", "E-mail 2 Type", "E-mail 2 Display Name", "E-mail 3 Type",
         "E-mail 3 Display Name", "Initials", "Photo"},
        {"Speichern unter", "E-Mail-Typ", "E-Mail: Angezeigter Name", "E-Mail 2: Typ", "E-Mail 2: Angezeigter Name",
         "E-Mail 3: Typ", "E-Mail 3: Angezeigter Name", "E-Mail-Anzeigename", "Initialen"});
    return m;
  }();
  return slots;
}

// Values an Outlook export writes into columns nobody filled in.
bool IsEmptyDefault(std::string_view value) {
  static constexpr std::string_view kDefaults[] = {"0/0/00", "0.0.00", "00.00.00", "00.00.0000",  "normal",
                                                   "false",  "falsch", "aus",      "unspecified", "nicht angegeben"};
  const std::string_view trimmed = Trimmed(value);
  return std::any_of(std::begin(kDefaults), std::end(kDefaults),
                     [&](std::string_view candidate) { return EqualsNoCase(trimmed, candidate); });
}

// A Google column of a numbered group: "Phone 2 - Value" gives kind "phone",
// number 2 and part "value".
struct GroupColumn {
  std::string kind;
  int number = 0;
  std::string part;
};

std::optional<GroupColumn> GoogleGroupColumn(const std::string& folded) {
  std::size_t dash = folded.find(" - ");
  if (dash == std::string::npos) return std::nullopt;
  std::size_t blank = folded.rfind(' ', dash - 1);
  if (blank == std::string::npos || blank + 1 >= dash) return std::nullopt;
  const std::string_view digits = std::string_view(folded).substr(blank + 1, dash - blank - 1);
  int number = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A number that is not all digits, or too large for one, makes no group.
  if (failure != std::errc() || end != digits.data() + digits.size() || digits.front() == '-') return std::nullopt;
  return GroupColumn{folded.substr(0, blank), number, folded.substr(dash + 3)};
}

// Google writes several values of one cell separated by " ::: ", labels with a
// leading "* " for its own groups. Calls take with each value that is not blank.
template <typename Take>
void ForEachGoogleValue(std::string_view cell, Take take) {
  static constexpr std::string_view kBetween = " ::: ";
  while (true) {
    const std::size_t end = cell.find(kBetween);
    const std::string_view value = cell.substr(0, end);
    if (!Trimmed(value).empty()) take(value);
    if (end == std::string_view::npos) return;
    cell.remove_prefix(end + kBetween.size());
  }
}

std::string_view GoogleLabel(std::string_view label) {
  if (label.starts_with("* ")) label.remove_prefix(2);
  return label;
}

// The two parts that are not blank, joined by the separator.
std::string JoinedPair(std::string_view first, std::string_view second, std::string_view separator) {
  const bool has_first = !Trimmed(first).empty(), has_second = !Trimmed(second).empty();
  std::string out;
  if (has_first) out = first;
  if (has_first && has_second) out += separator;
  if (has_second) out += second;
  return out;
}

struct PostalAddress {
  std::string street, city, postcode, region, country, po_box, label;
  bool Empty() const {
    return street.empty() && city.empty() && postcode.empty() && region.empty() && country.empty() && po_box.empty();
  }
  void Clear() {
    for (std::string* part : {&street, &city, &postcode, &region, &country, &po_box, &label}) part->clear();
  }
  std::string Text() const {
    return JoinedNonEmpty({street, JoinedPair(postcode, city, " "), region, country, po_box}, ", ");
  }
};

// What a cell of a numbered group's column is to its group.
enum class GroupPart {
  kLabel,  // "Label" or "Type": names the group's values
  kValue,
  kStreet,
  kExtendedAddress,
  kCity,
  kPostcode,
  kRegion,
  kCountry,
  kPoBox,
  kOrganisationName,
  kOrganisationTitle,
  kIgnored,  // repeats other columns ("Formatted") or is of no use
  kOther,    // kept as an extra under the column's name
};

enum class GroupKind { kAddress, kOrganisation, kEmail, kWebsite, kPhone, kOther };

// The columns of one numbered group ("Phone 2"): its label names its values.
struct ColumnGroup {
  std::string kind;  // as the header names it, folded: "phone"
  GroupKind what = GroupKind::kOther;
  int number = 0;
  // Of an address: its place among the row's addresses, which go in the order of their numbers.
  std::size_t address = 0;
};

GroupKind KindOf(std::string_view kind) {
  if (kind == "address") return GroupKind::kAddress;
  if (kind == "organization") return GroupKind::kOrganisation;
  if (kind == "e-mail") return GroupKind::kEmail;
  if (kind == "website") return GroupKind::kWebsite;
  if (kind == "phone") return GroupKind::kPhone;
  return GroupKind::kOther;
}

GroupPart PartOf(GroupKind kind, std::string_view part) {
  if (part == "label" || part == "type") return GroupPart::kLabel;
  if (kind == GroupKind::kAddress) {
    if (part == "street") return GroupPart::kStreet;
    if (part == "extended address") return GroupPart::kExtendedAddress;
    if (part == "city") return GroupPart::kCity;
    if (part == "postal code") return GroupPart::kPostcode;
    if (part == "region") return GroupPart::kRegion;
    if (part == "country") return GroupPart::kCountry;
    if (part == "po box") return GroupPart::kPoBox;
    return GroupPart::kIgnored;  // "Formatted" repeats the parts
  }
  if (kind == GroupKind::kOrganisation) {
    if (part == "name") return GroupPart::kOrganisationName;
    if (part == "title") return GroupPart::kOrganisationTitle;
    return part == "yomi name" ? GroupPart::kIgnored : GroupPart::kOther;
  }
  return part == "value" ? GroupPart::kValue : GroupPart::kOther;
}

// A column of the header row as every row's cells are taken by it.
struct CsvColumn {
  std::string label;  // its name without blanks around it: the label of a value kept under it
  std::optional<Slot> slot;
  std::optional<std::size_t> group;  // in CsvHeader::groups
  GroupPart part = GroupPart::kOther;
};

// The header row read once: what each column is, so that no row looks at a name.
struct CsvHeader {
  CsvHeader(std::span<const std::string_view> names, CsvLayout layout) {
    columns.reserve(names.size());
    for (std::string_view name : names) columns.push_back(ColumnOf(name, layout));
    // The addresses of a row go in the order of their numbers.
    std::vector<std::size_t> addresses;
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (groups[g].what == GroupKind::kAddress) addresses.push_back(g);
    std::sort(addresses.begin(), addresses.end(),
              [&](std::size_t a, std::size_t b) { return groups[a].number < groups[b].number; });
    for (std::size_t i = 0; i < addresses.size(); ++i) groups[addresses[i]].address = i;
    address_count = addresses.size();
  }

  std::vector<CsvColumn> columns;
  std::vector<ColumnGroup> groups;
  std::size_t address_count = 0;
  // How many of the known columns have German and English names ("Position", which both use, counts as English).
  int german_columns = 0, english_columns = 0;

  // How a slash date that could be read both ways is read: as the header's language writes dates.
  DateOrder Order() const { return date_order; }

  // How a slash date that could be read both ways is read: as the file's other dates show it
  // (when all that show one show the same), else as the header's language writes dates, else
  // not known (month first, each such reading reported as a guess).
  void SetDateOrder(DateOrder shown_by_the_dates) {
    date_order = shown_by_the_dates;
    if (date_order != DateOrder::kUnknown || german_columns == english_columns) return;
    date_order = german_columns > english_columns ? DateOrder::kDayFirst : DateOrder::kMonthFirst;
  }
  DateOrder date_order = DateOrder::kUnknown;

 private:
  CsvColumn ColumnOf(std::string_view name, CsvLayout layout) {
    CsvColumn column;
    column.label = Trimmed(name);
    const std::string folded = Folded(name);
    if (auto group = GoogleGroupColumn(folded)) {
      column.group = GroupIndex(*group);
      column.part = PartOf(groups[*column.group].what, group->part);
    } else if (auto it = ColumnSlots().find(ColumnKey(name)); it != ColumnSlots().end()) {
      column.slot = it->second.slot;
      (it->second.german ? german_columns : english_columns) += 1;
      // Thunderbird's German export calls the day of the month "Geburtstag".
      if (column.slot == Slot::kBirthday && layout == CsvLayout::kThunderbird) column.slot = Slot::kBirthDayOfMonth;
    }
    return column;
  }

  // The group's place in groups, added when it is new.
  std::size_t GroupIndex(const GroupColumn& column) {
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (groups[g].number == column.number && groups[g].kind == column.kind) return g;
    groups.push_back({column.kind, KindOf(column.kind), column.number, 0});
    return groups.size() - 1;
  }
};

// Makes contacts of rows under one header. Its room for a row's groups and
// addresses is taken once and used again for every row.
class CsvRowReader {
 public:
  explicit CsvRowReader(const CsvHeader& header)
      : header_(header), groups_(header.groups.size()), addresses_(header.address_count) {}

  // The contact of the row's fields, written into contact, an empty one. A field
  // past the header's columns that is not blank has no place: it is reported as
  // not taken (an empty one, as some tools end every row with a separator, is
  // nothing). Returns false, leaving contact unfinished, for a row whose fields
  // are all blank: it is no address. The row's fields must stay valid until it
  // returns.
  bool Read(std::span<const std::string_view> fields, int line, Contact& contact) {
    Start(contact, line);
    bool blank = true;
    for (std::size_t c = 0; c < fields.size(); ++c) {
      if (IsBlank(fields[c])) continue;
      blank = false;
      if (c < header_.columns.size()) {
        Take(header_.columns[c], fields[c]);
      } else {
        Extra("Feld " + std::to_string(c + 1) + " (ohne Spalte in der Kopfzeile)", fields[c], kRankReportOnly);
      }
    }
    if (blank) return false;
    FlushPending();
    Finish();
    return true;
  }

 private:
  // What a row holds of one group until the row is finished.
  struct GroupState {
    std::string_view label;          // empty while the row has none
    std::string_view pending_value;  // a value that came before its label
    bool pending = false;
  };

  void Start(Contact& contact, int line) {
    contact_ = &contact;
    contact_->line = line;
    contact_->date_order = header_.Order();
    home_.Clear();
    work_.Clear();
    std::fill(groups_.begin(), groups_.end(), GroupState{});
    for (PostalAddress& address : addresses_) address.Clear();
    pending_order_.clear();
    birth_year_ = birth_month_ = birth_day_ = {};
    first_is_home_ = false;
  }

  // A value that is not blank.
  void Take(const CsvColumn& column, std::string_view value) {
    if (column.group) return TakeGroup(column, *column.group, value);
    if (!column.slot) {
      if (!IsEmptyDefault(value)) Extra(column.label, value, kRankOther);
      return;
    }
    TakeSlot(*column.slot, column.label, value);
  }

  void Finish() {
    TakeBirthday();
    std::vector<PostalAddress*>& addresses = AddressesHomeFirst();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      PostalAddress& a = *addresses[i];
      if (i == 0) {
        TakeFirstAddress(a);
      } else {
        Extra(a.label.empty() ? std::string("Adresse") : "Adresse (" + std::string(GoogleLabel(a.label)) + ")",
              a.Text(), kRankAddress);
      }
    }
  }

  // The birthday of the day, month and year columns; without day and month their text goes on as an extra.
  void TakeBirthday() {
    if (!birth_month_.empty() && !birth_day_.empty()) {
      auto pad = [](std::string_view part) { return part.size() == 1 ? "0" + std::string(part) : std::string(part); };
      contact_->birthday =
          (birth_year_.empty() ? "-" : std::string(birth_year_)) + "-" + pad(birth_month_) + "-" + pad(birth_day_);
    } else if (!birth_day_.empty() || !birth_month_.empty() || !birth_year_.empty()) {
      Extra("Geburtstag",
            JoinedNonEmpty({std::string(birth_day_), std::string(birth_month_), std::string(birth_year_)}, "."),
            kRankOther);
    }
  }

  // The row's addresses that are not empty: the home address, or the first other one when
  // there is none, first.
  std::vector<PostalAddress*>& AddressesHomeFirst() {
    std::vector<PostalAddress*>& addresses = address_order_;
    addresses.clear();
    if (!home_.Empty()) addresses.push_back(&home_);
    for (PostalAddress& address : addresses_) {
      if (address.Empty()) continue;
      const bool home = EqualsNoCase(Trimmed(GoogleLabel(address.label)), "home");
      if (home && home_.Empty() && !first_is_home_) {
        addresses.insert(addresses.begin(), &address);
        first_is_home_ = true;
      } else {
        addresses.push_back(&address);
      }
    }
    if (!work_.Empty()) addresses.push_back(&work_);
    return addresses;
  }

  // The first address fills the record's address fields. The row is finished once, so the
  // address gives up its texts.
  void TakeFirstAddress(PostalAddress& a) {
    contact_->street = std::move(a.street);
    contact_->city = std::move(a.city);
    contact_->postcode = std::move(a.postcode);
    if (!a.region.empty()) Extra("Region", a.region, kRankOther);
    if (!a.country.empty()) Extra("Land", a.country, kRankOther);
    if (!a.po_box.empty()) Extra("Postfach", a.po_box, kRankAddress);
  }

  void Extra(std::string_view label, std::string_view value, int rank) {
    const std::string_view trimmed = Trimmed(value);
    if (trimmed.empty()) return;
    contact_->extras.push_back({std::string(label), std::string(trimmed), rank});
  }

  void SetOrExtra(std::string& field, std::string_view value, std::string_view label, int rank) {
    if (field.empty()) {
      field = value;
    } else {
      Extra(label, value, rank);
    }
  }

  void TakeWorkAddressPart(std::string& part, std::string_view value) {
    part = value;
    work_.label = "dienstlich";
  }

  void TakeSlot(Slot slot, const std::string& label, std::string_view value) {
    Contact& c = *contact_;
    switch (slot) {
      case Slot::kGiven: c.given = value; break;
      case Slot::kAdditional: c.additional = value; break;
      case Slot::kFamily: c.family = value; break;
      case Slot::kPrefix: c.prefix = value; break;
      case Slot::kSuffix: Extra("Namenszusatz", value, kRankOther); break;
      case Slot::kFormattedName: c.formatted_name = value; break;
      case Slot::kOrganisation: SetOrExtra(c.organisation, value, "Firma", kRankOther); break;
      case Slot::kJobTitle: SetOrExtra(c.job_title, value, "Position", kRankOther); break;
      case Slot::kHomeStreet: home_.street = JoinedPair(value, home_.street, ", "); break;
      case Slot::kHomeStreetMore: home_.street = JoinedPair(home_.street, value, ", "); break;
      case Slot::kHomeCity: home_.city = value; break;
      case Slot::kHomePostcode: home_.postcode = value; break;
      case Slot::kHomeRegion: home_.region = value; break;
      case Slot::kHomeCountry: home_.country = value; break;
      case Slot::kWorkStreet: TakeWorkAddressPart(work_.street, value); break;
      case Slot::kWorkCity: TakeWorkAddressPart(work_.city, value); break;
      case Slot::kWorkPostcode: TakeWorkAddressPart(work_.postcode, value); break;
      case Slot::kWorkCountry: TakeWorkAddressPart(work_.country, value); break;
      case Slot::kHomePhone: SetOrExtra(c.home_phone, value, label, kRankPhone); break;
      case Slot::kWorkPhone: SetOrExtra(c.work_phone, value, label, kRankPhone); break;
      case Slot::kFax: SetOrExtra(c.fax, value, label, kRankPhone); break;
      case Slot::kHomeFax: SetOrExtra(c.fax, value, label, kRankPhone); break;
      case Slot::kMobile: Extra("Mobil", value, kRankMobile); break;
      case Slot::kOtherPhone: Extra(label, value, kRankPhone); break;
      case Slot::kEmail: Extra("E-Mail", value, kRankEmail); break;
      case Slot::kWeb: Extra("Web", value, kRankWeb); break;
      case Slot::kBirthday:
        if (!IsEmptyDefault(value)) c.birthday = value;
        break;
      case Slot::kBirthYear: birth_year_ = Trimmed(value); break;
      case Slot::kBirthMonth: birth_month_ = Trimmed(value); break;
      case Slot::kBirthDayOfMonth: birth_day_ = Trimmed(value); break;
      case Slot::kNotes: TakeNotes(value); break;
      case Slot::kGroups: TakeGroups(value); break;
      case Slot::kDerived: break;
    }
  }

  // The user's own groups; Google's ("* myContacts") are left out.
  void TakeGroups(std::string_view value) {
    std::string text;
    ForEachGoogleValue(value, [&](std::string_view group) {
      if (group.starts_with("* ")) return;
      if (!text.empty()) text += ", ";
      text += group;
    });
    Extra("Gruppen", text, kRankOther);
  }

  void TakeNotes(std::string_view value) { AppendTextLines(value, contact_->note_lines); }

  void TakeGroup(const CsvColumn& column, std::size_t g, std::string_view value) {
    const ColumnGroup& group = header_.groups[g];
    GroupState& state = groups_[g];
    switch (column.part) {
      case GroupPart::kLabel: return TakeGroupLabel(group, state, value);
      case GroupPart::kValue:
        if (state.label.empty()) {  // resolved when the label comes, or at the end
          state.pending = true;
          state.pending_value = value;
          pending_order_.push_back(g);
          return;
        }
        return TakeGroupValues(group, state.label, value);
      case GroupPart::kOrganisationName: return SetOrExtra(contact_->organisation, value, "Firma", kRankOther);
      case GroupPart::kOrganisationTitle: return SetOrExtra(contact_->job_title, value, "Position", kRankOther);
      case GroupPart::kOther: return Extra(column.label, value, kRankOther);
      case GroupPart::kIgnored: return;
      default: return TakeAddressPart(addresses_[group.address], column.part, value);
    }
  }

  void TakeGroupLabel(const ColumnGroup& group, GroupState& state, std::string_view value) {
    state.label = value;
    // A label may stand after its value: phones and e-mails wait for it.
    if (state.pending) {
      state.pending = false;
      TakeGroupValues(group, value, state.pending_value);
    }
    if (group.what == GroupKind::kAddress) addresses_[group.address].label = value;
  }

  static void TakeAddressPart(PostalAddress& a, GroupPart part, std::string_view v) {
    switch (part) {
      case GroupPart::kStreet: a.street = v; break;
      case GroupPart::kExtendedAddress: a.street = JoinedPair(a.street, v, ", "); break;
      case GroupPart::kCity: a.city = v; break;
      case GroupPart::kPostcode: a.postcode = v; break;
      case GroupPart::kRegion: a.region = v; break;
      case GroupPart::kCountry: a.country = v; break;
      case GroupPart::kPoBox: a.po_box = v; break;
      default: break;
    }
  }

  void TakeGroupValues(const ColumnGroup& group, std::string_view label, std::string_view cell) {
    ForEachGoogleValue(cell, [&](std::string_view value) { TakeGroupValue(group, label, value); });
  }

  void TakeGroupValue(const ColumnGroup& group, std::string_view given_label, std::string_view value) {
    const std::string_view label = GoogleLabel(given_label);
    switch (group.what) {
      case GroupKind::kEmail:
        return Extra(label.empty() ? "E-Mail" : "E-Mail (" + std::string(label) + ")", value, kRankEmail);
      case GroupKind::kWebsite: return Extra("Web", value, kRankWeb);
      case GroupKind::kPhone: return TakePhone(label, value);
      default: return Extra(label.empty() ? group.kind : label, value, kRankOther);
    }
  }

  void TakePhone(std::string_view label, std::string_view value) {
    const std::string_view name = Trimmed(label);
    Contact& c = *contact_;
    // The plain labels first: none of them holds "mobil" or "fax".
    if (EqualsNoCase(name, "work")) return SetOrExtra(c.work_phone, value, label, kRankPhone);
    if (EqualsNoCase(name, "home") || name.empty() || EqualsNoCase(name, "main"))
      return SetOrExtra(c.home_phone, value, label.empty() ? "Telefon" : label, kRankPhone);
    if (ContainsNoCase(name, "mobil") || EqualsNoCase(name, "cell")) return Extra("Mobil", value, kRankMobile);
    if (ContainsNoCase(name, "fax")) return SetOrExtra(c.fax, value, label, kRankPhone);
    Extra(label, value, kRankPhone);
  }

  // Values whose label never came.
  void FlushPending() {
    for (std::size_t g : pending_order_) {
      const GroupState& state = groups_[g];
      if (state.pending) TakeGroupValues(header_.groups[g], state.label, state.pending_value);
    }
  }

  const CsvHeader& header_;
  Contact* contact_ = nullptr;
  PostalAddress home_, work_;
  std::vector<GroupState> groups_;        // by the header's groups
  std::vector<PostalAddress> addresses_;  // the header's addresses, in the order of their numbers
  std::vector<PostalAddress*> address_order_;
  std::vector<std::size_t> pending_order_;  // groups with a value waiting for its label, as they came
  std::string_view birth_year_, birth_month_, birth_day_;
  bool first_is_home_ = false;
};

bool HasColumn(const std::set<std::string>& names, std::initializer_list<const char*> wanted) {
  for (const char* name : wanted)
    if (names.count(ColumnKey(name))) return true;
  return false;
}

const char* LayoutName(CsvLayout layout) {
  switch (layout) {
    case CsvLayout::kGoogle:
    case CsvLayout::kGoogleOld: return "Google";
    case CsvLayout::kOutlook: return "Outlook";
    case CsvLayout::kThunderbird: return "Thunderbird";
  }
  return "";
}

// The note of an export row: the remark lines (with the e-mail and mobile lines the row has no
// column for back in their places), and a GEBOREN the row cannot hold as a date as the marker
// line at its end.
std::string CsvNote(const Contact& c, bool birthday_written, std::span<const ContactExtra* const> kept_in_note) {
  std::string geboren = c.birthday_text;
  if (geboren.empty() && !birthday_written && !c.birthday.empty()) {
    if (auto date = BirthDateFromContact(c.birthday, kAfterEveryDate)) geboren = GeborenText(*date);
  }
  std::string lines[2];
  for (std::size_t i = 0; i < c.note_lines.size() && i < 2; ++i) lines[i] = c.note_lines[i];
  for (const ContactExtra* extra : kept_in_note) lines[extra->note_line] = extra->label + ": " + extra->value;
  std::string note = lines[1].empty() ? lines[0] : lines[0] + "\n" + lines[1];
  // A remark line that reads as the marker is followed by the marker itself, so that it stays a remark.
  const bool marker_needed = !geboren.empty() || GeborenOfNoteLine(lines[1].empty() ? lines[0] : lines[1]);
  if (marker_needed) {
    if (!note.empty()) note += '\n';
    note += GeborenNoteLine(geboren);
  }
  return note;
}

// The e-mail addresses and mobile numbers of an export row, in the order of the remark lines.
struct RowContacts {
  std::vector<const ContactExtra*> emails, mobiles;
};

RowContacts RowContactsOf(const Contact& c) {
  RowContacts row;
  for (const ContactExtra& extra : c.extras) {
    if (extra.note_line < 0) continue;
    if (extra.rank == kRankEmail) row.emails.push_back(&extra);
    if (extra.rank == kRankMobile) row.mobiles.push_back(&extra);
  }
  return row;
}

// The label in parentheses of an extra's label, "" without one or without the extra.
std::string_view ExtraLabel(const ContactExtra* extra) {
  return extra == nullptr ? std::string_view() : LabelInParentheses(extra->label);
}

std::string_view ExtraValue(const ContactExtra* extra) { return extra == nullptr ? std::string_view() : extra->value; }

// The order of day and month the birthdays of the file show (a first pass over its rows):
// kUnknown where none shows one, or where some show one and some the other.
DateOrder DateOrderOfTheDates(std::string_view text, const CsvHeader& header) {
  std::vector<std::size_t> date_columns;
  for (std::size_t c = 0; c < header.columns.size(); ++c)
    if (header.columns[c].slot == Slot::kBirthday) date_columns.push_back(c);
  if (date_columns.empty()) return DateOrder::kUnknown;
  CsvReader rows(text, GuessCsvSeparator(text));
  ImportError ignored;
  bool day_first = false, month_first = false;
  if (rows.Next(ignored) != CsvReader::Step::kRow) return DateOrder::kUnknown;  // the header
  while (rows.Next(ignored) == CsvReader::Step::kRow) {
    const std::span<const std::string_view> fields = rows.Fields();
    for (std::size_t c : date_columns) {
      if (c >= fields.size()) continue;
      const DateOrder shown = DateOrderShownBy(fields[c], kAfterEveryDate);
      day_first = day_first || shown == DateOrder::kDayFirst;
      month_first = month_first || shown == DateOrder::kMonthFirst;
    }
  }
  if (day_first == month_first) return DateOrder::kUnknown;
  return day_first ? DateOrder::kDayFirst : DateOrder::kMonthFirst;
}

}  // namespace

std::optional<CsvLayout> CsvLayoutOfHeader(std::span<const std::string_view> header) {
  std::set<std::string> names;
  bool google_groups = false;
  for (std::string_view column : header) {
    names.insert(ColumnKey(column));
    if (auto group = GoogleGroupColumn(Folded(column)); group && group->part == "value") google_groups = true;
  }
  if (HasColumn(names, {"Given Name"}) && HasColumn(names, {"Family Name"})) return CsvLayout::kGoogleOld;
  if (google_groups || HasColumn(names, {"Organization Name", "Labels"})) return CsvLayout::kGoogle;
  if (HasColumn(names, {"Primary Email", "Primäre E-Mail-Adresse", "Birth Year", "Geburtsjahr", "Display Name",
                        "Anzeigename"}))
    return CsvLayout::kThunderbird;
  if (HasColumn(names, {"Home Street", "Business Phone", "E-mail Address", "Straße privat", "Telefon geschäftlich",
                        "E-Mail-Adresse", "Home Phone", "Telefon privat"}))
    return CsvLayout::kOutlook;
  return std::nullopt;
}

bool ReadCsvContacts(std::string_view text, std::optional<CsvLayout> wanted, const ContactSink& take,
                     ImportError& error, CsvLayout& found) {
  CsvReader rows(text, GuessCsvSeparator(text));
  // A row that is no CSV is named before anything wrong with a row that is.
  auto refuse = [&](ImportError wrong) {
    if (rows.NoMalformedRowLeft(error)) error = std::move(wrong);
    return false;
  };
  switch (rows.Next(error)) {
    case CsvReader::Step::kRow: break;
    case CsvReader::Step::kEnd: error = {0, "Die Datei enthält keine Kopfzeile."}; return false;
    case CsvReader::Step::kMalformed: return false;
  }
  const std::span<const std::string_view> names = rows.Fields();
  const int header_line = rows.Line();
  auto layout = CsvLayoutOfHeader(names);
  const std::string line = "Zeile " + std::to_string(header_line) + ": ";
  if (!layout) return refuse({header_line, line + "die Kopfzeile ist keine von Google, Outlook oder Thunderbird"});
  if (wanted) {
    const bool google_wanted = *wanted == CsvLayout::kGoogle || *wanted == CsvLayout::kGoogleOld;
    const bool google_found = *layout == CsvLayout::kGoogle || *layout == CsvLayout::kGoogleOld;
    if (google_wanted ? !google_found : *layout != *wanted) {
      return refuse({header_line, line + "die Kopfzeile ist keine von " + LayoutName(*wanted) + " (sondern von " +
                                      LayoutName(*layout) + ")"});
    }
  }
  found = *layout;
  // Each column's name is looked at once, not once in every row.
  CsvHeader header(names, *layout);
  header.SetDateOrder(DateOrderOfTheDates(text, header));
  CsvRowReader reader(header);
  Contact contact;  // one for every row, its texts' room used again
  CsvReader::Step step;
  while ((step = rows.Next(error)) == CsvReader::Step::kRow) {
    ClearContact(contact);
    if (reader.Read(rows.Fields(), rows.Line(), contact)) take(contact);
  }
  return step == CsvReader::Step::kEnd;
}

std::string GoogleCsvHeader() {
  return CsvLine({"First Name",
                  "Middle Name",
                  "Last Name",
                  "Name Prefix",
                  "Name Suffix",
                  "Organization Name",
                  "Organization Title",
                  "Birthday",
                  "Notes",
                  "E-mail 1 - Label",
                  "E-mail 1 - Value",
                  "E-mail 2 - Label",
                  "E-mail 2 - Value",
                  "Phone 1 - Label",
                  "Phone 1 - Value",
                  "Phone 2 - Label",
                  "Phone 2 - Value",
                  "Phone 3 - Label",
                  "Phone 3 - Value",
                  "Phone 4 - Label",
                  "Phone 4 - Value",
                  "Address 1 - Label",
                  "Address 1 - Street",
                  "Address 1 - City",
                  "Address 1 - Postal Code"});
}

std::string GoogleCsvRow(const Contact& c) {
  std::string birthday;
  if (auto date = BirthDateFromContact(c.birthday, kAfterEveryDate)) birthday = IsoDate(*date, false);
  auto labelled = [](std::string_view value, const char* label) { return value.empty() ? "" : label; };
  const bool has_address = !c.street.empty() || !c.city.empty() || !c.postcode.empty();
  const RowContacts row = RowContactsOf(c);
  const ContactExtra* email1 = row.emails.size() > 0 ? row.emails[0] : nullptr;
  const ContactExtra* email2 = row.emails.size() > 1 ? row.emails[1] : nullptr;
  // Google keeps several numbers of one label in one cell, " ::: " between them.
  std::string mobiles;
  for (const ContactExtra* mobile : row.mobiles) mobiles += (mobiles.empty() ? "" : " ::: ") + mobile->value;
  return CsvLine({c.given,
                  c.additional,
                  c.family,
                  c.prefix,
                  c.suffix,
                  c.organisation,
                  c.job_title,
                  birthday,
                  CsvNote(c, !birthday.empty(), {}),
                  ExtraLabel(email1),
                  ExtraValue(email1),
                  ExtraLabel(email2),
                  ExtraValue(email2),
                  labelled(c.home_phone, "Home"),
                  c.home_phone,
                  labelled(c.work_phone, "Work"),
                  c.work_phone,
                  labelled(c.fax, "Work Fax"),
                  c.fax,
                  labelled(mobiles, "Mobile"),
                  mobiles,
                  has_address ? "Home" : "",
                  c.street,
                  c.city,
                  c.postcode});
}

std::string OutlookCsvHeader() {
  return CsvLine({"Title", "First Name", "Middle Name", "Last Name", "Suffix", "Company", "Job Title", "Home Street",
                  "Home City", "Home Postal Code", "Home Phone", "Business Phone", "Business Fax", "Mobile Phone",
                  "E-mail Address", "E-mail 2 Address", "Birthday", "Notes"});
}

std::string OutlookCsvRow(const Contact& c) {
  std::string birthday;
  if (auto date = BirthDateFromContact(c.birthday, kAfterEveryDate)) birthday = OutlookDate(*date);
  // Outlook has no labels for its e-mail addresses and one mobile column: a labelled address
  // and a second mobile number stay in the note as the remark lines they were.
  const RowContacts row = RowContactsOf(c);
  std::vector<const ContactExtra*> emails, in_note;
  for (const ContactExtra* email : row.emails) (ExtraLabel(email).empty() ? emails : in_note).push_back(email);
  for (std::size_t i = 1; i < row.mobiles.size(); ++i) in_note.push_back(row.mobiles[i]);
  return CsvLine(
      {c.prefix, c.given, c.additional, c.family, c.suffix, c.organisation, c.job_title, c.street, c.city, c.postcode,
       c.home_phone, c.work_phone, c.fax, ExtraValue(row.mobiles.empty() ? nullptr : row.mobiles[0]),
       ExtraValue(emails.size() > 0 ? emails[0] : nullptr), ExtraValue(emails.size() > 1 ? emails[1] : nullptr),
       birthday, CsvNote(c, !birthday.empty(), in_note)});
}

}  // namespace brevanto
