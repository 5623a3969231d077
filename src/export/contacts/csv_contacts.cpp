/*
 * Reads contact tables exported by Google, Outlook or Thunderbird into Contact records and writes
 * records back as Google or Outlook rows. ReadCsvContacts splits the text, settles the layout from
 * the header and turns each header name into a CsvColumn once; a fresh RowBuilder per row then
 * takes the cells from left to right. Header names are compared in the form Folded gives them, so
 * table keys and lookups both go through it. After the last cell FlushPending has to run before
 * Finish, which moves the contact out. Many cells without a field of their own end as ranked
 * extras.
 */
#include "export/contacts/csv_contacts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "export/contacts/birthday.h"
#include "export/contacts/csv_table.h"
#include "export/contacts/field_mapping.h"
#include "export/contacts/text_encoding.h"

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
  // The capitals changed below all begin with the octet 0xC3, so a text without it is finished
  // after one pass.
  if (!umlauts) return out;
  // Ä Ö Ü to ä ö ü: the second octet of each is 0x20 lower than that of its small letter.
  for (std::size_t at = 0; at + 1 < out.size(); ++at) {
    if (out[at] != '\xC3') continue;
    // The second octet counts only behind 0xC3, because the same octet also occurs in other
    // characters, such as the 0x84 in ń (C5 84).
    const char second = out[at + 1];
    if (second == '\x84' || second == '\x96' || second == '\x9C') out[at + 1] = static_cast<char>(second + 0x20);
  }
  return out;
}

// What a plain column, one outside the numbered groups, means for a contact. kDerived marks known
// columns whose cells are dropped; an unknown column has no slot at all, and its cells become
// extras.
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

