// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every command of the program that rewrites a file, as a user makes it on a
// test machine: for the tests of what a rewrite must never do to the file
// (planted links, leftovers) and of what it must keep (owner, mode, ACL).
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/address_editor.h"
#include "addresses/address_test_files.h"
#include "export/export_fixture.h"
#include "notepad/notepad.h"
#include "notepad/notepad_page.h"
#include "password/password_fixture.h"
#include "shell/main_loop.h"
#include "support/test_machine.h"

namespace brevanto {

namespace rewrite_cases {

// One rewrite as a user makes it, on drive C: of a test machine.
struct Rewrite {
  const char* what;
  std::string target;                   // host name of the file it rewrites
  std::vector<std::string> work_names;  // host names of its work files
  // Writes the file (as it was before) and whatever else the command needs.
  std::function<void(TestMachine&)> prepare;
  // Types the keys of the command and runs it until it waits for a key.
  std::function<RunOutcome(TestMachine&)> run;
  // Whether the file now holds what the command was to write.
  std::function<bool(TestMachine&)> rewritten;
  // Whether a link the user made in the file's place is followed (the address
  // file and the notepad page), rather than refused.
  bool follows_own_link = false;
};

inline RunOutcome MainLoopPasses(TestMachine& m) {
  return m.Run([&] {
    for (;;) MainLoopPass(m.platform, m.state);
  });
}

inline std::string NotepadBytes(const char* first_line) {
  NotepadPage page;
  page.lines[0] = std::string(first_line) + std::string(50 - std::strlen(first_line), ' ');
  return EncodeNotepadPage(page);
}

inline void PrepareExport(TestMachine& m, const std::string& target) {
  m.drive.WriteFile("PRIVAT.QMD", FileOf({"Albers", "Berg"}));
  m.drive.WriteFile(target, "ein alter Export");
}

// An export as a fresh machine writes it, for comparison.
inline std::string CleanExport(const std::vector<std::string_view>& keys, const std::string& target) {
  TestMachine clean;
  clean.drive.WriteFile("PRIVAT.QMD", FileOf({"Albers", "Berg"}));
  export_test::ExportViaMenu(clean, "PRIVAT.QMD", keys);
  return clean.drive.ReadFile(target);
}

inline Rewrite ExportRewrite(const char* what, const std::vector<std::string_view>& keys, const std::string& target) {
  return {what,
          target,
          {"PRIVAT.$$$"},
          [target](TestMachine& m) { PrepareExport(m, target); },
          [keys](TestMachine& m) { return export_test::ExportViaMenu(m, "PRIVAT.QMD", keys); },
          [keys, target](TestMachine& m) { return m.drive.ReadFile(target) == CleanExport(keys, target); }};
}

inline std::vector<Rewrite> Rewrites() {
  return {
      {"the sort",
       "KUNDEN.QMD",
       {"SORT.DAT"},
       [](TestMachine& m) {
         m.drive.WriteFile("KUNDEN.QMD", FileOf({"Zander", "Albers"}));
         m.state.file_name = "KUNDEN.QMD";
       },
       [](TestMachine& m) {
         m.keys.Press({"F6", "Down", "Return"});
         return MainLoopPasses(m);
       },
       [](TestMachine& m) {
         return NamesIn(m.drive.ReadFile("KUNDEN.QMD")) == std::vector<std::string>{"Albers", "Zander"};
       },
       true},
      {"the delete",
       "A.QMD",
       {"A.BAK"},
       [](TestMachine& m) {
         m.drive.WriteFile("A.QMD", FileOf({"Albers", "Berg", "Christ"}));
         m.state.file_name = "A.QMD";
         m.state.full_path = "C:\\A.QMD";
         m.state.address_file.Bind(m.state.full_path);
       },
       [](TestMachine& m) {
         m.keys.Press({"Alt+L", "j"});
         return m.Run([&] {
           m.console.SetBackground(kBlue);
           m.console.ClearScreen();
           DrawMainScreen(m.console, m.state.working_record, m.state.file_name);
           EditAddressFile(m.platform, m.state);
         });
       },
       [](TestMachine& m) {
         return NamesIn(m.drive.ReadFile("A.QMD")) == std::vector<std::string>{"Berg", "Christ"};
       },
       true},
      ExportRewrite("the dBase export", export_test::DbaseKeys(), "PRIVAT.DBF"),
      ExportRewrite("the Textomat export", export_test::TextomatKeys(), "PRIVAT.DAT"),
      ExportRewrite("the TextMaker export", export_test::TextMakerKeys(), "PRIVAT.TM"),
      {"the notepad",
       "NOTIZ.BLK",
       {"NOTIZ.$$$"},
       [](TestMachine& m) { m.drive.WriteFile("NOTIZ.BLK", NotepadBytes("alt")); },
       [](TestMachine& m) {
         m.keys.Type("neu").Press("Esc");
         return m.Run([&] { Notepad(m.platform, "C:\\"); });
       },
       [](TestMachine& m) { return m.drive.ReadFile("NOTIZ.BLK") == NotepadBytes("neu"); },
       true},
      {"the password change",
       std::string(kPasswordFileName),
       {"BREVANTO.$$$"},
       [](TestMachine& m) {
         m.drive.WriteFile(kPasswordFileName, PlainPasswordFile("alt"));
         m.keys.PressFirst({"alt", "Return"});
         m.StartAtLogin();
       },
       [](TestMachine& m) {
         m.keys.Press({"Alt+P", "Return"}).Type("neu").Press("Return").Type("neu").Press("Return");
         return m.Run([&] { RunMainLoop(m.platform, m.state); });
       },
       [](TestMachine& m) { return FileTakes(m, "neu"); }},
  };
}

}  // namespace rewrite_cases

}  // namespace brevanto
