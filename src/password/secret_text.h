#pragma once
#include <string>
#include <utility>

// Typed passwords and the copies made of them are wiped from memory as soon as
// they are done with, so that no later look at the process's memory (a core
// dump, a swapped-out page) finds them.

// Overwrites every byte of the string's buffer with zeros (its spare capacity
// too, where an earlier, longer text may linger) and leaves it empty. The wipe
// is not optimised away.
void WipeText(std::string& text);

// A text that is wiped when it goes out of scope. Not copyable: a copy would be
// one more place the secret stands in.
struct SecretText {
  SecretText() = default;
  explicit SecretText(std::string initial) : text(std::move(initial)) {}
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { WipeText(text); }

  std::string text;
};
