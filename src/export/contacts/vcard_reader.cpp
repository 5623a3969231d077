#include "export/contacts/vcard_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/contacts/text_encoding.h"
#include "export/contacts/vcard_lines.h"
#include "export/contacts/vcard_writer.h"

namespace brevanto {

namespace {

// Lower case of the ASCII letters; every other byte stays (as in the C locale).
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether text is upper, without regard to the case of ASCII letters; upper is upper case.
bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (UpperAscii(text[i]) != upper[i]) return false;
  return true;
}

// Whether a property is BEGIN:VCARD or END:VCARD.
bool IsCardMark(const VCardProperty& p) {
  const std::string_view name = p.name;
  return (name == "BEGIN" || name == "END") && EqualsUpper(Trimmed(p.value), "VCARD");
}

// The name parts of one N component: several values (separated by commas)
// joined by blanks.
std::string NamePart(std::string_view raw) {
  if (raw.find(',') == std::string_view::npos) {
    // One value: no comma, escaped or not, to split at.
    std::string value = UnescapedText(raw);
    if (Trimmed(value).empty()) value.clear();
    return value;
  }
  std::string out;
  for (const std::string& value : SplitValue(raw, ',')) {
    if (Trimmed(value).empty()) continue;
    if (!out.empty()) out += ' ';
    out += value;
  }
  return out;
}

// An Apple-style group label ("_$!<Mobile>!$_") as its plain word.
std::string PlainLabel(std::string label) {
  if (label.rfind("_$!<", 0) == 0 && label.size() >= 8 && label.compare(label.size() - 4, 4, ">!$_") == 0)
    label = label.substr(4, label.size() - 8);
  return label;
}

// An ADR property's parts, as written: post box, extended, street, locality, region, postal
// code, country.
struct Address {
  std::array<std::string_view, 7> parts;
  bool home = false;
  std::string_view label;

  std::string Part(std::size_t i) const { return UnescapedText(parts[i]); }
};

std::string AddressText(const Address& a) {
  return JoinedNonEmpty(
      {a.Part(0), a.Part(1), a.Part(2), JoinedNonEmpty({a.Part(5), a.Part(3)}, " "), a.Part(4), a.Part(6)}, ", ");
}

// The kinds of telephone a TEL property's types name, as bits.
constexpr unsigned kMobilePhone = 1, kPagerPhone = 2, kFaxPhone = 4, kWorkPhone = 8, kOtherPhone = 16;

unsigned PhoneTypes(const VCardProperty& p) {
  static constexpr std::pair<std::string_view, unsigned> kTypes[] = {
      {"CELL", kMobilePhone},     {"MOBILE", kMobilePhone}, {"PAGER", kPagerPhone}, {"FAX", kFaxPhone},
      {"WORK", kWorkPhone},       {"CAR", kOtherPhone},     {"ISDN", kOtherPhone},  {"VIDEO", kOtherPhone},
      {"TEXTPHONE", kOtherPhone}, {"OTHER", kOtherPhone}};
  unsigned types = 0;
  p.ForEachType([&](std::string_view listed) {
    for (const auto& [name, bit] : kTypes)
      if (EqualsUpper(listed, name)) types |= bit;
  });
  return types;
}

// The labels an X-ABLABEL gave the groups of a card ("item1" - "Mobil"), group names in lower case.
using GroupLabelList = std::vector<std::pair<std::string, std::string>>;

// Builds one contact from the properties of its card.
class CardBuilder {
 public:
  CardBuilder(int line, Contact& contact) : contact_(contact) { contact_.line = line; }

