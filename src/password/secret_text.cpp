#include "password/secret_text.h"

#include <sodium.h>

void WipeText(std::string& text) {
  // Growing to the capacity never reallocates, and makes the whole buffer part
  // of the text, so that all of it may be overwritten.
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}
