#include "vesk/symbols/symbol.h"

#include "libquarn/demangle/ada.h"
#include "libquarn/demangle/demangle.h"
#include "libquarn/objalloc.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_search.h"

#include <array>
#include <cstring>
#include <deque>
#include <optional>

namespace vesk {
namespace {

struct impl_table {
  std::array<symbol_impl, MAX_SYMBOL_IMPLS> impls{};
  int next_aclass_value = LOC_FINAL_VALUE;

  impl_table() {
    for (int i = 0; i < LOC_FINAL_VALUE; ++i) impls[size_t(i)].aclass = address_class(i);
  }
};

impl_table &impl_state() {
  static impl_table table;
  return table;
}

/// The key under which a Java name is cached, so that it never meets the C++ name spelled alike.
constexpr std::string_view java_prefix = "##JAVA$$";

std::string_view store(objalloc &arena, std::string_view text) {
  auto copy = arena.make_array<char>(text.size() + 1);
  // An empty name may have no bytes at all to copy from.
  if (!text.empty()) std::memcpy(copy.data(), text.data(), text.size());
  copy[text.size()] = '\0';
  return {copy.data(), text.size()};
}

struct language_name_hooks {
  std::vector<std::string (*)()> main_names;
  /// Asked only when none of the others answers.
  std::vector<std::string (*)()> fallback_main_names;
  std::string (*objc_demangler)(std::string_view) = nullptr;
  std::string (*go_demangler)(std::string_view) = nullptr;
  std::string (*d_demangler)(std::string_view) = nullptr;
  std::string (*go_package)(std::string_view) = nullptr;
};

language_name_hooks &name_hooks() {
  static language_name_hooks hooks;
  return hooks;
}

/// The demangled form that one of the languages' own demanglers gives for `wanted` (or any language when the
/// symbol's is not known), changing the language to the demangler's when it was not known.
std::optional<std::string> demangle_by_hook(std::string (*demangler)(std::string_view), enum language wanted,
                                            std::string_view name, enum language &language) {
  if (demangler == nullptr || (language != wanted && language != language_auto)) return std::nullopt;
  std::string found = demangler(name);
  if (found.empty()) return std::nullopt;
  language = wanted;
  return found;
}

/// The demangled form that one of the demanglers gives, changing the language to the demangler's when it was
/// not known.
std::optional<std::string> demangle_for(std::string_view name, enum language &language) {
  if (language == language_unknown) language = language_auto;
  if (auto found = demangle_by_hook(name_hooks().objc_demangler, language_objc, name, language)) return found;
  if (language == language_cplus || language == language_auto) {
    if (auto found = cplus_demangle(name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, current_demangling_style())) {
      language = language_cplus;
      return found;
    }
  }
  if (language == language_java) {
    return cplus_demangle(name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_JAVA,
                          current_demangling_style());
  }
  if (auto found = demangle_by_hook(name_hooks().d_demangler, language_d, name, language)) return found;
  if (auto found = demangle_by_hook(name_hooks().go_demangler, language_go, name, language)) return found;
  if (language == language_auto) {
    // The Ada decoder writes what is no Ada encoding in angle brackets; a name it changes is an Ada name, whose
    // decoded form is made again on demand rather than cached.
    const std::string decoded = ada_demangle(name);
    if (decoded != name && !decoded.starts_with('<')) language = language_ada;
  }
  return std::nullopt;
}

bool keeps_demangled_name(enum language language) {
  switch (language) {
  case language_cplus:
  case language_d:
  case language_go:
  case language_objc:
  case language_java:
  case language_fortran: return true;
  default: return false;
  }
}

std::optional<std::string> &remembered_main_name() {
  static std::optional<std::string> name;
  return name;
}

} // namespace

int register_symbol_impl(symbol_impl impl) {
  impl_table &table = impl_state();
  const int result = table.next_aclass_value++;
  vesk_assert(result < MAX_SYMBOL_IMPLS);
  table.impls[size_t(result)] = impl;
  return result;
}

int register_symbol_computed_impl(address_class aclass, const symbol_computed_ops *ops) {
  vesk_assert(aclass == LOC_COMPUTED);
  vesk_assert(ops != nullptr);
  return register_symbol_impl({.aclass = aclass, .ops_computed = ops});
}

int register_symbol_block_impl(address_class aclass, const symbol_block_ops *ops) {
  vesk_assert(aclass == LOC_BLOCK);
  vesk_assert(ops != nullptr);
  return register_symbol_impl({.aclass = aclass, .ops_block = ops});
}

int register_symbol_register_impl(address_class aclass, const symbol_register_ops *ops) {
  vesk_assert(aclass == LOC_REGISTER || aclass == LOC_REGPARM_ADDR);
  vesk_assert(ops != nullptr);
  return register_symbol_impl({.aclass = aclass, .ops_register = ops});
}

const symbol_impl &symbol_impl_of(int aclass_index) {
  vesk_assert(aclass_index >= 0 && aclass_index < impl_state().next_aclass_value);
  return impl_state().impls[size_t(aclass_index)];
}

symbol *allocate_symbol(objfile &record) { return record.objfile_obstack.make<symbol>(); }

symtab_details &details_of(symtab &s) {
  if (s.details == nullptr) {
    static std::deque<symtab_details> unowned;
    s.details = s.objfile != nullptr ? s.objfile->objfile_obstack.make<symtab_details>() : &unowned.emplace_back();
  }
  return *s.details;
}

const symtab_details &cached_details(const symtab &s) {
  static const symtab_details none;
  return s.details != nullptr ? *s.details : none;
}

template_symbol *allocate_template_symbol(objfile &record) { return record.objfile_obstack.make<template_symbol>(); }

void initialize_symbol(symbol &sym) {
  if (sym.is_cplus_template_function)
    static_cast<template_symbol &>(sym) = template_symbol{};
  else
    sym = symbol{};
}

void symbol_set_language(general_symbol_info &info, enum language language) {
  info.language = language;
  info.demangled_name = {};
}

void symbol_set_demangled_name(general_symbol_info &info, std::string_view name) { info.demangled_name = name; }

std::string_view symbol_get_demangled_name(const general_symbol_info &info) { return info.demangled_name; }

void symbol_set_names(general_symbol_info &info, std::string_view linkage_name, bool copy_name,
                      const demangled_name_cache &cache) {
  if (info.language == language_ada) {
    // Ada names are decoded when asked for, never cached.
    info.name = copy_name ? store(cache.arena, linkage_name) : linkage_name;
    info.demangled_name = {};
    return;
  }
  const bool java = info.language == language_java;
  // Only a Java name is filed under a key of its own; any other is looked up as it stands.
  std::string java_key;
  if (java) java_key = std::string(java_prefix) + std::string(linkage_name);
  const std::string_view key = java ? std::string_view(java_key) : linkage_name;

  // A text that is not copied stays as it is, and the entry found for it before is its entry.
  const bool recallable = !java && !copy_name;
  demangled_name_slot *found = recallable ? cache.entries.recall(key) : nullptr;
  demangled_name_table::place place{};
  hashval_t key_hash = 0;
  if (found == nullptr) {
    key_hash = demangled_name_table::hash(key);
    place = cache.entries.locate(key, key_hash);
    found = place.entry;
    if (found != nullptr && recallable) cache.entries.remember(key, found);
  }
  // A Go name first seen without a demangled form may have one after all.
  const bool redo = found != nullptr && info.language == language_go && found->second.demangled.empty();
  if (found == nullptr || redo) {
    const std::optional<std::string> demangled = demangle_for(linkage_name, info.language);
    const demangled_name_entry entry{compact_name(demangled ? store(cache.arena, *demangled) : std::string_view{}),
                                     info.language};
    if (redo) {
      found->second = entry;
    } else {
      const std::string_view stored_key = recallable ? linkage_name : store(cache.arena, key);
      found = &cache.entries.file_at(place, stored_key, key_hash, entry);
      if (recallable) cache.entries.remember(key, found);
    }
  } else if (info.language == language_unknown || info.language == language_auto) {
    // A symbol of a name already seen takes the language that its demangler found.
    info.language = found->second.language;
  }
  info.name = found->first.substr(java ? java_prefix.size() : 0);
  info.demangled_name = found->second.demangled;
  if (info.language == language_ada) info.demangled_name = {};
}

void symbol_set_names(general_symbol_info &info, std::string_view linkage_name, bool copy_name, objfile &record) {
  objfile_per_orx_storage &shared = *record.per_orx;
  symbol_set_names(info, linkage_name, copy_name, {shared.storage, shared.demangled_names_hash});
}

std::string_view symbol_demangled_name(const general_symbol_info &info) {
  if (info.language == language_ada) {
    if (!info.demangled_name.empty()) return info.demangled_name;
    // Made once for each name; the texts are the same for every object file that holds the name.
    static std::unordered_map<std::string, std::string> decoded_names;
    auto found = decoded_names.find(std::string(info.name));
    if (found == decoded_names.end())
      found = decoded_names.emplace(std::string(info.name), language_hooks().decode_ada_name(info.name)).first;
    return found->second;
  }
  if (keeps_demangled_name(info.language)) return info.demangled_name;
  return {};
}

std::string_view symbol_natural_name(const general_symbol_info &info) {
  const std::string_view demangled = symbol_demangled_name(info);
  return demangled.empty() ? info.name : demangled;
}

std::string_view symbol_search_name(const general_symbol_info &info) {
  if (info.language == language_ada) return info.name;
  return symbol_natural_name(info);
}

std::string_view symbol_print_name(const general_symbol_info &info) {
  return demangle() ? symbol_natural_name(info) : info.name;
}

std::string_view domain_name(domain_enum domain) {
  switch (domain) {
  case UNDEF_DOMAIN: return "UNDEF_DOMAIN";
  case VAR_DOMAIN: return "VAR_DOMAIN";
  case STRUCT_DOMAIN: return "STRUCT_DOMAIN";
  case LABEL_DOMAIN: return "LABEL_DOMAIN";
  case COMMON_BLOCK_DOMAIN: return "COMMON_BLOCK_DOMAIN";
  default: internal_error(__FILE__, __LINE__, "bad domain_enum");
  }
}

std::string_view search_domain_name(search_domain domain) {
  switch (domain) {
  case VARIABLES_DOMAIN: return "VARIABLES_DOMAIN";
  case FUNCTIONS_DOMAIN: return "FUNCTIONS_DOMAIN";
  case TYPES_DOMAIN: return "TYPES_DOMAIN";
  case ALL_DOMAIN: return "ALL_DOMAIN";
  default: internal_error(__FILE__, __LINE__, "bad search_domain");
  }
}

void set_symtab_primary(symtab &s, bool primary) {
  s.primary = primary;
  if (primary && symtab_create_debug() != 0)
    fprintf_unfiltered(*vesk_stdlog(), "Created primary symtab %s for %s.\n", host_address_to_string(&s),
                       std::string(s.filename));
}

std::string_view main_name() {
  std::optional<std::string> &name = remembered_main_name();
  if (!name) {
    for (const auto *hooks : {&name_hooks().main_names, &name_hooks().fallback_main_names})
      for (std::string (*hook)() : *hooks) {
        std::string found = hook();
        if (!found.empty()) {
          name = std::move(found);
          return *name;
        }
      }
    name = "main";
  }
  return *name;
}

void set_main_name(const char *name) {
  std::optional<std::string> &remembered = remembered_main_name();
  remembered.reset();
  if (name != nullptr) remembered = name;
}

void add_main_name_hook(std::string (*hook)(), bool after_the_others) {
  (after_the_others ? name_hooks().fallback_main_names : name_hooks().main_names).push_back(hook);
}

void set_language_demangler(enum language language, std::string (*demangler)(std::string_view mangled)) {
  if (language == language_objc) name_hooks().objc_demangler = demangler;
  if (language == language_go) name_hooks().go_demangler = demangler;
  if (language == language_d) name_hooks().d_demangler = demangler;
}

void set_go_package_name_hook(std::string (*hook)(std::string_view linkage_name)) { name_hooks().go_package = hook; }

std::string go_package_of_linkage_name(std::string_view linkage_name) {
  return name_hooks().go_package != nullptr ? name_hooks().go_package(linkage_name) : std::string();
}

std::string language_hook_demangle(enum language language, std::string_view mangled) {
  std::string (*demangler)(std::string_view) = language == language_objc ? name_hooks().objc_demangler
                                               : language == language_go ? name_hooks().go_demangler
                                               : language == language_d  ? name_hooks().d_demangler
                                                                         : nullptr;
  return demangler != nullptr ? demangler(mangled) : std::string();
}

void _initialize_symbol_names() {
  static const auto token = observers().executable_changed.attach([] { set_main_name(nullptr); });
  (void)token;
}

bool producer_is_realview(const char *producer) {
  static constexpr std::string_view arm_idents[] = {
      "ARM C Compiler, ADS",     "Thumb C Compiler, ADS",          "ARM C++ Compiler, ADS",
      "Thumb C++ Compiler, ADS", "ARM/Thumb C/C++ Compiler, RVCT", "ARM C/C++ Compiler, RVCT",
  };
  if (producer == nullptr) return false;
  const std::string_view text(producer);
  for (std::string_view ident : arm_idents)
    if (text.starts_with(ident)) return true;
  return false;
}

} // namespace vesk
