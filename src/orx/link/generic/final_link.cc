/*
 * Writes the output of a link from the canonical symbols and link orders of its inputs. The symbol
 * table is built first, because it sets the `sym` and `written` members by which relocations later
 * find their symbols. A relocatable link then counts the relocations of every section, and only
 * after that are the sections written. The `written` flag also keeps a global symbol that was
 * output among an input's own symbols from being added again at the end.
 */
#include "orx/link/generic/final_link.h"

#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/link/generic/symbols.h"

namespace {

/// Gives an input's global symbol what the link has made of it.
void update_symbol(asymbol &symbol, const orx_link_hash_entry &entry) {
  // An entry that is strongly undefined matches no branch, and its symbol keeps the flags and
  // section that the input gave it.
  if (entry.is_defined()) {
    symbol.flags.clear(BSF_CONSTRUCTOR);
    symbol.flags.set(entry.type == orx_link_hash_defined ? BSF_GLOBAL : BSF_WEAK);
    symbol.section = entry.section;
    symbol.value = entry.value;
  } else if (entry.type == orx_link_hash_common) {
    symbol.flags.set(BSF_GLOBAL);
    set_symbol_from_hash(symbol, entry);
  } else if (entry.type == orx_link_hash_undefweak) {
    symbol.flags.set(BSF_WEAK);
  }
}

/// The output's symbols: the local ones of each input, then the global ones.
class generic_symbol_table {
public:
  explicit generic_symbol_table(orx_link_info &info) : info_(info), output_(*info.output_orx) {}

  [[nodiscard]] bool add_input(orx &input);
  void add_global(generic_link_hash_entry &entry);
  // Gives the collected symbols away, so it has to be the last call.
  orx_symbol_table take() { return std::move(symbols_); }

private:
  void add_file_symbol(orx &input);
  generic_link_hash_entry *resolve(orx &input, asymbol *&symbol);
  bool is_written_in_place(const orx &input, const asymbol &symbol) const;
  bool is_local_kept(const orx &input, const asymbol &symbol) const;
  bool is_in_output(const asection &section) const;

