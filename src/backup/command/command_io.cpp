/*
 * Repeats a question until the answer is J or N in either case; a zero answer counts as no.
 */
#include "backup/command/command_io.h"

#include <string>

bool AskYesNo(CommandIo& io, std::string_view question) {
  for (;;) {
    io.Write(question);
    char answer = io.ReadAnswer();
    if (answer == 0) {
      io.Write("\n");
      return false;
    }
    io.Write(std::string(1, answer) + "\n");
    if (answer == 'j' || answer == 'J') return true;
    if (answer == 'n' || answer == 'N') return false;
  }
}