// Maps folded header names, English and German, to slots. The map is built on the first call and
// shared afterwards. A name listed under two slots would keep the later one.
const std::map<std::string, Slot>& ColumnSlots() {
  static const std::map<std::string, Slot> slots = [] {
    std::map<std::string, Slot> m;
    auto add = [&](Slot slot, std::initializer_list<const char*> names) {
      for (const char* name : names) m[Folded(name)] = slot;
    };
    add(Slot::kGiven, {"First Name", "Given Name", "Vorname"});
    add(Slot::kAdditional, {"Middle Name", "Additional Name", "Weitere Vornamen"});
    add(Slot::kFamily, {"Last Name", "Family Name", "Nachname"});
    add(Slot::kPrefix, {"Name Prefix", "Title", "Anrede"});
    add(Slot::kSuffix, {"Name Suffix", "Suffix"});
    add(Slot::kFormattedName, {"Name", "Display Name", "Anzeigename"});
    add(Slot::kOrganisation, {"Organization Name", "Company", "Firma", "Organization", "Organisation"});
    add(Slot::kJobTitle, {"Organization Title", "Job Title", "Position", "Arbeitstitel"});
    add(Slot::kHomeStreet, {"Home Street", "Straße privat", "Home Address", "Privat: Adresse"});
    add(Slot::kHomeStreetMore, {"Home Street 2", "Home Street 3", "Straße privat 2", "Straße privat 3",
                                "Home Address 2", "Privat: Adresse 2"});
    add(Slot::kHomeCity, {"Home City", "Ort privat", "Privat: Ort"});
    add(Slot::kHomePostcode, {"Home Postal Code", "Postleitzahl privat", "Home ZipCode", "Privat: PLZ"});
    add(Slot::kHomeRegion, {"Home State", "Bundesland/Kanton privat", "Privat: Bundesland"});
    add(Slot::kHomeCountry, {"Home Country/Region", "Land/Region privat", "Home Country", "Privat: Land"});
    add(Slot::kWorkStreet, {"Business Street", "Straße geschäftlich", "Work Address", "Dienstlich: Adresse"});
    add(Slot::kWorkCity, {"Business City", "Ort geschäftlich", "Work City", "Dienstlich: Ort"});
    add(Slot::kWorkPostcode, {"Business Postal Code", "Postleitzahl geschäftlich", "Work ZipCode", "Dienstlich: PLZ"});
    add(Slot::kWorkCountry,
        {"Business Country/Region", "Land/Region geschäftlich", "Work Country", "Dienstlich: Land"});
    add(Slot::kHomePhone, {"Home Phone", "Telefon privat", "Tel. privat"});
    add(Slot::kWorkPhone, {"Business Phone", "Telefon geschäftlich", "Work Phone", "Tel. dienstlich"});
    add(Slot::kFax, {"Business Fax", "Fax geschäftlich", "Fax Number", "Fax-Nummer"});
    add(Slot::kHomeFax, {"Home Fax", "Fax privat"});
    add(Slot::kMobile, {"Mobile Phone", "Mobiltelefon", "Mobile Number", "Mobil-Tel.-Nr."});
    add(Slot::kOtherPhone,
        {"Home Phone 2", "Telefon privat 2", "Business Phone 2", "Telefon geschäftlich 2", "Other Phone",
         "Weiteres Telefon", "Car Phone", "Autotelefon", "Company Main Phone", "Telefon Firma", "Primary Phone",
         "Haupttelefon", "Pager", "Pager Number", "Pager-Nummer", "Other Fax", "Weiteres Fax"});
    add(Slot::kEmail, {"E-mail Address", "E-mail 2 Address", "E-mail 3 Address", "E-Mail-Adresse", "E-Mail 2: Adresse",
                       "E-Mail 3: Adresse", "Primary Email", "Secondary Email", "Primäre E-Mail-Adresse",
                       "Sekundäre E-Mail-Adresse"});
    add(Slot::kWeb, {"Web Page", "Webseite", "Web Page 1", "Web Page 2", "Webseite 1", "Webseite 2"});
    add(Slot::kBirthday, {"Birthday", "Geburtstag"});
    add(Slot::kBirthYear, {"Birth Year", "Geburtsjahr"});
    add(Slot::kBirthMonth, {"Birth Month", "Geburtsmonat"});
    add(Slot::kBirthDayOfMonth, {"Birth Day"});
    add(Slot::kNotes, {"Notes", "Notizen"});
    add(Slot::kGroups, {"Labels", "Group Membership", "Categories", "Kategorien"});
    // Columns another column already holds, or the tool's own bookkeeping.
    add(Slot::kDerived,
        {"File As", "Speichern unter", "E-mail Type", "E-Mail-Typ", "E-mail Display Name", "E-Mail: Angezeigter Name",
         "E-mail 2 Type", "E-Mail 2: Typ", "E-mail 2 Display Name", "E-Mail 2: Angezeigter Name", "E-mail 3 Type",
         "E-Mail 3: Typ", "E-mail 3 Display Name", "E-Mail 3: Angezeigter Name", "Initials", "Initialen", "Photo"});
    return m;
  }();
  return slots;
}

// Values an Outlook export writes into columns nobody filled in.
bool IsEmptyDefault(std::string_view value) {
  // The entries have to be in lower case, since the value is folded before the lookup. Only
  // birthdays and columns without group or slot are tested, so a note reading "normal" is kept.
  static const std::set<std::string> defaults = {"0/0/00", "0.0.00", "00.00.00", "00.00.0000",  "normal",
                                                 "false",  "falsch", "aus",      "unspecified", "nicht angegeben"};
  return defaults.count(Folded(value)) > 0;
}

// A Google column of a numbered group: "Phone 2 - Value" gives kind "phone",
// number 2 and part "value".
struct GroupColumn {
  std::string kind;
  int number = 0;
  std::string part;
};

// In "phone 2 - value" the separator is found at 7 and the blank before the number at 5, so the
// kind is the first 5 characters, the number starts at 6 and the part at 10. A name without " - ",
// or without digits right before it, is no group column and is left to ColumnSlots.
std::optional<GroupColumn> GoogleGroupColumn(const std::string& folded) {
  std::size_t dash = folded.find(" - ");
  if (dash == std::string::npos) return std::nullopt;
  // The search starts left of the separator; its own blank would otherwise be found and leave no
  // room for a number.
  std::size_t blank = folded.rfind(' ', dash - 1);
  if (blank == std::string::npos || blank + 1 >= dash) return std::nullopt;
  const std::string number = folded.substr(blank + 1, dash - blank - 1);
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return GroupColumn{folded.substr(0, blank), std::stoi(number), folded.substr(dash + 3)};
}

