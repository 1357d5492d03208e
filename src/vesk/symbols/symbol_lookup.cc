#include "vesk/symbols/symbol_lookup.h"

#include "libquarn/demangle/ada.h"
#include "libquarn/demangle/demangle.h"
#include "orx/core/section.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"

namespace vesk {
namespace {

template <class Fn> symbol *first_of_objfiles(Fn fn) {
  program_space *pspace = current_program_space();
  if (pspace == nullptr) return nullptr;
  for (const auto &record : pspace->objfiles)
    if (symbol *sym = fn(*record)) return sym;
  return nullptr;
}

/// An object file and then its separate debug files.
template <class Fn> symbol *first_of_debug_files(objfile &main_objfile, Fn fn) {
  if (symbol *sym = fn(main_objfile)) return sym;
  for (objfile *debug = main_objfile.separate_debug_objfile; debug != nullptr;
       debug = debug->separate_debug_objfile_link)
    if (symbol *sym = fn(*debug)) return sym;
  return nullptr;
}

/// The block of that index of each expanded unit of the object file, in chain order.
symbol *lookup_symbol_aux_objfile(objfile &record, block_enum which, std::string_view name, domain_enum domain) {
  for (symtab *s : record.symtabs) {
    if (!s->primary || s->blockvector == nullptr) continue;
    const block *b = s->blockvector->blocks[size_t(which)];
    if (symbol *sym = lookup_block_symbol(b, name, domain)) {
      block_found() = b;
      return fixup_symbol_section(sym, &record);
    }
  }
  return nullptr;
}

[[noreturn]] void not_in_expanded_unit(block_enum which, std::string_view name, const symtab &s) {
  const std::string text(name);
  error("Internal: %s symbol `%s' found in %s psymtab but not in symtab.\n%s may be an inlined function, or may be a "
        "template function\n\t (if a template, try specifying an instantiation: %s<type>).",
        which == GLOBAL_BLOCK ? "global" : "static", text, std::string(s.filename), text, text);
}

/// The block of that index of the unit that the record's index says holds the name, expanding it.
const block *quick_block(objfile &record, block_enum which, std::string_view name, domain_enum domain, symtab **unit) {
  if (record.sf == nullptr || record.sf->qf() == nullptr) return nullptr;
  symtab *s = record.sf->qf()->lookup_symbol(record, which, name, domain);
  if (s == nullptr || s->blockvector == nullptr) return nullptr;
  *unit = s;
  return s->blockvector->blocks[size_t(which)];
}

symbol *lookup_symbol_aux_quick(objfile &record, block_enum which, std::string_view name, domain_enum domain) {
  symtab *unit = nullptr;
  const block *b = quick_block(record, which, name, domain, &unit);
  if (b == nullptr) return nullptr;
  symbol *sym = lookup_block_symbol(b, name, domain);
  if (sym == nullptr) not_in_expanded_unit(which, name, *unit);
  block_found() = b;
  return fixup_symbol_section(sym, &record);
}

/// Whether the name is a member of the class, its methods or its base classes.
bool check_field(type *t, std::string_view name, field_of_this_result &result) {
  t = check_typedef(t);
  const main_type &main = *t->main_type;
  const cplus_struct_type *cplus =
      main.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF ? main.type_specific.cplus_stuff : nullptr;
  const int n_baseclasses = cplus != nullptr ? cplus->n_baseclasses : 0;
  for (int i = int(main.fields.size()) - 1; i >= n_baseclasses; --i) {
    const field &f = main.fields[size_t(i)];
    if (!f.name.empty() && strcmp_iw(f.name, name) == 0) {
      result.type = t;
      result.field = const_cast<field *>(&f);
      return true;
    }
  }
  if (cplus != nullptr) {
    for (size_t i = cplus->fn_fieldlists.size(); i-- > 0;) {
      if (strcmp_iw(cplus->fn_fieldlists[i].name, name) == 0) {
        result.type = t;
        result.fn_field = const_cast<fn_fieldlist *>(&cplus->fn_fieldlists[i]);
        return true;
      }
    }
  }
  for (int i = n_baseclasses - 1; i >= 0; --i)
    if (check_field(main.fields[size_t(i)].type, name, result)) return true;
  return false;
}

bool type_is_opaque(const type *t) {
  const main_type &main = *t->main_type;
  if (main.code != TYPE_CODE_STRUCT && main.code != TYPE_CODE_UNION) return false;
  if (!main.fields.empty()) return false;
  const bool has_methods = main.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF &&
                           main.type_specific.cplus_stuff != nullptr &&
                           !main.type_specific.cplus_stuff->fn_fieldlists.empty();
  if (has_methods) return false;
  return main.flag_stub || !main.flag_stub_supported;
}

} // namespace

symbol_language_hooks::~symbol_language_hooks() = default;

std::string symbol_language_hooks::name_for_lookup(enum language lang, std::string_view name) const {
  return demangle_for_lookup(name, lang);
}

bool symbol_language_hooks::symbol_name_matches(enum language, std::string_view symbol_name,
                                                std::string_view lookup_name) const {
  return strcmp_iw(symbol_name, lookup_name) == 0;
}

void symbol_language_hooks::iterate_over_symbols(enum language, const block *b, std::string_view name,
                                                 domain_enum domain,
                                                 const std::function<bool(symbol *)> &callback) const {
  ::vesk::iterate_over_symbols(b, name, domain, callback);
}

std::string symbol_language_hooks::decode_ada_name(std::string_view linkage_name) const {
  std::string decoded = ada_demangle(linkage_name);
  if (decoded.starts_with('<')) decoded.clear();
  return decoded;
}

symbol *symbol_language_hooks::lookup_symbol_nonlocal(enum language lang, std::string_view name, const block *context,
                                                      domain_enum domain) const {
  if (lang == language_cplus) return cp_lookup_symbol_nonlocal(name, context, domain);
  return basic_lookup_symbol_nonlocal(name, context, domain);
}

std::vector<std::string>
symbol_language_hooks::make_symbol_completion_list(std::string_view text, std::string_view word, type_code code) const {
  return default_make_symbol_completion_list(text, word, code);
}

namespace {
const symbol_language_hooks *&installed_language_hooks() {
  static const symbol_language_hooks c_rules;
  static const symbol_language_hooks *installed = &c_rules;
  return installed;
}
} // namespace

const symbol_language_hooks &language_hooks() { return *installed_language_hooks(); }

void install_language_hooks(const symbol_language_hooks *hooks) {
  static const symbol_language_hooks c_rules;
  installed_language_hooks() = hooks != nullptr ? hooks : &c_rules;
}

const block *&block_found() {
  static const block *found = nullptr;
  return found;
}

std::string demangle_for_lookup(std::string_view name, enum language lang) {
  std::optional<std::string> demangled;
  switch (lang) {
  case language_cplus:
    demangled = cplus_demangle(name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, current_demangling_style());
    // A name that is not mangled is looked up in its canonical spelling.
    if (!demangled) demangled = installed_cplus_name_services().canonicalize_string(name);
    break;
  case language_java:
    demangled =
        cplus_demangle(name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_JAVA, current_demangling_style());
    break;
  case language_d:
  case language_go: {
    // These languages' own demanglers, which lie above the symbol tables.
    std::string natural = language_hook_demangle(lang, name);
    if (!natural.empty()) demangled = std::move(natural);
    break;
  }
  default: break;
  }
  return demangled ? std::move(*demangled) : std::string(name);
}

bool symbol_matches_domain(enum language symbol_language, domain_enum symbol_domain, domain_enum domain) {
  // A class or type name is also a variable-domain name in these languages.
  if (symbol_language == language_cplus || symbol_language == language_d || symbol_language == language_java ||
      symbol_language == language_ada) {
    if ((domain == VAR_DOMAIN || domain == STRUCT_DOMAIN) && symbol_domain == STRUCT_DOMAIN) return true;
  }
  return symbol_domain == domain;
}

symbol *lookup_block_symbol(const block *b, std::string_view name, domain_enum domain) {
  block_iterator iter;
  if (b->function == nullptr) {
    for (symbol *sym = block_iter_name_first(b, name, iter); sym != nullptr; sym = block_iter_name_next(name, iter))
      if (symbol_matches_domain(sym->ginfo.language, sym->domain, domain)) return sym;
    return nullptr;
  }
  // In a function body a local that shadows a parameter wins.
  symbol *found = nullptr;
  for (symbol *sym = block_iter_name_first(b, name, iter); sym != nullptr; sym = block_iter_name_next(name, iter)) {
    if (!symbol_matches_domain(sym->ginfo.language, sym->domain, domain)) continue;
    found = sym;
    if (!sym->is_argument) break;
  }
  return found;
}

symbol *lookup_symbol_aux_block(std::string_view name, const block *b, domain_enum domain) {
  symbol *sym = lookup_block_symbol(b, name, domain);
  if (sym == nullptr) return nullptr;
  block_found() = b;
  return fixup_symbol_section(sym, nullptr);
}

symbol *lookup_language_this(enum language lang, const block *context) {
  const std::string_view name_of_this = language_hooks().name_of_this(lang);
  if (name_of_this.empty() || context == nullptr) return nullptr;
  for (const block *b = context; b != nullptr; b = b->superblock) {
    if (symbol *sym = lookup_block_symbol(b, name_of_this, VAR_DOMAIN)) {
      block_found() = b;
      return sym;
    }
    if (b->function != nullptr) break;
  }
  return nullptr;
}

symbol *lookup_symbol_in_language(std::string_view name, const block *context, domain_enum domain, enum language lang,
                                  field_of_this_result *is_a_field_of_this) {
  const std::string prepared = demangle_for_lookup(name, lang);
  if (is_a_field_of_this != nullptr) *is_a_field_of_this = {};

  // The local scopes, up to the file-static block; an inlined body does not see its caller's locals.
  const block *static_block = block_static_block(context);
  if (static_block != nullptr && context != static_block) {
    const std::string_view scope = block_scope(context);
    for (const block *b = context; b != nullptr && b != static_block; b = b->superblock) {
      if (symbol *sym = lookup_symbol_aux_block(prepared, b, domain)) return sym;
      if (lang == language_cplus || lang == language_fortran)
        if (symbol *sym = cp_lookup_symbol_imports_or_template(scope, prepared, b, domain)) return sym;
      if (block_inlined_p(b)) break;
    }
  }

  if (is_a_field_of_this != nullptr && domain != STRUCT_DOMAIN) {
    if (symbol *this_sym = lookup_language_this(lang, context)) {
      type *t = check_typedef(this_sym->type);
      if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
      if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
        error("Internal error: `%s' is not an aggregate", std::string(language_hooks().name_of_this(lang)));
      if (check_field(t, prepared, *is_a_field_of_this)) return nullptr;
    }
  }

  symbol *sym = language_hooks().lookup_symbol_nonlocal(lang, prepared, context, domain);
  if (sym != nullptr) return sym;
  // A file-local symbol of another file, when nothing nearer has the name.
  return lookup_static_symbol_aux(prepared, domain);
}

symbol *lookup_symbol(std::string_view name, const block *context, domain_enum domain,
                      field_of_this_result *is_a_field_of_this) {
  return lookup_symbol_in_language(name, context, domain, language_hooks().current_language(), is_a_field_of_this);
}

symbol *lookup_symbol_static(std::string_view name, const block *context, domain_enum domain) {
  const block *static_block = block_static_block(context);
  return static_block != nullptr ? lookup_symbol_aux_block(name, static_block, domain) : nullptr;
}

symbol *lookup_symbol_global(std::string_view name, const block *, domain_enum domain) {
  // The object files in the program space's order, which is the search order of every architecture here.
  return first_of_objfiles([&](objfile &record) {
    if (symbol *sym = lookup_symbol_aux_objfile(record, GLOBAL_BLOCK, name, domain)) return sym;
    return lookup_symbol_aux_quick(record, GLOBAL_BLOCK, name, domain);
  });
}

symbol *basic_lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) {
  if (symbol *sym = lookup_symbol_static(name, context, domain)) return sym;
  return lookup_symbol_global(name, context, domain);
}

