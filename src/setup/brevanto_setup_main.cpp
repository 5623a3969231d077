// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-setup: gives a working directory its first password file.
//
//   brevanto-setup [--force] [DIR]
//
// Without DIR the default working directory ($BREVANTO_DIR, else ~/brevanto).
// On a terminal the password is asked for twice, without echo; otherwise one line
// is read from standard input. An existing password file is replaced only with
// --force. Exit code 0 when the file was written, 1 when not, 2 for wrong usage.
#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "host/working_directory.h"
#include "password/password_file.h"
#include "password/password_setup.h"
#include "platform/locale_text.h"
#include "platform/program_options.h"
#include "records/password_digest.h"

namespace brevanto {

namespace {

constexpr int kTerminalAttempts = 3;

// The terminal's modes while echo is off, for the signal handler to put back.
// (A handler can reach nothing else.)
struct termios g_saved_modes;
volatile std::sig_atomic_t g_echo_off = 0;

void RestoreEchoAndDie(int signal_number) {
  if (g_echo_off) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_modes);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Moves the text out and wipes what is left behind in `text`.
std::string TakeSecret(std::string& text) {
  std::string taken = std::move(text);
  WipeText(text);
  return taken;
}

// A line as the user typed it, in the locale's character set, as UTF-8 (a
// Latin-1 terminal sends ü as one byte); the typed bytes are wiped.
std::string TypedAsUtf8(std::string& typed) {
  std::string utf8 = FromLocaleCharacters(typed);
  WipeText(typed);
  return utf8;
}

// A German message on standard error, in the terminal's character set.
void Say(std::string_view utf8) { std::fputs(InLocaleCharacters(utf8).c_str(), stderr); }

// Reads one line from the terminal with echo off; nullopt at the end of input.
std::optional<std::string> ReadHiddenLine(const char* prompt) {
  Say(prompt);
  std::fflush(stderr);
  termios modes{};
  bool hidden = tcgetattr(STDIN_FILENO, &modes) == 0;
  if (hidden) {
    g_saved_modes = modes;
    g_echo_off = 1;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, RestoreEchoAndDie);
    modes.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &modes);
  }
  std::string line;
  bool got = static_cast<bool>(std::getline(std::cin, line));
  if (hidden) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_modes);
    g_echo_off = 0;
  }
  std::fputs("\n", stderr);
  if (!got) return std::nullopt;
  return TypedAsUtf8(line);
}

// The password typed twice on the terminal, with a few attempts; nullopt when
// none came out right (the reason has been told).
std::optional<std::string> AskOnTerminal() {
  for (int attempt = 1; attempt <= kTerminalAttempts; ++attempt) {
    std::optional<std::string> first_line =
        ReadHiddenLine("Neues Passwort für BREVANTO (höchstens 8 Zeichen, ohne Leerzeichen): ");
    if (!first_line) return std::nullopt;
    SecretText first(TakeSecret(*first_line));
    SetupPassword password = SetupPasswordFrom(first.text);
    SecretText chosen(TakeSecret(password.cp437));
    if (!password.problem.empty()) {
      Say(password.problem + "\n");
      continue;
    }
    std::optional<std::string> second_line = ReadHiddenLine("Passwort wiederholen: ");
    if (!second_line) return std::nullopt;
    SecretText second(TakeSecret(*second_line));
    if (second.text == first.text) return TakeSecret(chosen.text);
    Say("Die beiden Eingaben sind verschieden.\n");
  }
  return std::nullopt;
}

// One line of standard input, without its line end.
std::optional<std::string> ReadFromInput() {
  SecretText line;
  if (!std::getline(std::cin, line.text)) {
    std::fprintf(stderr, "brevanto-setup: Auf der Standardeingabe kam kein Passwort.\n");
    return std::nullopt;
  }
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  SecretText typed(TypedAsUtf8(line.text));
  SetupPassword password = SetupPasswordFrom(typed.text);
  SecretText chosen(TakeSecret(password.cp437));
  if (!password.problem.empty()) {
    Say("brevanto-setup: " + password.problem + "\n");
    return std::nullopt;
  }
  return TakeSecret(chosen.text);
}

constexpr std::string_view kUsage =
    "Aufruf: brevanto-setup [--force] [VERZEICHNIS]\n"
    "Legt die Passwortdatei von BREVANTO im Arbeitsverzeichnis an (das Verzeichnis\n"
    "wird angelegt, wenn es fehlt). Ohne VERZEICHNIS ist es $BREVANTO_DIR, sonst\n"
    "~/brevanto: dort findet brevanto sie auch, wenn es anderswo gestartet wird.\n"
    "Eine vorhandene Passwortdatei wird nur mit --force ersetzt. Am Terminal wird\n"
    "das Passwort zweimal verdeckt abgefragt, sonst eine Zeile von der\n"
    "Standardeingabe gelesen.\n"
    "\n"
    "  --force     eine vorhandene Passwortdatei ersetzen\n"
    "  -h, --help  diese Hilfe zeigen\n"
    "  --version   Programmname und Version zeigen\n"
    "\n"
    "Rückgabewert: 0 Passwortdatei geschrieben, 1 nicht geschrieben, 2 falscher Aufruf.\n";

int Usage() {
  Say(kUsage);
  return 2;
}

const CommandLineRules kRules{"brevanto-setup", kUsage, {{"force"}}, false, false};

}  // namespace

int Main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv, kRules);
  if (std::optional<int> answered = AnswerHelpOrVersion(line, kRules)) return *answered;
  if (line.problem) {
    std::fprintf(stderr, "brevanto-setup: %s\n", ProblemText(line.problem).c_str());
    return Usage();
  }
  // Without a directory: the default working directory, where brevanto looks
  // when it is started in a directory without a password file.
  if (line.words.size() > 1 || (line.words.size() == 1 && line.words.front().empty())) return Usage();
  const std::string directory = line.words.empty() ? DefaultWorkingDirectory() : line.words.front();
  if (directory.empty()) {
    Say("brevanto-setup: Ohne HOME und BREVANTO_DIR bitte ein Verzeichnis angeben.\n");
    return Usage();
  }
  const bool force = line.Has("force");

  // Tell a refusal before anyone types a password in vain.
  if (!force) {
    if (std::optional<std::string> refusal = RefusalToReplace(directory)) {
      Say("brevanto-setup: " + *refusal + "\n");
      return 1;
    }
  }
  const bool on_terminal = isatty(STDIN_FILENO) != 0;
  std::optional<std::string> typed = on_terminal ? AskOnTerminal() : ReadFromInput();
  if (!typed) {
    if (on_terminal) Say("brevanto-setup: Es wurde kein Passwort festgelegt.\n");
    return 1;
  }
  SecretText password(TakeSecret(*typed));
  SetupOutcome outcome = InstallPasswordFile(directory, password.text, force, DigestCost::Interactive());
  const std::string told = InLocaleCharacters((outcome.ok ? "" : "brevanto-setup: ") + outcome.message + "\n");
  std::fputs(told.c_str(), outcome.ok ? stdout : stderr);
  return outcome.ok ? 0 : 1;
}

}  // namespace brevanto

// The entry point stays global; the program itself is brevanto::Main.
int main(int argc, char** argv) { return brevanto::Main(argc, argv); }