// Google writes several values of one cell separated by " ::: ", labels with a
// leading "* " for its own groups.
std::vector<std::string> GoogleValues(const std::string& cell) {
  std::vector<std::string> values;
  std::size_t start = 0;
  // "a ::: b" is cut at 1, and the next start is 1 + 5 = 6, which gives "b". Blank pieces are left
  // out, so a separator at the end of the cell adds no value.
  while (start <= cell.size()) {
    std::size_t end = cell.find(" ::: ", start);
    if (end == std::string::npos) end = cell.size();
    const std::string value = cell.substr(start, end - start);
    if (!Trimmed(value).empty()) values.push_back(value);
    if (end == cell.size()) break;
    start = end + 5;
  }
  return values;
}

std::string GoogleLabel(std::string label) {
  if (label.rfind("* ", 0) == 0) label = label.substr(2);
  return label;
}

struct PostalAddress {
  std::string street, city, postcode, region, country, po_box, label;
  // The label does not count: a group can have a label cell and no address parts, and
  // AddressesHomeFirst has to pass over such an entry.
  bool Empty() const {
    return street.empty() && city.empty() && postcode.empty() && region.empty() && country.empty() && po_box.empty();
  }
  std::string Text() const {
    return JoinedNonEmpty({street, JoinedNonEmpty({postcode, city}, " "), region, country, po_box}, ", ");
  }
};

// A column of the header row as every row's cells are taken by it: its name,
// and the numbered group or the slot that name gives.
struct CsvColumn {
  // A numbered group wins over a slot. With neither, RowBuilder::Take treats the cell as an extra
  // named after the header.
  explicit CsvColumn(const std::string& name) : header(name), group(GoogleGroupColumn(Folded(name))) {
    if (group) {
      group_key = group->kind + " " + std::to_string(group->number);
    } else if (auto it = ColumnSlots().find(Folded(name)); it != ColumnSlots().end()) {
      slot = it->second;
    }
  }
  std::string header;
  std::optional<GroupColumn> group;
  std::string group_key;  // "phone 2": the group a label and its value share
  std::optional<Slot> slot;
};

// Collects the cells of one row into a Contact. A group's label may come after its value, and the
// parts of an address are spread over several columns, so both are held back: values in pending_,
// addresses in home_, work_ and google_addresses_. A builder serves one row only: Take for the
// cells, then FlushPending, then Finish once.
class RowBuilder {
 public:
  RowBuilder(CsvLayout layout, int line) : layout_(layout) { contact_.line = line; }

  void Take(const CsvColumn& column, const std::string& value) {
    // An empty label cell is not recorded either; the value of its group then waits for
    // FlushPending and is taken as unlabelled.
    if (Trimmed(value).empty()) return;
    const std::string& header = column.header;
    if (column.group) return TakeGroup(*column.group, column.group_key, header, value);
    if (!column.slot) {
      if (!IsEmptyDefault(value)) Extra(std::string(Trimmed(header)), value, kRankOther);
      return;
    }
    Slot slot = *column.slot;
    // Thunderbird's German export calls the day of the month "Geburtstag".
    if (slot == Slot::kBirthday && layout_ == CsvLayout::kThunderbird) slot = Slot::kBirthDayOfMonth;
    TakeSlot(slot, header, value);
  }