  orx_link_info &info_;
  orx &output_;
  orx_symbol_table symbols_;
};

bool generic_symbol_table::add_input(orx &input) {
  // Fills `outsymbols`, which the loop below walks and count_output_relocs() later uses to read
  // the input's relocations.
  if (!orx_generic_link_read_symbols(input)) return false;
  if (info_.create_object_symbols_section) add_file_symbol(input);
  // The reference lets resolve() replace the pointer in the input's own table, so relocations read
  // through that table name the shared symbol.
  for (asymbol *&symbol : input.outsymbols) {
    generic_link_hash_entry *const entry = resolve(input, symbol);
    if (!is_written_in_place(input, *symbol) || !is_in_output(*symbol->section)) continue;
    symbols_.push_back(symbol);
    if (entry) entry->written = true;
  }
  return true;
}

// Adds at most one symbol, at the input's first section that goes to the chosen output section; an
// input with no such section gets none.
void generic_symbol_table::add_file_symbol(orx &input) {
  for (asection &section : input.sections) {
    if (section.output_section != info_.create_object_symbols_section) continue;
    asymbol &symbol = *symbols_.emplace_back(orx_make_empty_symbol(input));
    symbol.name = input.filename;
    symbol.flags = BSF_LOCAL | BSF_FILE;
    symbol.section = &section;
    return;
  }
}

/// All inputs of the output's format come to share one symbol for a name, so that their relocations name it.
generic_link_hash_entry *generic_symbol_table::resolve(orx &input, asymbol *&symbol) {
  // A constructor symbol with null `udata` is left as the input has it, like the symbols that take
  // no part in global resolution.
  if (!orx_is_link_symbol(*symbol) || (symbol->flags.any(BSF_CONSTRUCTOR) && !symbol->udata)) return nullptr;
  orx_link_hash_entry *const found = orx_link_entry_of(input, info_, *symbol);
  if (!found) return nullptr;
  if (asymbol *const shared = static_cast<generic_link_hash_entry *>(found)->sym; shared && input.xvec == output_.xvec)
    symbol = shared;
  // A warning symbol keeps its own entry; any other symbol takes its value from the end of the
  // chain of links.
  auto &entry = static_cast<generic_link_hash_entry &>(symbol->flags.any(BSF_WARNING) ? *found : found->real());
  update_symbol(*symbol, entry);
  return &entry;
}

bool generic_symbol_table::is_written_in_place(const orx &input, const asymbol &symbol) const {
  if (info_.strips(symbol.name)) return false;
  // If two inputs share the symbol for one name, the second finds the first as `the_orx` and does
  // not write it again. A global symbol without BSF_NOT_AT_END waits for add_global().
  if (symbol.flags.any(BSF_GLOBAL | BSF_WEAK)) return symbol.the_orx == &input && symbol.flags.any(BSF_NOT_AT_END);
  if (orx_is_ind_section(symbol.section)) return false;
  if (symbol.flags.any(BSF_DEBUGGING)) return info_.strip == strip_none;
  // Reached only by symbols that are neither global nor weak; undefined and common ones among them
  // are not written here.
  if (orx_is_und_section(symbol.section) || orx_is_com_section(symbol.section)) return false;
  if (symbol.flags.any(BSF_LOCAL)) return symbol.flags.none(BSF_WARNING) && is_local_kept(input, symbol);
  return symbol.flags.any(BSF_CONSTRUCTOR);
}

// Unless all locals are discarded, a symbol goes only if it is a local label and its section is
// one whose labels are discarded.
bool generic_symbol_table::is_local_kept(const orx &input, const asymbol &symbol) const {
  if (info_.discard == discard_all) return false;
  return !info_.discards_labels_in(*symbol.section) || !orx_is_local_label(input, symbol);
}

bool generic_symbol_table::is_in_output(const asection &section) const {
  // Absolute symbols need no output section. Others are dropped when their section has none, or
  // when that one has been removed from the output.
  return orx_is_abs_section(&section) || (section.output_section && output_.sections.contains(*section.output_section));
}

void generic_symbol_table::add_global(generic_link_hash_entry &entry) {
  // The flag is set even for a stripped symbol, so `written` alone does not prove that the symbol
  // is in the output; make_reloc() tests for stripping as well.
  if (std::exchange(entry.written, true) || info_.strips(entry.name())) return;
  if (!entry.sym) {
    entry.sym = orx_make_empty_symbol(output_);
    // The copy lives in the output's memory, so the symbol's name does not depend on the hash
    // table.
    entry.sym->name = output_.memory.copy(entry.name());
    entry.sym->flags = BSF_NO_FLAGS;
    entry.sym->section = nullptr;
    // An alias that no symbol of the output's format describes is written as what it stands for.
    if (entry.is_link()) set_symbol_from_hash(*entry.sym, entry.real());
  }
  set_symbol_from_hash(*entry.sym, entry);
  entry.sym->flags.set(BSF_GLOBAL);
  symbols_.push_back(entry.sym);
}

bool build_symbol_table(orx_link_info &info) {
  generic_symbol_table table(info);
  for (orx *input : info.input_orxs)
    if (!table.add_input(*input)) return false;
  // Runs after all inputs, so that their `written` flags are set. The cast requires a hash table
  // whose entries were created as generic_link_hash_entry.
  info.hash->traverse(
      [&](orx_link_hash_entry &entry) { table.add_global(static_cast<generic_link_hash_entry &>(entry)); });
  info.output_orx->outsymbols = table.take();
  info.output_orx->symcount = info.output_orx->outsymbols.size();
  return true;
}

/// The number of relocations is known before anything is written, since a format may lay its file out by it.
bool count_output_relocs(orx_link_info &info, asection &section) {
  // Relocations that link orders ask for are added to those of the input sections: two such orders
  // and inputs with 3 and 0 relocations give 5.
  size_t count = orx_count_link_order_relocs(info.link_orders(section));
  for (const orx_link_order &order : info.link_orders(section)) {
    asection *const input = order.input();
    if (!input) continue;
    const auto relocs = orx_canonicalize_reloc(*input, input->owner->outsymbols);
    if (!relocs) return false;
    count += relocs->size();
  }
  section.reloc_count = count;
  if (count != 0) section.flags.set(SEC_RELOC);
  return true;
}

std::optional<arelent> make_reloc(orx_link_info &info, asection &section, const orx_link_order &order) {
  const orx_link_order_reloc &wanted = *order.reloc();
  arelent reloc{.address = order.offset, .howto = orx_reloc_type_lookup(*info.output_orx, wanted.reloc)};
  // The output format has no relocation of the wanted kind, so the link fails.
  if (!reloc.howto) return orx_fail(orx_error_bad_value);

  if (wanted.section) {
    reloc.symbol = wanted.section->symbol;
  } else {
    const auto *const entry = static_cast<generic_link_hash_entry *>(
        orx_wrapped_link_hash_lookup(*info.output_orx, info, wanted.name, {.follow = true}));
    // The relocation needs a symbol that is really in the output; otherwise the name is reported
    // and the link fails.
    if (!entry || !entry->written || !entry->sym || info.strips(entry->name())) {
      info.callbacks->unattached_reloc(wanted.name, {});
      return orx_fail(orx_error_bad_value);
    }
    reloc.symbol = entry->sym;
  }

  // A partial_inplace type keeps its addend in the section's contents, so it is written there and
  // not put into the record.
  if (!reloc.howto->partial_inplace)
    reloc.addend = wanted.addend;
  else if (!orx_write_inplace_addend(info, section, order, *reloc.howto, wanted.addend))
    return std::nullopt;
  return reloc;
}

bool write_section(orx_link_info &info, asection &section) {
  // Gathers the relocations of all link orders, in their order, because they are handed to the
  // section in a single call at the end.
  std::vector<arelent> relocs;
  for (const orx_link_order &order : info.link_orders(section)) {
    if (order.reloc()) {
      const auto reloc = make_reloc(info, section, order);
      if (!reloc) return false;
      relocs.push_back(*reloc);
    } else if (asection *const input = order.input()) {
      if (!orx_copy_input_section(info, *input, relocs)) return false;
    } else if (!orx_default_link_order(info, section, order)) {
      return false;
    }
  }
  // A link that is not relocatable drops whatever was gathered.
  if (info.relocatable && !relocs.empty()) orx_set_reloc(section, relocs);
  return true;
}

} // namespace

bool orx_generic_final_link(orx_link_info &info) {
  orx_mark_ordered_inputs(info);
  if (!build_symbol_table(info)) return false;

  const section_list &sections = info.output_orx->sections;
  for (asection &section : sections)
    if (info.relocatable && !count_output_relocs(info, section)) return false;
  for (asection &section : sections)
    if (!write_section(info, section)) return false;
  return true;
}