symbol *declared_function(const symbol &copy) {
  const block *body = copy.aclass() == LOC_BLOCK ? copy.ginfo.value.block : nullptr;
  // The file-level blocks hold no inlined copies: what is found there is the function's own code, or the entry of
  // one that exists only inlined. A function of the unit's own is found in its static block or nowhere: a global of
  // that name elsewhere is another function.
  const std::string_view name = symbol_search_name(copy);
  symbol *found = lookup_symbol_static(name, body, VAR_DOMAIN);
  if (found == nullptr && copy.copies_external) found = lookup_symbol_global(name, body, VAR_DOMAIN);
  return found;
}

symbol *out_of_line_function(const symbol &copy) {
  symbol *found = declared_function(copy);
  if (found == nullptr || found->aclass() != LOC_BLOCK || found->is_inlined) return nullptr;
  return found;
}

symbol *function_meant(symbol *sym) {
  if (sym == nullptr || !sym->is_inlined || sym->aclass() != LOC_BLOCK) return sym;
  symbol *itself = out_of_line_function(*sym);
  return itself != nullptr ? itself : sym;
}

symbol *lookup_static_symbol_aux(std::string_view name, domain_enum domain) {
  if (symbol *sym = first_of_objfiles(
          [&](objfile &record) { return lookup_symbol_aux_objfile(record, STATIC_BLOCK, name, domain); }))
    return sym;
  return first_of_objfiles(
      [&](objfile &record) { return lookup_symbol_aux_quick(record, STATIC_BLOCK, name, domain); });
}