  // Settles what needs the whole row: the birthday from its separate columns and the choice of the
  // main address. Addresses after the first become extras. Values still in pending_ are not looked
  // at here, which is why FlushPending has to come first.
  Contact Finish() {
    TakeBirthday();
    std::vector<PostalAddress*> addresses = AddressesHomeFirst();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      PostalAddress& a = *addresses[i];
      if (i == 0) {
        TakeFirstAddress(a);
      } else {
        Extra(a.label.empty() ? "Adresse" : "Adresse (" + GoogleLabel(a.label) + ")", a.Text(), kRankAddress);
      }
    }
    return std::move(contact_);
  }

 private:
  // The birthday of the day, month and year columns; without day and month their text goes on as an extra.
  void TakeBirthday() {
    if (!birth_month_.empty() && !birth_day_.empty()) {
      auto pad = [](const std::string& part) { return part.size() == 1 ? "0" + part : part; };
      // Month 4 and day 7 give "1970-04-07" with the year 1970 and "--04-07" without a year, where
      // a single "-" takes its place.
      contact_.birthday = (birth_year_.empty() ? "-" : birth_year_) + "-" + pad(birth_month_) + "-" + pad(birth_day_);
    } else {
      // Rows with none of the three values come here too; the joined text is then empty and Extra
      // drops it.
      Extra("Geburtstag", JoinedNonEmpty({birth_day_, birth_month_, birth_year_}, "."), kRankOther);
    }
  }

  // The row's addresses that are not empty: the home address, or the first other one when
  // there is none, first.
  std::vector<PostalAddress*> AddressesHomeFirst() {
    std::vector<PostalAddress*> addresses;
    addresses.reserve(google_addresses_.size() + 2);
    if (!home_.Empty()) addresses.push_back(&home_);
    // The map runs by group number. The first address labelled home moves to the front unless the
    // home columns already gave one; further ones keep their place. The pointers stay valid
    // because the map gets no new entries while Finish runs.
    for (auto& [number, address] : google_addresses_) {
      if (address.Empty()) continue;
      // GoogleLabel takes off the mark of a built-in group, so "* Home" counts as home too.
      const bool home = Folded(GoogleLabel(address.label)) == "home";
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
    contact_.street = std::move(a.street);
    contact_.city = std::move(a.city);
    contact_.postcode = std::move(a.postcode);
    if (!a.region.empty()) Extra("Region", a.region, kRankOther);
    if (!a.country.empty()) Extra("Land", a.country, kRankOther);
    if (!a.po_box.empty()) Extra("Postfach", a.po_box, kRankAddress);
  }

  // Blank values end here, so callers may pass a text that can be empty, as TakeBirthday and the
  // kGroups case do.
  void Extra(std::string label, std::string value, int rank) {
    if (Trimmed(value).empty()) return;
    contact_.extras.push_back({std::move(label), std::string(Trimmed(value)), rank});
  }

  // The first value taken keeps the field and later ones go on as extras, so the order of the
  // columns decides.
  void SetOrExtra(std::string& field, const std::string& value, const std::string& label, int rank) {
    if (field.empty()) {
      field = value;
    } else {
      Extra(label, value, rank);
    }
  }

  void TakeSlot(Slot slot, const std::string& header, const std::string& value) {
    const std::string label(Trimmed(header));
    switch (slot) {
      case Slot::kGiven: contact_.given = value; break;
      case Slot::kAdditional: contact_.additional = value; break;
      case Slot::kFamily: contact_.family = value; break;
      case Slot::kPrefix: contact_.prefix = value; break;
      case Slot::kSuffix: Extra("Namenszusatz", value, kRankOther); break;
      case Slot::kFormattedName: contact_.formatted_name = value; break;
      case Slot::kOrganisation: SetOrExtra(contact_.organisation, value, "Firma", kRankOther); break;
      case Slot::kJobTitle: SetOrExtra(contact_.job_title, value, "Position", kRankOther); break;
      // The street goes in front of what is already there and further lines go behind it, so the
      // order of the columns does not matter: "Hinterhaus" taken first and "Weg 1" second still
      // give "Weg 1, Hinterhaus".
      case Slot::kHomeStreet: home_.street = JoinedNonEmpty({value, home_.street}, ", "); break;
      case Slot::kHomeStreetMore: home_.street = JoinedNonEmpty({home_.street, value}, ", "); break;
      case Slot::kHomeCity: home_.city = value; break;
      case Slot::kHomePostcode: home_.postcode = value; break;
      case Slot::kHomeRegion: home_.region = value; break;
      case Slot::kHomeCountry: home_.country = value; break;
      case Slot::kWorkStreet:
        work_.street = value;
        // Finish shows this label when another address comes first: the extra is then named
        // "Adresse (dienstlich)".
        work_.label = "dienstlich";
        break;
      case Slot::kWorkCity:
        work_.city = value;
        work_.label = "dienstlich";
        break;
      case Slot::kWorkPostcode:
        work_.postcode = value;
        work_.label = "dienstlich";
        break;
      case Slot::kWorkCountry:
        work_.country = value;
        work_.label = "dienstlich";
        break;
      case Slot::kHomePhone: SetOrExtra(contact_.home_phone, value, label, kRankPhone); break;
      case Slot::kWorkPhone: SetOrExtra(contact_.work_phone, value, label, kRankPhone); break;
      case Slot::kFax: SetOrExtra(contact_.fax, value, label, kRankPhone); break;
      // Private and business fax share one field. The column that comes first gets it; the other
      // becomes an extra under its own header.
      case Slot::kHomeFax: SetOrExtra(contact_.fax, value, label, kRankPhone); break;
      case Slot::kMobile: Extra("Mobil", value, kRankMobile); break;
      case Slot::kOtherPhone: Extra(label, value, kRankPhone); break;
      case Slot::kEmail: Extra("E-Mail", value, kRankEmail); break;
      case Slot::kWeb: Extra("Web", value, kRankWeb); break;
      case Slot::kBirthday:
        // The text of an unfilled date, such as "0.0.00", is dropped here; other text is stored as
        // it stands.
        if (!IsEmptyDefault(value)) contact_.birthday = value;
        break;
      // Year, month and day may come in any order, so they are kept apart until TakeBirthday joins
      // them.
      case Slot::kBirthYear: birth_year_ = std::string(Trimmed(value)); break;
      case Slot::kBirthMonth: birth_month_ = std::string(Trimmed(value)); break;
      case Slot::kBirthDayOfMonth: birth_day_ = std::string(Trimmed(value)); break;
      case Slot::kNotes: TakeNotes(value); break;
      case Slot::kGroups: {
        std::vector<std::string> kept;
        // Built-in groups are left out: "* myContacts ::: Freunde" leaves "Freunde". A cell with
        // built-in groups only gives an empty text and so no extra.
        for (const std::string& group : GoogleValues(value))
          if (group.rfind("* ", 0) != 0) kept.push_back(group);
        std::string text;
        for (const std::string& group : kept) text = JoinedNonEmpty({text, group}, ", ");
        Extra("Gruppen", text, kRankOther);
        break;
      }
      case Slot::kDerived: break;
    }
  }

  void TakeNotes(const std::string& value) {
    for (std::string& line : TextLines(value)) contact_.note_lines.push_back(std::move(line));
  }

  void TakeGroup(const GroupColumn& column, const std::string& key, const std::string& header,
                 const std::string& value) {
    const std::string_view kind = column.kind, part = column.part;
    // Labels are sorted out before the kinds because an address group has one as well. After
    // addresses and organisations are dealt with, a part other than the value becomes an extra
    // under its header.
    if (part == "label" || part == "type") return TakeGroupLabel(column, key, value);
    if (kind == "address") return TakeAddressPart(column, key, value);
    if (kind == "organization") return TakeOrganisationPart(part, header, value);
    if (part != "value") return Extra(std::string(Trimmed(header)), value, kRankOther);
    // The label decides whether a phone number is a home, work, mobile or fax number, so a value
    // that comes before its label cannot be placed yet.
    if (!labels_.count(key)) {
      pending_[key] = GoogleValues(value);  // resolved when the label comes, or at the end
      pending_order_.push_back(key);
      pending_kind_[key] = column.kind;
      return;
    }
    // A single value goes on without a list being built; GoogleValues would return just this
    // value.
    if (value.find(" ::: ") == std::string::npos) return TakeGroupValue(column.kind, key, value);  // one value
    for (const std::string& v : GoogleValues(value)) TakeGroupValue(column.kind, key, v);
  }

  void TakeGroupLabel(const GroupColumn& column, const std::string& key, const std::string& value) {
    // Stored before the waiting values are handed on, because TakeGroupValue reads the label from
    // labels_.
    labels_[key] = value;
    // A label may stand after its value: phones and e-mails wait for it.
    auto pending = pending_.find(key);
    if (pending != pending_.end()) {
      // A copy is needed, since the erase destroys the list in the map. Erasing also keeps
      // FlushPending from taking the same values a second time.
      const auto values = pending->second;
      pending_.erase(pending);
      for (const std::string& v : values) TakeGroupValue(column.kind, key, v);
    }
    // Makes the address entry if none of its parts has come yet.
    if (column.kind == "address") google_addresses_[column.number].label = value;
  }

  void TakeAddressPart(const GroupColumn& column, const std::string& key, const std::string& v) {
    // The parts of one address come from separate columns and meet in the entry of their group
    // number, which is made on first use.
    PostalAddress& a = google_addresses_[column.number];
    if (auto label = labels_.find(key); label != labels_.end()) a.label = label->second;
    const std::string_view part = column.part;
    if (part == "street") a.street = v;
    else if (part == "city") a.city = v;
    else if (part == "postal code") a.postcode = v;
    else if (part == "region") a.region = v;
    else if (part == "country") a.country = v;
    else if (part == "po box") a.po_box = v;
    else if (part == "extended address") a.street = JoinedNonEmpty({a.street, v}, ", ");
    // "Formatted" repeats the parts
  }

  void TakeOrganisationPart(std::string_view part, const std::string& header, const std::string& value) {
    // Several organisation groups share the two fields: the first name and the first title stay,
    // later ones become extras. The part "yomi name" is dropped.
    if (part == "name") SetOrExtra(contact_.organisation, value, "Firma", kRankOther);
    else if (part == "title") SetOrExtra(contact_.job_title, value, "Position", kRankOther);
    else if (part != "yomi name") Extra(std::string(Trimmed(header)), value, kRankOther);
  }

  // Places one value by its kind and label. Comparisons use the folded label, while extras show it
  // as written, without the "* " mark. A label that never came counts as empty.
  void TakeGroupValue(const std::string& kind, const std::string& key, const std::string& value) {
    const auto given = labels_.find(key);
    const std::string label = given == labels_.end() ? std::string() : GoogleLabel(given->second);
    const std::string folded = Folded(label);
    if (kind == "e-mail") return Extra(label.empty() ? "E-Mail" : "E-Mail (" + label + ")", value, kRankEmail);
    if (kind == "website") return Extra("Web", value, kRankWeb);
    if (kind == "phone") {
      // "mobil" and "fax" may stand anywhere in the label, so "Mobile" and "Work Fax" are found,
      // while "work" and "home" have to be the whole label. "Work Fax" therefore fills the fax
      // field and not the work phone.
      if (folded.find("mobil") != std::string::npos || folded == "cell") return Extra("Mobil", value, kRankMobile);
      if (folded.find("fax") != std::string::npos) return SetOrExtra(contact_.fax, value, label, kRankPhone);
      if (folded == "work") return SetOrExtra(contact_.work_phone, value, label, kRankPhone);
      // A number without a label counts as the home phone; if that field is taken, it becomes an
      // extra named "Telefon".
      if (folded == "home" || folded.empty() || folded == "main")
        return SetOrExtra(contact_.home_phone, value, label.empty() ? "Telefon" : label, kRankPhone);
      return Extra(label, value, kRankPhone);
    }
    // Kinds other than the three above become extras, named by their label or, without one, by the
    // kind.
    Extra(label.empty() ? kind : label, value, kRankOther);
  }

 public:
  // Values whose label never came.
  void FlushPending() {
    // Keys whose label did come have already left pending_ and are passed over. The others are
    // placed with an empty label.
    for (const std::string& key : pending_order_) {
      auto it = pending_.find(key);
      if (it == pending_.end()) continue;
      for (const std::string& v : it->second) TakeGroupValue(pending_kind_[key], key, v);
    }
    pending_.clear();
  }

 private:
  CsvLayout layout_;
  Contact contact_;
  PostalAddress home_, work_;
  // Keyed by group number, which also sets the order of these addresses in Finish.
  std::map<int, PostalAddress> google_addresses_;
  // Keyed by the group, such as "phone 2"; the label is kept as it came, "* " mark included.
  std::map<std::string, std::string> labels_;
  std::map<std::string, std::vector<std::string>> pending_;
  // The map above sorts its keys as text, "phone 10" before "phone 2"; this list keeps the order
  // in which the values came.
  std::vector<std::string> pending_order_;
  // The kind for each waiting key, since FlushPending has no column at hand to take it from.
  std::map<std::string, std::string> pending_kind_;
  std::string birth_year_, birth_month_, birth_day_;
  // Set once a Google address labelled home stands in front, so that a second one does not take
  // its place.
  bool first_is_home_ = false;
};

