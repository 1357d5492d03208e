#include "vesk/languages/language.h"

#include "vesk/commands/completion.h"
#include "vesk/support/pager.h"
#include "vesk/values/value_format.h"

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
  for (const language_defn *language : registered())
    if (language->la_language == code) return language;
  return nullptr;
}

} // namespace vesk

std::string_view vesk::language_defn::word_break_characters() const { return default_word_break_characters; }

void vesk::language_defn::print_array_index(value &index, ui_file &stream, const value_print_options &options) const {
  const language_defn *language = current_language() != nullptr ? current_language() : this;
  fputs_filtered("[", stream);
  language->value_print(index, stream, options);
  fputs_filtered("] = ", stream);
}

void vesk::language_defn::val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                    value &original, const value_print_options &options) const {
  static constexpr generic_val_print_decorations c_decorations{"", " + ", " * I", "true", "false", "void"};
  generic_val_print(t, embedded_offset, address, stream, recurse, original, options, c_decorations);
}
