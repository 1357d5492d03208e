// The C language, registered once for the tests that parse expressions, with the program space and settings its
// lookups need.
#pragma once

#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/charset.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/parse.h"

namespace vesk::testing {

/// Registers the languages the first time and makes C current; the previous language is the result.
inline const language_defn *use_c_language() {
  static const bool registered = [] {
    _initialize_language();
    _initialize_parse();
    _initialize_typeprint();
    _initialize_c_language();
    if (current_program_space() == nullptr) initialize_progspace();
    initialize_charsets();
    return true;
  }();
  (void)registered;
  const language_defn *previous = current_language();
  set_language(language_c);
  return previous;
}

} // namespace vesk::testing