// One of the wanted names is enough, so a layout that needs two columns takes two calls. The set
// has to hold folded names.
bool HasColumn(const std::set<std::string>& names, std::initializer_list<const char*> wanted) {
  for (const char* name : wanted)
    if (names.count(Folded(name))) return true;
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

// The note of an export row: the remark lines, and a GEBOREN the row cannot
// hold as a date.
std::string CsvNote(const Contact& c, bool birthday_written) {
  std::string geboren = c.birthday_text;
  // A birthday_text that is set wins. Otherwise the line is made only where the row's date column
  // stayed empty, the contact has a birthday and BirthDateFromContact can read it.
  if (geboren.empty() && !birthday_written && !c.birthday.empty()) {
    if (auto date = BirthDateFromContact(c.birthday, CalendarDate{9999, 12, 31, 0})) geboren = GeborenText(*date);
  }
  std::string note;
  for (std::size_t i = 0; i < c.note_lines.size(); ++i) {
    if (i > 0) note += '\n';
    note += c.note_lines[i];
  }
  if (!geboren.empty()) {
    // The GEBOREN line follows at least two remark lines, empty ones where there are fewer.
    const std::size_t written = c.note_lines.size();
    const std::size_t added = std::max<std::size_t>(written, 2) + 1 - written;  // lines, the GEBOREN line included
    // Without remark lines added is 3, but there is no line to end first, so 2 breaks are written.
    // One remark line gets 2 breaks, two or more get 1. GEBOREN thus stands on the third line
    // after up to two remark lines and on the sixth after five.
    note.append(written == 0 ? added - 1 : added, '\n');
    note += kGeborenNotePrefix;
    note += geboren;
  }
  return note;
}

}  // namespace

