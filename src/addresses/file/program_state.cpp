/*
 * Maps an argument to a printer name; null and unrecognised text both give "nadel".
 */
#include "addresses/file/program_state.h"

#include <string_view>

std::string PrinterKindFromArgument(const char* argument) {
  if (argument == nullptr) return "nadel";
  std::string_view a(argument);
  if (a == "/L" || a == "/l") return "laser";
  if (a == "/D" || a == "/d") return "deskjet";
  return "nadel";
}
