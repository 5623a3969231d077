// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "convert/contact.h"
#include "convert/import_error.h"

namespace brevanto {

// The contacts of a vCard file (versions 2.1, 3.0 and 4.0, several cards one
// after the other), in file order, each with the line of its BEGIN:VCARD.
// Mapped: N, FN, ORG, TITLE, the home address (the first ADR of type HOME, or
// the first ADR of all), TEL of types HOME (or none), WORK and FAX, BDAY, NOTE
// and X-BREVANTO-GEBOREN. E-mail addresses, mobile and further numbers, further
// addresses and every other property with a value become extras, labelled with
// the group's X-ABLabel where a grouped property (item1.TEL) has one. Only
// properties that describe the card itself (VERSION, PRODID, REV, UID, ...) are
// passed over.
// Returns false with the error for a line that is no content line, a property
// outside a card, a card without its END:VCARD, and a file without any card.
// `guessed_charset` is set when bytes without a CHARSET were not UTF-8.
// The contacts are given to take one after the other as their cards end; on
// false the ones given so far are to be dropped.
bool ReadVCards(std::string_view bytes, const ContactSink& take, ImportError& error, bool& guessed_charset);

}  // namespace brevanto