// The first match wins, so the order matters. A kGoogleOld table may have numbered value columns
// as well and is tested before kGoogle. Thunderbird comes before Outlook: a header with both
// "Display Name" and "Home Phone" would otherwise count as Outlook.
std::optional<CsvLayout> CsvLayoutOfHeader(const std::vector<std::string>& header) {
  std::set<std::string> names;
  bool google_groups = false;
  for (const std::string& column : header) {
    names.insert(Folded(column));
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

// Returns true with contacts and found filled, or false with error set. The old contacts are
// cleared only once the header is accepted, and after a bad row the vector holds the records
// before it, so the result counts only on true.
bool ReadCsvContacts(std::string_view text, std::optional<CsvLayout> wanted, std::vector<Contact>& contacts,
                     ImportError& error, CsvLayout& found) {
  std::vector<CsvRow> rows;
  if (!ReadCsvRows(text, GuessCsvSeparator(text), rows, error)) return false;
  if (rows.empty()) {
    error = {0, "Die Datei enthält keine Kopfzeile."};
    return false;
  }
  const CsvRow& header = rows.front();
  auto layout = CsvLayoutOfHeader(header.fields);
  const std::string line = "Zeile " + std::to_string(header.line) + ": ";
  if (!layout) {
    error = {header.line, line + "die Kopfzeile ist keine von Google, Outlook oder Thunderbird"};
    return false;
  }
  if (wanted) {
    // A caller who asks for Google gets either of its two layouts accepted; the others have to
    // match exactly.
    const bool google_wanted = *wanted == CsvLayout::kGoogle || *wanted == CsvLayout::kGoogleOld;
    const bool google_found = *layout == CsvLayout::kGoogle || *layout == CsvLayout::kGoogleOld;
    if (google_wanted ? !google_found : *layout != *wanted) {
      error = {header.line, line + "die Kopfzeile ist keine von " + LayoutName(*wanted) + " (sondern von " +
                                LayoutName(*layout) + ")"};
      return false;
    }
  }
  found = *layout;
  // Each column's name is looked at once, not once in every row.
  std::vector<CsvColumn> columns(header.fields.begin(), header.fields.end());
  contacts.clear();
  contacts.reserve(rows.size() - 1);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // Tested before the number of fields, so a row of separators alone is no error even where it
    // is longer than the header.
    if (std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return Trimmed(f).empty(); }))
      continue;
    // A shorter row is accepted, and its missing cells are just not taken. A longer one has to
    // stop here, because the loop below would index past the end of columns.
    if (row.fields.size() > header.fields.size()) {
      error = {row.line, "Zeile " + std::to_string(row.line) + ": mehr Felder (" + std::to_string(row.fields.size()) +
                             ") als die Kopfzeile Spalten hat (" + std::to_string(header.fields.size()) + ")"};
      return false;
    }
    RowBuilder builder(*layout, row.line);
    for (std::size_t c = 0; c < row.fields.size(); ++c) builder.Take(columns[c], row.fields[c]);
    builder.FlushPending();
    contacts.push_back(builder.Finish());
  }
  return true;
}

