/*
 * Writes a symbol's name to a stream, demangled where possible and otherwise exactly as given.
 */
#include "vesk/symbols/symbol_printing.h"

#include "vesk/support/pager.h"
#include "vesk/symbols/demangling.h"

void vesk::fprintf_symbol_filtered(ui_file &stream, const char *name, enum language lang, int options) {
  if (name == nullptr) return;
  if (demangle())
    if (const language_defn *language = language_def(lang)) {
      const std::string demangled = language->demangle(name, options);
      if (!demangled.empty()) {
        fputs_filtered(demangled, stream);
        return;
      }
    }
  // Reached with demangling off, no definition for `lang`, or an empty result from its demangler.
  fputs_filtered(name, stream);
}
