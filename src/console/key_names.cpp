#include "console/key_names.h"

namespace {

struct NamedScanCode {
  std::uint8_t scan_code;
  std::string_view name;
};

constexpr NamedScanCode kNamedScanCodes[] = {
    {kScanUp, key::kUp},         {kScanDown, key::kDown},         {kScanLeft, key::kLeft},
    {kScanRight, key::kRight},   {kScanPgUp, key::kPgUp},         {kScanPgDn, key::kPgDown},
    {kScanCtrlPgUp, key::kCtrlUp}, {kScanCtrlPgDn, key::kCtrlDown}, {kScanDel, key::kDel},
    {kScanF1, key::kF1},         {kScanF2, "f2"},                 {kScanF3, "f3"},
    {kScanF4, "f4"},             {kScanF5, "f5"},                 {kScanF6, "f6"},
    {kScanF7, "f7"},             {kScanF8, "f8"},                 {kScanF9, "f9"},
    {kScanF10, key::kF10},       {kScanShiftF3, key::kShiftF3},   {kScanShiftF4, key::kShiftF4},
    {kScanAltX, key::kAltX},     {kScanAltQ, key::kAltQ},         {kScanAltN, key::kAltN},
    {kScanAltM, key::kAltM},     {kScanAltP, key::kAltP},         {kScanAltD, key::kAltD},
    {kScanAltE, key::kAltE},     {kScanAltS, key::kAltS},         {kScanAltW, key::kAltW},
    {kScanAltL, key::kAltL},     {kScanAltR, key::kAltR},         {kScanAltB, key::kAltB},
};

}  // namespace

std::string_view ExtendedKeyName(std::uint8_t scan_code) {
  for (const auto& entry : kNamedScanCodes)
    if (entry.scan_code == scan_code) return entry.name;
  return {};
}