objfile *lookup_objfile_from_block(const block *b) {
  if (b == nullptr) return nullptr;
  const block *global = block_global_block(b);
  program_space *pspace = current_program_space();
  if (pspace == nullptr) return nullptr;
  for (const auto &record : pspace->objfiles) {
    for (const symtab *s : record->symtabs) {
      if (!s->primary || s->blockvector == nullptr || s->blockvector->blocks[GLOBAL_BLOCK] != global) continue;
      return record->separate_debug_objfile_backlink != nullptr ? record->separate_debug_objfile_backlink
                                                                : record.get();
    }
  }
  return nullptr;
}

symbol *lookup_global_symbol_from_objfile(objfile &main_objfile, std::string_view name, domain_enum domain) {
  return first_of_debug_files(main_objfile, [&](objfile &record) {
    if (symbol *sym = lookup_symbol_aux_objfile(record, GLOBAL_BLOCK, name, domain)) return sym;
    return lookup_symbol_aux_quick(record, GLOBAL_BLOCK, name, domain);
  });
}

symbol *lookup_symbol_in_objfile_from_linkage_name(objfile &record, std::string_view linkage_name, enum language lang) {
  const std::string name = demangle_for_lookup(linkage_name, lang);
  return first_of_debug_files(record, [&](objfile &each) -> symbol * {
    if (symbol *sym = lookup_symbol_aux_objfile(each, GLOBAL_BLOCK, name, VAR_DOMAIN)) return sym;
    return lookup_symbol_aux_objfile(each, STATIC_BLOCK, name, VAR_DOMAIN);
  });
}

