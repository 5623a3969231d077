// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "convert/contact.h"
#include "platform/clock.h"

namespace brevanto {

enum class VCardVersion { k30, k40 };

// One contact as a vCard in UTF-8: lines end in CR LF and are folded before
// they pass 75 octets (never inside a UTF-8 sequence); backslashes, commas,
// semicolons and line breaks in values are escaped. N and FN are always
// written; the other properties only when they have a value:
//   UID (version 4.0 as urn:uuid:)   N:family;given;;prefix;   FN   ORG
//   TITLE   ADR;TYPE=HOME (street, locality, postal code)   TEL home / work /
//   fax   EMAIL and TEL;TYPE=CELL (the e-mail and mobile extras, a label as
//   itemN.X-ABLabel)   BDAY   X-BREVANTO-GEBOREN (the GEBOREN text where it
//   is no date or not written "dd.mm.yy")   NOTE (the remark lines joined by a
//   line break).
// Version 3.0 writes upper-case types and BDAY as 1990-03-15, version 4.0
// lower-case types and BDAY as 19900315.
std::string VCardOf(const Contact& contact, VCardVersion version);
// Appends the same vCard to out.
void AppendVCard(std::string& out, const Contact& contact, VCardVersion version);

// The name of the property that keeps GEBOREN as it stood.
inline constexpr const char* kGeborenProperty = "X-BREVANTO-GEBOREN";

}  // namespace brevanto