// The names have to stay in the order of the fields in GoogleCsvRow. CsvLayoutOfHeader recognises
// this header as kGoogle, by "Organization Name" or by a column such as "Phone 1 - Value".
std::string GoogleCsvHeader() {
  return CsvLine({"First Name", "Middle Name", "Last Name", "Name Prefix", "Name Suffix", "Organization Name",
                  "Organization Title", "Birthday", "Notes", "Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Label",
                  "Phone 2 - Value", "Phone 3 - Label", "Phone 3 - Value", "Address 1 - Label", "Address 1 - Street",
                  "Address 1 - City", "Address 1 - Postal Code"});
}

std::string GoogleCsvRow(const Contact& c) {
  std::string birthday;
  // If no date comes out, birthday stays empty and CsvNote is told so, which lets it put the
  // birthday into the notes where it can.
  if (auto date = BirthDateFromContact(c.birthday, CalendarDate{9999, 12, 31, 0})) birthday = IsoDate(*date, false);
  // A label is written only beside a value, so an unused phone group has two empty cells.
  // TakeGroupValue sends "Home", "Work" and "Work Fax" back to the fields they come from here.
  auto labelled = [](const std::string& value, const char* label) { return value.empty() ? "" : label; };
  const bool has_address = !c.street.empty() || !c.city.empty() || !c.postcode.empty();
  return CsvLine({c.given, c.additional, c.family, c.prefix, c.suffix, c.organisation, c.job_title, birthday,
                  CsvNote(c, !birthday.empty()), labelled(c.home_phone, "Home"), c.home_phone,
                  labelled(c.work_phone, "Work"), c.work_phone, labelled(c.fax, "Work Fax"), c.fax,
                  has_address ? "Home" : "", c.street, c.city, c.postcode});
}

// The names have to stay in the order of the fields in OutlookCsvRow. "Title" holds the prefix, as
// ColumnSlots has it; the job has its own column.
std::string OutlookCsvHeader() {
  return CsvLine({"Title", "First Name", "Middle Name", "Last Name", "Suffix", "Company", "Job Title", "Home Street",
                  "Home City", "Home Postal Code", "Home Phone", "Business Phone", "Business Fax", "Birthday",
                  "Notes"});
}

std::string OutlookCsvRow(const Contact& c) {
  std::string birthday;
  if (auto date = BirthDateFromContact(c.birthday, CalendarDate{9999, 12, 31, 0})) birthday = OutlookDate(*date);
  // Phones and fax need no labels here, as each has a fixed column. The empty or filled birthday
  // steers CsvNote in the same way as in GoogleCsvRow.
  return CsvLine({c.prefix, c.given, c.additional, c.family, c.suffix, c.organisation, c.job_title, c.street, c.city,
                  c.postcode, c.home_phone, c.work_phone, c.fax, birthday, CsvNote(c, !birthday.empty())});
}

}  // namespace brevanto
