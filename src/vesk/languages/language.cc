#include "vesk/languages/language.h"

#include "vesk/commands/completion.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_lookup.h"

namespace vesk {
namespace {

std::vector<const language_defn *> &registered() {
  static std::vector<const language_defn *> list;
  return list;
}

} // namespace

const std::vector<const language_defn *> &languages() { return registered(); }

void add_language(const language_defn &language) { registered().push_back(&language); }

const language_defn *&current_language() {
  static const language_defn *current = nullptr;
  return current;
}

const language_defn *&expected_language() {
  static const language_defn *expected = nullptr;
  return expected;
}

const language_defn *language_def(enum language code) {
  for (const language_defn *defn : registered())
    if (defn->la_language == code) return defn;
  return nullptr;
}

symbol *language_defn::lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const {
  return basic_lookup_symbol_nonlocal(name, context, domain);
}

type *language_defn::lookup_transparent_type(std::string_view name) const {
  return basic_lookup_transparent_type(name);
}

std::string_view language_defn::word_break_characters() const { return default_word_break_characters; }

std::vector<std::string> language_defn::make_symbol_completion_list(std::string_view text, std::string_view word,
                                                                    int code) const {
  return default_make_symbol_completion_list(text, word, type_code(code));
}

} // namespace vesk
