// What the symbol tables ask of the source languages: the current one, the name of a method's implicit object, the
// language's own idea of non-local scope and of completion. The languages floor installs hooks that ask its
// language records; until then every name is looked up as in C.
#pragma once

#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct block;

class symbol_language_hooks {
public:
  virtual ~symbol_language_hooks();
  /// The language of the lookups that name none.
  virtual enum language current_language() const { return language_c; }
  /// The implicit object of methods in `lang` ("this"), or empty.
  virtual std::string_view name_of_this(enum language /*lang*/) const { return {}; }
  /// The scopes beyond the local ones that `lang` searches: C++'s namespaces and imports, else the static block and
  /// the global ones.
  virtual symbol *lookup_symbol_nonlocal(enum language lang, std::string_view name, const block *context,
                                         domain_enum domain) const;
  /// The completion of symbol names in the current language.
  virtual std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                               type_code code) const;
};

/// The installed hooks; installing null puts back the C defaults.
const symbol_language_hooks &language_hooks();
void install_language_hooks(const symbol_language_hooks *hooks);

} // namespace vesk
