#include "vesk/symbols/symbol_completion.h"

#include "libquarn/ascii.h"
#include "libquarn/file_name.h"
#include "vesk/commands/completion.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/macro_expansion.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_reader.h"

#include <cstring>
#include <unordered_set>

namespace vesk {
namespace {

enum language completion_language() { return language_hooks().current_language(); }

/// The candidates of one completion: the part of the text that names a symbol, and the text the candidates replace.
class completion_list {
public:
  completion_list(std::string_view text, std::string_view word, size_t sym_start, size_t sym_text_len)
      : text_(text), word_pos_(word_position(text, word)), sym_start_(sym_start), sym_text_len_(sym_text_len) {}

  static size_t word_position(std::string_view text, std::string_view word) {
    if (word.data() >= text.data() && word.data() <= text.data() + text.size())
      return size_t(word.data() - text.data());
    return text.size() - std::min(text.size(), word.size());
  }

  std::string_view sym_text() const { return text_.substr(sym_start_); }

  /// Whether the name begins with the symbol text; when the text goes on with a parameter list, the name must end
  /// there or have its own.
  bool matches(std::string_view name) const {
    const std::string_view sym = sym_text();
    if (name.size() < sym_text_len_) return false;
    const bool exact = hooks().names_case_sensitive();
    for (size_t i = 0; i < sym_text_len_; ++i) {
      const char a = name[i], b = sym[i];
      if (exact ? a != b : ascii::to_lower(a) != ascii::to_lower(b)) return false;
    }
    if (sym_text_len_ < sym.size() && sym[sym_text_len_] == '(')
      return name.size() == sym_text_len_ || name[sym_text_len_] == '(';
    return true;
  }

  void add(std::string_view name) {
    if (matches(name)) add_unchecked(name);
  }

  /// Makes the candidate that replaces the text from the word on.
  void add_unchecked(std::string_view name) {
    if (word_pos_ == sym_start_) {
      result_.emplace_back(name);
    } else if (word_pos_ > sym_start_) {
      result_.emplace_back(name.substr(std::min(name.size(), word_pos_ - sym_start_)));
    } else {
      std::string made(text_.substr(word_pos_, sym_start_ - word_pos_));
      made += name;
      result_.push_back(std::move(made));
    }
  }

  void add_symbol(const symbol &sym) { add(symbol_natural_name(sym)); }

  /// The member names of the struct or union that a type name names.
  void add_fields(const symbol &sym) {
    if (sym.aclass() != LOC_TYPEDEF || sym.type == nullptr) return;
    const type *t = sym.type;
    if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION) return;
    const main_type &main = *t->main_type;
    const int n_baseclasses = main.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF && main.type_specific.cplus_stuff
                                  ? main.type_specific.cplus_stuff->n_baseclasses
                                  : 0;
    for (size_t j = size_t(n_baseclasses); j < main.fields.size(); ++j)
      if (!main.fields[j].name.empty()) add(main.fields[j].name);
  }

  std::vector<std::string> take() { return std::move(result_); }

private:
  std::string_view text_;
  size_t word_pos_, sym_start_, sym_text_len_;
  std::vector<std::string> result_;
};

/// Where the symbol text starts: after an open single quote, or the tail of word characters. Nothing when a double
/// quote is open.
std::optional<size_t> find_sym_text(std::string_view text, std::string_view break_on, bool c_like_tail) {
  char quote_found = 0;
  size_t quote_pos = 0;
  for (size_t p = 0; p < text.size(); ++p) {
    if (quote_found != 0) {
      if (text[p] == quote_found)
        quote_found = 0;
      else if (text[p] == '\\' && p + 1 < text.size() && text[p + 1] == quote_found)
        ++p;
    } else if (text[p] == '\'' || text[p] == '"') {
      quote_found = text[p];
      quote_pos = p;
    }
  }
  if (quote_found == '\'') return quote_pos + 1;
  if (quote_found == '"') return std::nullopt;
  size_t start = text.size();
  const auto word_char = [&](char c) {
    if (ascii::is_alnum(c) || c == '_') return true;
    if (c_like_tail) return false;
    return c == ':' || break_on.find(c) != std::string_view::npos;
  };
  while (start > 0 && word_char(text[start - 1])) --start;
  return start;
}

template <class Fn> void for_each_objfile(Fn fn) {
  program_space *pspace = current_program_space();
  if (pspace == nullptr) return;
  for (const auto &record : pspace->objfiles) fn(*record);
}

template <class Fn> void for_each_symtab(Fn fn) {
  for_each_objfile([&](objfile &record) {
    for (symtab *s : record.symtabs) fn(*s);
  });
}

template <class Fn> void for_each_symbol(const block *b, Fn fn) {
  block_iterator iter;
  for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter)) fn(*sym);
}