  void Take(const VCardProperty& p, const GroupLabelList& labels) {
    const std::string_view name = p.name;
    if (IsPassedOver(name)) return;
    const std::string& label = GroupLabel(p, labels);
    if (name == "N") return TakeName(p);
    if (name == "ADR") return addresses_.push_back({FirstValueParts<7>(p.value, ';'), p.HasType("HOME"), label});
    if (name == "TEL") return TakePhone(p, label);
    if (name == "ORG")
      return SetOrExtra(contact_.organisation, JoinedNonEmpty(SplitValue(p.value, ';'), ", "), "Firma");
    if (name == "CATEGORIES") return TakeCategories(p);
    if (name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY")
      return Extra(name == "PHOTO" ? "Foto" : std::string(name), "(Daten)", kRankReportOnly);
    std::string text = UnescapedText(p.value);
    if (!TakeText(name, text, label))
      Extra(label.empty() ? std::string(name) : std::string(name) + " (" + label + ")", std::move(text), kRankOther);
  }

  // Puts the addresses into the contact.
  void Finish() {
    auto home = std::find_if(addresses_.begin(), addresses_.end(), [](const Address& a) { return a.home; });
    if (home == addresses_.end()) home = addresses_.begin();
    for (auto it = addresses_.begin(); it != addresses_.end(); ++it) {
      if (it == home) {
        TakeHomeAddress(*it);
      } else {
        Extra(it->label.empty() ? "Adresse" : "Adresse (" + std::string(it->label) + ")", AddressText(*it),
              kRankAddress);
      }
    }
  }

 private:
  // The label an X-ABLABEL gave the property's group, "" when none did.
  static const std::string& GroupLabel(const VCardProperty& p, const GroupLabelList& labels) {
    static const std::string kNone;
    if (p.group.empty()) return kNone;
    for (const auto& [group, label] : labels)
      if (EqualsNoCase(group, p.group)) return label;
    return kNone;
  }

  void TakeName(const VCardProperty& p) {
    const std::array<std::string_view, 5> parts = FirstValueParts<5>(p.value, ';');
    contact_.family = NamePart(parts[0]);
    contact_.given = NamePart(parts[1]);
    contact_.additional = NamePart(parts[2]);
    contact_.prefix = NamePart(parts[3]);
    if (!Trimmed(parts[4]).empty()) Extra("Namenszusatz", NamePart(parts[4]), kRankOther);
  }

  void TakeCategories(const VCardProperty& p) {
    std::vector<std::string> kept;
    for (const std::string& group : SplitValue(p.value, ','))
      if (group != "myContacts" && group != "starred" && !Trimmed(group).empty()) kept.push_back(group);
    Extra("Gruppen", JoinedNonEmpty(kept, ", "), kRankOther);
  }

  // Takes a property whose value is one text (moved from when taken); false when the name is none of those.
  bool TakeText(std::string_view name, std::string& text, const std::string& label) {
    if (name == "FN") {
      contact_.formatted_name = std::move(text);
    } else if (name == "TITLE") {
      SetOrExtra(contact_.job_title, std::move(text), "Position");
    } else if (name == "EMAIL") {
      Extra(label.empty() ? "E-Mail" : "E-Mail (" + label + ")", std::move(text), kRankEmail);
    } else if (name == "URL") {
      Extra("Web", std::move(text), kRankWeb);
    } else if (name == "BDAY") {
      contact_.birthday = std::move(text);
    } else if (name == kGeborenProperty) {
      contact_.birthday_text = std::move(text);
    } else if (name == "NOTE") {
      for (std::string& line : TextLines(text)) contact_.note_lines.push_back(std::move(line));
    } else if (name == "NICKNAME") {
      Extra("Spitzname", std::move(text), kRankOther);
    } else {
      return false;
    }
    return true;
  }

  // The first (home) address fills the record's address fields.
  void TakeHomeAddress(const Address& address) {
    contact_.street = JoinedNonEmpty({address.Part(2), address.Part(1)}, ", ");
    contact_.city = address.Part(3);
    contact_.postcode = address.Part(5);
    if (!address.parts[0].empty()) Extra("Postfach", address.Part(0), kRankAddress);
    if (!address.parts[4].empty()) Extra("Region", address.Part(4), kRankOther);
    if (!address.parts[6].empty()) Extra("Land", address.Part(6), kRankOther);
  }

  // Properties that describe the card rather than the person.
  static bool IsPassedOver(std::string_view name) {
    static constexpr std::string_view kPassedOver[] = {
        "VERSION", "PRODID",      "REV",   "UID",     "KIND",       "X-ABLABEL", "LABEL", "SOURCE", "NAME",
        "PROFILE", "SORT-STRING", "CLASS", "X-ABUID", "X-ABSHOWAS", "X-ABADR",   "BEGIN", "END"};
    return std::find(std::begin(kPassedOver), std::end(kPassedOver), name) != std::end(kPassedOver);
  }

  void Extra(std::string label, std::string value, int rank) {
    if (Trimmed(value).empty()) return;
    contact_.extras.push_back({std::move(label), std::move(value), rank});
  }

  void SetOrExtra(std::string& field, std::string value, std::string label) {
    if (Trimmed(value).empty()) return;
    if (field.empty()) {
      field = std::move(value);
    } else {
      Extra(std::move(label), std::move(value), kRankOther);
    }
  }

  void TakePhone(const VCardProperty& p, const std::string& label) {
    std::string number = UnescapedText(p.value);
    if (EqualsUpper(std::string_view(number).substr(0, 4), "TEL:")) number.erase(0, 4);
    if (Trimmed(number).empty()) return;
    const unsigned types = PhoneTypes(p);
    const bool mobile =
        (types & kMobilePhone) != 0 || (!label.empty() && Lower(label).find("mobil") != std::string::npos);
    if (mobile) return Extra("Mobil", number, kRankMobile);
    if (types & kPagerPhone) return Extra("Pager", number, kRankPhone);
    const std::string named = label.empty() ? "Telefon" : label;
    if (types & kFaxPhone) return SetOrExtraPhone(contact_.fax, number, label.empty() ? "Fax" : label);
    if (types & kWorkPhone) return SetOrExtraPhone(contact_.work_phone, number, named);
    if (types & kOtherPhone) return Extra(named, number, kRankPhone);
    SetOrExtraPhone(contact_.home_phone, number, named);
  }

  void SetOrExtraPhone(std::string& field, const std::string& number, const std::string& label) {
    if (field.empty()) {
      field = number;
    } else {
      Extra(label, number, kRankPhone);
    }
  }

  Contact& contact_;
  std::vector<Address> addresses_;
};

std::string LineText(int line) { return "Zeile " + std::to_string(line) + ": "; }

// The labels of the card's groups (X-ABLABEL), for its grouped properties; first and last bound
// its properties. A later label of a group takes the place of an earlier one.
GroupLabelList GroupLabels(const std::vector<VCardProperty>& properties, std::size_t first, std::size_t last) {
  GroupLabelList labels;
  for (std::size_t k = first; k < last; ++k) {
    const VCardProperty& p = properties[k];
    if (p.name != "X-ABLABEL" || p.group.empty()) continue;
    std::string label = PlainLabel(UnescapedText(p.value));
    auto same =
        std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return EqualsNoCase(l.first, p.group); });
    if (same != labels.end()) {
      same->second = std::move(label);
    } else {
      labels.emplace_back(Lower(p.group), std::move(label));
    }
  }
  return labels;
}