void iterate_over_symbols(const block *b, std::string_view name, domain_enum domain,
                          const std::function<bool(symbol *)> &callback) {
  block_iterator iter;
  for (symbol *sym = block_iter_name_first(b, name, iter); sym != nullptr; sym = block_iter_name_next(name, iter))
    if (symbol_matches_domain(sym->ginfo.language, sym->domain, domain) && !callback(sym)) return;
}

type *basic_lookup_transparent_type(std::string_view name) {
  for (block_enum which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
    type *found = nullptr;
    // The expanded units first, then the indexes.
    first_of_objfiles([&](objfile &record) -> symbol * {
      for (symtab *s : record.symtabs) {
        if (!s->primary || s->blockvector == nullptr) continue;
        symbol *sym = lookup_block_symbol(s->blockvector->blocks[size_t(which)], name, STRUCT_DOMAIN);
        if (sym != nullptr && sym->type != nullptr && !type_is_opaque(sym->type)) {
          found = sym->type;
          return sym;
        }
      }
      return nullptr;
    });
    if (found != nullptr) return found;
    first_of_objfiles([&](objfile &record) -> symbol * {
      symtab *unit = nullptr;
      const block *b = quick_block(record, which, name, STRUCT_DOMAIN, &unit);
      if (b == nullptr) return nullptr;
      symbol *sym = lookup_block_symbol(b, name, STRUCT_DOMAIN);
      if (sym == nullptr) not_in_expanded_unit(which, name, *unit);
      if (sym->type == nullptr || type_is_opaque(sym->type)) return nullptr;
      found = sym->type;
      return sym;
    });
    if (found != nullptr) return found;
  }
  return nullptr;
}

void fixup_section(general_symbol_info &info, CORE_ADDR addr, objfile &record) {
  // The minimal symbol of the name at the address knows its section; one elsewhere (a function descriptor) does not.
  if (const minimal_symbol *msym = lookup_minimal_symbol_by_pc_name(addr, info.name, &record)) {
    info.section = msym->ginfo.section;
    return;
  }
  // The first section whose range, before relocation, holds the address.
  for (size_t i = 0; i < record.sections.size(); ++i) {
    const asection *section = record.sections[i].the_orx_section;
    if (section == nullptr) continue;
    if (section->vma <= addr && addr < section->vma + section->size) {
      info.section = int16_t(i);
      return;
    }
  }
  info.section = 0;
}

symbol *fixup_symbol_section(symbol *sym, objfile *record) {
  if (sym == nullptr) return nullptr;
  if (record == nullptr) {
    if (sym->symtab == nullptr) assertion_failed(__FILE__, __LINE__, __func__, "objfile || SYMBOL_SYMTAB (sym)");
    record = sym->symtab->objfile;
  }
  if (sym->ginfo.section >= 0 || record == nullptr) return sym;
  CORE_ADDR addr = 0;
  switch (sym->aclass()) {
  case LOC_STATIC:
  case LOC_LABEL: addr = sym->ginfo.value.address; break;
  case LOC_BLOCK:
    // A function whose body the reader never gave has no address to place.
    if (sym->ginfo.value.block == nullptr) return sym;
    addr = sym->ginfo.value.block->startaddr;
    break;
  default: return sym;
  }
  fixup_section(sym->ginfo, addr, *record);
  return sym;
}

} // namespace vesk
