// What the symbol tables ask of the source languages: the current one, the name of a method's implicit object, the
// language's own idea of non-local scope and of completion. The languages floor installs hooks that ask its
// language records; until then every name is looked up as in C.
#pragma once

#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"

#include <functional>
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
  /// How a location's name is looked up in `lang`: the name the symbol tables are searched for, the test of a symbol
  /// name against it that chooses which units to read, and the walk over one block's symbols of that name. Most
  /// languages compare names ignoring white space; Ada encodes the name and matches compiler suffixes.
  virtual std::string name_for_lookup(enum language lang, std::string_view name) const;
  virtual bool symbol_name_matches(enum language lang, std::string_view symbol_name,
                                   std::string_view lookup_name) const;
  virtual void iterate_over_symbols(enum language lang, const block *b, std::string_view name, domain_enum domain,
                                    const std::function<bool(symbol *)> &callback) const;
  /// The decoded form of an Ada linkage name, or empty when it has none; the Ada language decodes its own way.
  virtual std::string decode_ada_name(std::string_view linkage_name) const;
  /// The completion of symbol names in the current language.
  virtual std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                               type_code code) const;
};

/// The installed hooks; installing null puts back the C defaults.
const symbol_language_hooks &language_hooks();
void install_language_hooks(const symbol_language_hooks *hooks);

} // namespace vesk