// The contact of the card whose BEGIN is at begin and END at end, made in contact; the
// properties of cards nested in it are passed over.
void ReadCardContact(const std::vector<VCardProperty>& properties, std::size_t begin, std::size_t end,
                     Contact& contact) {
  const GroupLabelList labels = GroupLabels(properties, begin + 1, end);
  CardBuilder card(properties[begin].line, contact);
  int inner = 0;
  for (std::size_t k = begin + 1; k < end; ++k) {
    const VCardProperty& q = properties[k];
    const bool mark = IsCardMark(q);
    if (q.name == "BEGIN" && mark) ++inner;
    if (inner == 0) card.Take(q, labels);
    if (q.name == "END" && mark) --inner;
  }
  card.Finish();
}

// Places the newest property read into the card being read: a BEGIN:VCARD starts a card (or one
// nested in it), the END:VCARD that ends the card gives its contact and clears the card for the
// next. An error for a property outside every card.
std::optional<ImportError> PlaceProperty(VCardLines& card, int& depth, std::vector<Contact>& contacts) {
  const VCardProperty& p = card.properties.back();
  const bool card_mark = IsCardMark(p);
  if (p.name == "BEGIN" && card_mark) {
    ++depth;
  } else if (p.name == "END" && card_mark) {
    if (depth == 0) return ImportError{p.line, LineText(p.line) + "END:VCARD ohne BEGIN:VCARD"};
    if (--depth == 0) {
      ReadCardContact(card.properties, 0, card.properties.size() - 1, contacts.emplace_back());
      card.Clear();
    }
  } else if (depth == 0) {
    return ImportError{p.line, LineText(p.line) + "Angabe außerhalb einer vCard (BEGIN:VCARD fehlt)"};
  }
  return std::nullopt;
}

}  // namespace

bool ReadVCards(std::string_view bytes, std::vector<Contact>& contacts, ImportError& error, bool& guessed_charset) {
  // The cards are read one after the other, so that only one card's properties are held at a
  // time. A line that is no vCard line anywhere in the file is the error to report even where a
  // property out of place comes before it: after the first such property the rest is only read.
  VCardLineReader reader(bytes);
  VCardLines card;  // the properties of the card being read, from its BEGIN:VCARD
  VCardSyntaxError syntax;
  std::optional<ImportError> misplaced;
  int depth = 0;
  contacts.clear();
  while (reader.ReadNext(card, syntax)) {
    if (!misplaced) misplaced = PlaceProperty(card, depth, contacts);
    if (misplaced) card.Clear();
  }
  guessed_charset = reader.guessed_charset();
  if (syntax.line != 0) {
    error = {syntax.line, syntax.message};
    return false;
  }
  if (misplaced) {
    error = *misplaced;
    return false;
  }
  if (depth > 0) {
    const int line = card.properties.front().line;
    error = {line, LineText(line) + "die vCard, die hier beginnt, endet nicht (END:VCARD fehlt)"};
    return false;
  }
  if (contacts.empty()) {
    error = {0, "Die Datei enthält keine vCard."};
    return false;
  }
  return true;
}

}  // namespace brevanto