class symbol_tables_completion final : public symbol_completion_source {
public:
  std::vector<std::string> make_symbol_completion_list(const char *text, const char *word) override {
    return vesk::make_symbol_completion_list(text, word);
  }
  std::vector<std::string> make_file_symbol_completion_list(const char *text, const char *word,
                                                            const char *file) override {
    return vesk::make_file_symbol_completion_list(text, word, file);
  }
  std::vector<std::string> make_source_files_completion_list(const char *text, const char *word) override {
    return vesk::make_source_files_completion_list(text, word);
  }
  std::string word_break_characters() const override {
    const language_defn *language = current_language();
    return language != nullptr ? std::string(language->word_break_characters())
                               : std::string(default_word_break_characters);
  }
};

} // namespace

selected_block_function &completion_selected_block() {
  static selected_block_function function = nullptr;
  return function;
}

macro_scope_function &completion_macro_scope() {
  static macro_scope_function function = nullptr;
  return function;
}

std::vector<std::string> default_make_symbol_completion_list_break_on(std::string_view text, std::string_view word,
                                                                      std::string_view break_on, type_code code) {
  const std::optional<size_t> sym_start = find_sym_text(text, break_on, false);
  if (!sym_start) return {};
  const std::string_view sym_text = text.substr(*sym_start);
  size_t sym_text_len = sym_text.size();
  const enum language lang = completion_language();
  if (lang == language_cplus || lang == language_java || lang == language_fortran) {
    // Parameter lists are typed by users but are not part of the names the tables hold.
    const size_t paren = sym_text.find('(');
    if (paren != std::string_view::npos) sym_text_len = paren;
  }
  vesk_assert(sym_text_len == sym_text.size() || sym_text[sym_text_len] == '(');

  completion_list list(text, word, *sym_start, sym_text_len);
  const bool any_code = code == TYPE_CODE_UNDEF;
  const auto add_symbol = [&](const symbol &sym) {
    if (any_code)
      list.add_symbol(sym);
    else if (sym.domain == STRUCT_DOMAIN && sym.type != nullptr && sym.type->code() == code)
      list.add_symbol(sym);
  };

  // The units whose indexes hold a matching name are expanded, so that the walks below see their symbols.
  for_each_objfile([&](objfile &record) {
    if (record.sf == nullptr || record.sf->qf() == nullptr) return;
    record.sf->qf()->expand_symtabs_matching(
        record, {}, [&](std::string_view name) { return list.matches(name); }, ALL_DOMAIN);
  });
  if (any_code) {
    for_each_objfile([&](objfile &record) {
      for (const minimal_symbol &msymbol : objfile_msymbols(record)) {
        quit_if_interrupted();
        list.add(msymbol.natural_name());
      }
    });
  }

  // The local scopes of the selected block, out to its file-static block; an inlined body ends the walk.
  const selected_block_function selected = completion_selected_block();
  const block *start = selected != nullptr ? selected() : nullptr;
  const block *static_block = block_static_block(start);
  for (const block *b = start; b != nullptr && b != static_block; b = b->superblock) {
    quit_if_interrupted();
    for_each_symbol(b, [&](const symbol &sym) {
      add_symbol(sym);
      if (any_code) list.add_fields(sym);
    });
    if (b->function != nullptr && block_inlined_p(b)) break;
  }
  if (any_code && static_block != nullptr) {
    for (const block *b : {static_block, block_global_block(static_block)})
      for_each_symbol(b, [&](const symbol &sym) { list.add_fields(sym); });
  }

  // Every file's global symbols, then every file's static ones.
  for (block_enum which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
    for_each_symtab([&](symtab &s) {
      if (!s.primary || s.blockvector == nullptr) return;
      quit_if_interrupted();
      for_each_symbol(s.blockvector->blocks[size_t(which)], add_symbol);
    });
  }

  // The preprocessor's names, where the language has C's macros: those in force where the user stands, then the
  // user's own.
  const language_defn *language = current_language();
  if (any_code && language != nullptr && language->la_macro_expansion == macro_expansion_c) {
    const auto add_macro = [&](std::string_view name, const macro_definition &, macro_source_file *, int) {
      list.add(name);
    };
    const macro_scope_function scope_of = completion_macro_scope();
    if (const std::unique_ptr<macro_scope> scope = scope_of != nullptr ? scope_of() : nullptr;
        scope != nullptr && scope->file != nullptr)
      macro_for_each_in_scope(scope->file, scope->line, add_macro);
    macro_for_each(macro_user_macros(), add_macro);
  }
  return list.take();
}

