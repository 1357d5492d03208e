/*
 * Feeds the canonical symbols of objects and of needed archive members into the link hash table,
 * and carries the table's verdict back to a symbol. add_object_symbols enters those symbols of a
 * file that concern the link and leaves the resulting entry in the symbol's udata, where
 * orx_link_entry_of finds it without another lookup. An archive goes through
 * generic_archive_search, whose chosen members end up in the same add_object_symbols.
 * set_symbol_from_hash then overwrites a symbol's section and value from its entry.
 */
#include "orx/link/generic/symbols.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/link/generic/archive_search.h"
#include "orx/link/generic/resolution.h"

namespace {

/// Keeps the most telling of the symbols of one name for the output: a definition before a common symbol before a
/// reference.
void choose_output_symbol(generic_link_hash_entry &entry, asymbol &symbol) {
  const bool is_common = orx_is_com_section(symbol.section);
  // An undefined newcomer never displaces a recorded symbol, and a common one displaces only an
  // undefined one. A definition gets past both tests, so of two definitions the later one stays.
  if (entry.sym && (orx_is_und_section(symbol.section) || (is_common && !orx_is_und_section(entry.sym->section))))
    return;
  entry.sym = &symbol;
  if (is_common) symbol.flags.set(BSF_OLD_COMMON);
}

bool add_object_symbols(orx &file, orx_link_info &info, bool collect) {
  if (!orx_generic_link_read_symbols(file)) return false;
  const orx_symbol_table &symbols = file.outsymbols;
  for (size_t i = 0; i < symbols.size(); ++i) {
    asymbol &symbol = *symbols[i];
    if (!orx_is_link_symbol(symbol)) continue;

    link_symbol added{symbol.name, symbol.flags, symbol.section, symbol.value, symbol.name, false, collect};
    // Indirect and warning symbols come in pairs: the second names the target, or what the warning is about.
    if (i + 1 < symbols.size()) {
      // The extra step of `i` consumes the partner, so that it is not entered on its own: with an
      // indirect symbol at 4 and its target at 5, the loop goes on at 6.
      if (symbol.flags.any(BSF_INDIRECT) || orx_is_ind_section(symbol.section))
        added.string = symbols[++i]->name;
      else if (symbol.flags.any(BSF_WARNING))
        added.name = symbols[++i]->name;
    }
    orx_link_hash_entry *const entry = orx_generic_link_add_one_symbol(info, file, added);
    if (!entry) return false;

    // A set element that the linker did not take passes through as it is.
    if (symbol.flags.any(BSF_CONSTRUCTOR) && entry->type == orx_link_hash_new) continue;
    // The cast needs a table of generic_link_hash_entry, hence the test that input and output
    // share a format.
    if (file.xvec == info.output_orx->xvec)
      choose_output_symbol(static_cast<generic_link_hash_entry &>(*entry), symbol);
    symbol.udata = entry;
  }
  return true;
}

/// As in a.out, a member's common symbol gives an undefined one its size without the member being linked.
class generic_archive_search final : public archive_search {
public:
  generic_archive_search(orx &archive, orx_link_info &info, bool collect)
      : archive_search(archive, info), collect_(collect) {}

private:
  member_outcome check(orx &member, orx_link_hash_entry &, std::string_view) override {
    if (!orx_generic_link_read_symbols(member)) return member_outcome::failed;
    for (const asymbol *symbol : member.outsymbols) {
      const bool is_common = orx_is_com_section(symbol->section);
      if (!is_common && symbol->flags.none(BSF_GLOBAL | BSF_INDIRECT | BSF_WEAK)) continue;
      orx_link_hash_entry *const entry = info_.hash->lookup(symbol->name, {.follow = true});
      if (!entry || (entry->type != orx_link_hash_undefined && entry->type != orx_link_hash_common)) continue;

      // A definition draws the member in. A common symbol does so only when the undefined entry
      // names no file in `aorx` to hold the space; otherwise the scan goes on, as a later symbol
      // of the member may still be needed.
      if (!is_common || (entry->type == orx_link_hash_undefined && !entry->aorx))
        return link_member(member, symbol->name);
      // A 16-byte common symbol turns an undefined entry into a 16-byte common one. Against an
      // entry that is already common with 8 bytes, the larger size wins and the value becomes 16.
      if (entry->type == orx_link_hash_undefined)
        orx_link_make_common(*entry, *entry->aorx, *symbol->section, symbol->address());
      else
        entry->value = std::max(entry->value, symbol->address());
    }
    return member_outcome::not_needed;
  }

  bool add_symbols(orx &member) override { return add_object_symbols(member, info_, collect_); }

  bool collect_;
};

} // namespace

bool orx_generic_link_read_symbols(orx &file) {
  // A filled table is kept, since its symbols may already carry their entries in udata.
  if (!file.outsymbols.empty()) return true;
  auto symbols = orx_canonicalize_symtab(file);
  if (!symbols) return false;
  file.outsymbols = std::move(*symbols);
  file.symcount = file.outsymbols.size();
  return true;
}

bool orx_generic_link_add_symbols(orx &file, orx_link_info &info, bool collect) {
  if (file.format == orx_object) return add_object_symbols(file, info, collect);
  if (file.format == orx_archive) return generic_archive_search(file, info, collect).run();
  return orx_fail(orx_error_wrong_format);
}

bool orx_is_link_symbol(const asymbol &symbol) {
  return symbol.flags.any(BSF_INDIRECT | BSF_WARNING | BSF_GLOBAL | BSF_CONSTRUCTOR | BSF_WEAK) ||
         orx_is_und_section(symbol.section) || orx_is_com_section(symbol.section) || orx_is_ind_section(symbol.section);
}

orx_link_hash_entry *orx_link_entry_of(orx &file, orx_link_info &info, const asymbol &symbol) {
  if (symbol.udata) return symbol.udata.get<orx_link_hash_entry>();
  if (orx_is_und_section(symbol.section))
    return orx_wrapped_link_hash_lookup(file, info, symbol.name, {.follow = true});
  return info.hash->lookup(symbol.name, {.follow = true});
}

void set_symbol_from_hash(asymbol &symbol, const orx_link_hash_entry &entry) {
  // The weak flag is only added here, never cleared, and is settled apart from section and value.
  if (entry.type == orx_link_hash_undefweak || entry.type == orx_link_hash_defweak) symbol.flags.set(BSF_WEAK);
  if (entry.is_defined()) {
    symbol.section = entry.section;
    symbol.value = entry.value;
  } else if (entry.is_undefined()) {
    symbol.section = orx_und_section_ptr;
    symbol.value = 0;
  } else if (entry.type == orx_link_hash_common) {
    // A symbol that is already in a common section keeps that one, which need not be the standard
    // one.
    if (!orx_is_com_section(symbol.section)) symbol.section = orx_com_section_ptr;
    symbol.value = entry.value;
  } else if (entry.type == orx_link_hash_new && !symbol.section) {
    // The name of a set that the linker did not build.
    symbol.flags.set(BSF_CONSTRUCTOR);
    symbol.section = orx_abs_section_ptr;
    symbol.value = 0;
  }
}
