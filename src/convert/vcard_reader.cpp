// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/vcard_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/text_encoding.h"
#include "convert/vcard_lines.h"
#include "convert/vcard_writer.h"

namespace brevanto {

namespace {

// Whether a property is BEGIN:VCARD or END:VCARD; asked of every property, so the name is
// looked at inline first.
bool IsCardMarkValue(std::string_view value) { return EqualsNoCase(Trimmed(value), "VCARD"); }
inline bool IsCardMark(const VCardProperty& p) {
  return (p.name == "BEGIN" || p.name == "END") && IsCardMarkValue(p.value);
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
      if (EqualsNoCase(listed, name)) types |= bit;
  });
  return types;
}

// Whether a structured value has a separator that is not escaped.
bool HasSeparator(std::string_view value, char separator) {
  return NextSeparator(value, separator, 0) != std::string_view::npos;
}

// The labels an X-ABLABEL gave the groups of a card ("item1" - "Mobil").
using GroupLabelList = std::vector<std::pair<std::string, std::string>>;

// Builds the contacts of the cards, one after the other, in one Contact whose storage serves
// them all.
class CardBuilder {
 public:
  // Starts the contact of a card whose BEGIN:VCARD is at line.
  void Start(int line) {
    ClearContact(contact_);
    contact_.line = line;
    addresses_.clear();
  }