std::vector<std::string> default_make_symbol_completion_list(std::string_view text, std::string_view word,
                                                             type_code code) {
  return default_make_symbol_completion_list_break_on(text, word, "", code);
}

std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word) {
  return language_hooks().make_symbol_completion_list(text, word, TYPE_CODE_UNDEF);
}

std::vector<std::string> make_symbol_completion_type(std::string_view text, std::string_view word, type_code code) {
  vesk_assert(code == TYPE_CODE_UNION || code == TYPE_CODE_STRUCT || code == TYPE_CODE_ENUM);
  return language_hooks().make_symbol_completion_list(text, word, code);
}

std::vector<std::string> make_file_symbol_completion_list(std::string_view text, std::string_view word,
                                                          std::string_view srcfile) {
  const std::optional<size_t> sym_start = find_sym_text(text, "", true);
  if (!sym_start) return {};
  completion_list list(text, word, *sym_start, text.size() - *sym_start);

  symtab *s = lookup_symtab(srcfile);
  if (s == nullptr && lbasename(srcfile) != srcfile) s = lookup_symtab(lbasename(srcfile));
  if (s == nullptr || s->blockvector == nullptr) return {};
  for (block_enum which : {GLOBAL_BLOCK, STATIC_BLOCK})
    for_each_symbol(s->blockvector->blocks[size_t(which)], [&](const symbol &sym) { list.add_symbol(sym); });
  return list.take();
}

std::vector<std::string> make_source_files_completion_list(std::string_view text, std::string_view word) {
  program_space *pspace = current_program_space();
  bool have_symbols = false;
  if (pspace != nullptr)
    for (const auto &record : pspace->objfiles) have_symbols |= !record->symtabs.empty() || !record->psymtabs.empty();
  if (!have_symbols) return {};

  // File names are candidates for the whole text.
  completion_list list(text, word, 0, text.size());
  std::unordered_set<std::string> seen;
  const auto offer = [&](std::string_view name) {
    if (seen.contains(std::string(name)) || name.size() < text.size() || filename_ncmp(name, text, text.size()) != 0)
      return false;
    seen.emplace(name);
    list.add_unchecked(name);
    return true;
  };
  const auto offer_file = [&](std::string_view filename) {
    if (filename == "_globals_") return;
    if (offer(filename)) return;
    const std::string_view base = lbasename(filename);
    if (base != filename) offer(base);
  };
  for_each_symtab([&](symtab &s) { offer_file(s.filename); });
  // The files of the units not expanded yet.
  for (const auto &record : pspace->objfiles) {
    if (record->sf == nullptr || record->sf->qf() == nullptr) continue;
    record->sf->qf()->map_symbol_filenames(
        *record, [&](std::string_view filename, std::string_view) { offer_file(filename); }, false);
  }
  return list.take();
}

void _initialize_symbol_completion() {
  static symbol_tables_completion source;
  installed_symbol_completion() = &source;
}

} // namespace vesk