  void Take(const VCardProperty& p, const GroupLabelList& labels) {
    const std::string_view name = p.name;
    const std::string& label = GroupLabel(p, labels);
    if (name == "N") return TakeName(p);
    if (name == "ADR") return addresses_.push_back({FirstValueParts<7>(p.value, ';'), p.HasType("HOME"), label});
    if (name == "TEL") return TakePhone(p, label);
    if (name == "ORG") return TakeOrganisation(p.value);
    if (TakeText(name, p.value, label)) return;
    if (name == "CATEGORIES") return TakeCategories(p);
    if (name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY")
      return Extra(name == "PHOTO" ? "Foto" : std::string(name), "(Daten)", kRankReportOnly);
    if (IsPassedOver(name)) return;
    Extra(label.empty() ? std::string(name) : std::string(name) + " (" + label + ")", UnescapedText(p.value),
          kRankOther);
  }

  // Puts the addresses into the contact and gives it.
  const Contact& Finish() {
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
    return contact_;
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

  // The text of a value with its escapes resolved, in storage of the builder's own; valid up to
  // the next call.
  std::string_view Unescaped(std::string_view value) {
    AssignUnescapedText(value, text_);
    return text_;
  }

  // Sets field to the name parts of one N component: several values (separated by commas)
  // joined by blanks.
  void AssignNamePart(std::string_view raw, std::string& field) {
    if (!HasSeparator(raw, ',')) {
      // One value: no comma to split at.
      AssignUnescapedText(raw, field);
      if (IsBlank(field)) field.clear();
      return;
    }
    field.clear();
    for (const std::string& value : SplitValue(raw, ',')) {
      if (IsBlank(value)) continue;
      if (!field.empty()) field += ' ';
      field += value;
    }
  }

  void TakeName(const VCardProperty& p) {
    const std::array<std::string_view, 5> parts = FirstValueParts<5>(p.value, ';');
    AssignNamePart(parts[0], contact_.family);
    AssignNamePart(parts[1], contact_.given);
    AssignNamePart(parts[2], contact_.additional);
    AssignNamePart(parts[3], contact_.prefix);
    if (!IsBlank(parts[4])) {
      std::string suffix;
      AssignNamePart(parts[4], suffix);
      Extra("Namenszusatz", std::move(suffix), kRankOther);
    }
  }

  // The parts of ORG (organisation, units) joined by commas.
  void TakeOrganisation(std::string_view value) {
    if (!HasSeparator(value, ';')) {
      SetOrExtra(contact_.organisation, Unescaped(value), "Firma");  // one part, as mostly
    } else {
      SetOrExtra(contact_.organisation, JoinedNonEmpty(SplitValue(value, ';'), ", "), "Firma");
    }
  }

  void TakeCategories(const VCardProperty& p) {
    std::vector<std::string> kept;
    for (const std::string& group : SplitValue(p.value, ','))
      if (group != "myContacts" && group != "starred" && !IsBlank(group)) kept.push_back(group);
    Extra("Gruppen", JoinedNonEmpty(kept, ", "), kRankOther);
  }

  // Takes a property whose value is one text; false when the name is none of those.
  bool TakeText(std::string_view name, std::string_view value, const std::string& label) {
    if (name == "FN") {
      AssignUnescapedText(value, contact_.formatted_name);
    } else if (name == "TITLE") {
      SetOrExtra(contact_.job_title, Unescaped(value), "Position");
    } else if (name == "EMAIL") {
      Extra(label.empty() ? "E-Mail" : "E-Mail (" + label + ")", UnescapedText(value), kRankEmail);
    } else if (name == "URL") {
      Extra("Web", UnescapedText(value), kRankWeb);
    } else if (name == "BDAY") {
      AssignUnescapedText(value, contact_.birthday);
    } else if (name == kGeborenProperty) {
      AssignUnescapedText(value, contact_.birthday_text);
    } else if (name == "NOTE") {
      AppendUnescapedLines(value, contact_.note_lines);
    } else if (name == "NICKNAME") {
      Extra("Spitzname", UnescapedText(value), kRankOther);
    } else {
      return false;
    }
    return true;
  }

  // The first (home) address fills the record's address fields.
  void TakeHomeAddress(const Address& address) {
    if (address.parts[1].empty()) {
      AssignUnescapedText(address.parts[2], contact_.street);
      if (IsBlank(contact_.street)) contact_.street.clear();
    } else {
      contact_.street = JoinedNonEmpty({address.Part(2), address.Part(1)}, ", ");
    }
    AssignUnescapedText(address.parts[3], contact_.city);
    AssignUnescapedText(address.parts[5], contact_.postcode);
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
    if (IsBlank(value)) return;
    contact_.extras.push_back({std::move(label), std::move(value), rank});
  }

  void SetOrExtra(std::string& field, std::string_view value, std::string label) {
    if (IsBlank(value)) return;
    if (field.empty()) {
      field.assign(value);
    } else {
      Extra(std::move(label), std::string(value), kRankOther);
    }
  }

  void TakePhone(const VCardProperty& p, const std::string& label) {
    std::string_view number = Unescaped(p.value);
    if (EqualsNoCase(number.substr(0, 4), "TEL:")) number.remove_prefix(4);
    if (IsBlank(number)) return;
    const unsigned types = PhoneTypes(p);
    const bool mobile = (types & kMobilePhone) != 0 || (!label.empty() && ContainsNoCase(label, "mobil"));
    if (mobile) return Extra("Mobil", std::string(number), kRankMobile);
    if (types & kPagerPhone) return Extra("Pager", std::string(number), kRankPhone);
    if (types & kFaxPhone) return SetOrExtraPhone(contact_.fax, number, label.empty() ? "Fax" : label);
    const std::string& named = label.empty() ? kTelefon : label;
    if (types & kWorkPhone) return SetOrExtraPhone(contact_.work_phone, number, named);
    if (types & kOtherPhone) return Extra(named, std::string(number), kRankPhone);
    SetOrExtraPhone(contact_.home_phone, number, named);
  }

  void SetOrExtraPhone(std::string& field, std::string_view number, const std::string& label) {
    if (field.empty()) {
      field.assign(number);
    } else {
      Extra(label, std::string(number), kRankPhone);
    }
  }

  inline static const std::string kTelefon = "Telefon";
  Contact contact_;
  std::vector<Address> addresses_;
  std::string text_;  // a value with its escapes resolved
};

std::string LineText(int line) { return "Zeile " + std::to_string(line) + ": "; }

// Reads the cards of a file one after the other and gives the contact of each.
class CardReader {
 public:
  explicit CardReader(const ContactSink& take) : take_(take) {}

  // Places the newest property read into the card being read: a BEGIN:VCARD starts a card (or
  // one nested in it), the END:VCARD that ends the card gives its contact and clears the card
  // for the next. An error for a property outside every card.
  std::optional<ImportError> Place(VCardLines& card) {
    const VCardProperty& p = card.properties.back();
    const bool card_mark = IsCardMark(p);
    if (p.name == "BEGIN" && card_mark) {
      ++depth_;
    } else if (p.name == "END" && card_mark) {
      if (depth_ == 0) return ImportError{p.line, LineText(p.line) + "END:VCARD ohne BEGIN:VCARD"};
      if (--depth_ == 0) {
        GiveContact(card.properties);
        card.Clear();
      }
    } else if (depth_ == 0) {
      return ImportError{p.line, LineText(p.line) + "Angabe außerhalb einer vCard (BEGIN:VCARD fehlt)"};
    }
    return std::nullopt;
  }

  // Whether a card has begun and not ended.
  bool InCard() const { return depth_ > 0; }
  std::size_t ContactsGiven() const { return given_; }

 private:
  // The labels of the card's groups (X-ABLABEL), for its grouped properties, between its BEGIN
  // and its END. A later label of a group takes the place of an earlier one.
  void ReadGroupLabels(const std::vector<VCardProperty>& properties) {
    labels_.clear();
    for (std::size_t k = 1; k + 1 < properties.size(); ++k) {
      const VCardProperty& p = properties[k];
      if (p.name != "X-ABLABEL" || p.group.empty()) continue;
      std::string label = PlainLabel(UnescapedText(p.value));
      auto same =
          std::find_if(labels_.begin(), labels_.end(), [&](const auto& l) { return EqualsNoCase(l.first, p.group); });
      if (same != labels_.end()) {
        same->second = std::move(label);
      } else {
        labels_.emplace_back(p.group, std::move(label));
      }
    }
  }

  // The contact of the card from its BEGIN (first) to its END (last); the properties of cards
  // nested in it are passed over.
  void GiveContact(const std::vector<VCardProperty>& properties) {
    ReadGroupLabels(properties);
    builder_.Start(properties.front().line);
    int inner = 0;
    for (std::size_t k = 1; k + 1 < properties.size(); ++k) {
      const VCardProperty& q = properties[k];
      const bool mark = IsCardMark(q);
      if (q.name == "BEGIN" && mark) ++inner;
      if (inner == 0) builder_.Take(q, labels_);
      if (q.name == "END" && mark) --inner;
    }
    take_(builder_.Finish());
    ++given_;
  }

  const ContactSink& take_;
  CardBuilder builder_;
  GroupLabelList labels_;
  int depth_ = 0;
  std::size_t given_ = 0;
};

}  // namespace

bool ReadVCards(std::string_view bytes, const ContactSink& take, ImportError& error, bool& guessed_charset) {
  // Only one card's properties are held at a time. A line that is no vCard line anywhere in the
  // file is the error to report even where a property out of place comes before it: after the
  // first such property the rest is only read.
  VCardLineReader reader(bytes);
  VCardLines card;  // the properties of the card being read, from its BEGIN:VCARD
  VCardSyntaxError syntax;
  CardReader cards(take);
  std::optional<ImportError> misplaced;
  while (reader.ReadNext(card, syntax)) {
    if (!misplaced) misplaced = cards.Place(card);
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
  if (cards.InCard()) {
    const int line = card.properties.front().line;
    error = {line, LineText(line) + "die vCard, die hier beginnt, endet nicht (END:VCARD fehlt)"};
    return false;
  }
  if (cards.ContactsGiven() == 0) {
    error = {0, "Die Datei enthält keine vCard."};
    return false;
  }
  return true;
}

}  // namespace brevanto
