#include "ld/report/cross_references.h"

#include "ld/linker.h"

#include <map>
#include <ranges>

namespace ld {
namespace {

constexpr size_t file_column = 50;

/// Finds the prohibited references, with each file's relocations read and indexed once.
class reference_checker {
public:
  explicit reference_checker(linker &link) : link_(link) {}

  void check_global(std::string_view name, const asection &definition, std::span<orx *const> files) {
    for_each_list(definition, [&](const lang_nocrossrefs &list) {
      for (orx *file : files) check(*file, {nullptr, name}, definition, list);
    });
  }

  void check_locals(orx &file) {
    for (const asymbol *symbol : link_.report.read_symbols(file)) {
      if (symbol->flags.any(BSF_GLOBAL | BSF_WARNING | BSF_INDIRECT | BSF_FILE) || !is_local(*symbol)) continue;
      for_each_list(*symbol->section,
                    [&](const lang_nocrossrefs &list) { check(file, key_of(*symbol), *symbol->section, list); });
    }
  }

private:
  /// A global symbol has no section here, and a section symbol no name.
  using symbol_key = std::pair<const asection *, std::string_view>;

  struct reference {
    link_place place;
    std::string_view symbol;
  };
  using reference_index = std::map<symbol_key, std::vector<reference>>;

  static bool is_local(const asymbol &symbol) { return symbol.flags.any(BSF_LOCAL | BSF_SECTION_SYM); }

  static symbol_key key_of(const asymbol &symbol) {
    if (!is_local(symbol)) return {nullptr, symbol.name};
    return {symbol.section, symbol.flags.any(BSF_SECTION_SYM) ? std::string_view() : symbol.name};
  }

  template <class Visit> void for_each_list(const asection &definition, Visit visit) {
    if (!definition.output_section) return;
    for (const lang_nocrossrefs &list : link_.tree.nocrossref_list)
      if (std::ranges::count(list, definition.output_section->name) != 0) visit(list);
  }

  void check(orx &file, const symbol_key &key, const asection &definition, const lang_nocrossrefs &list) {
    const reference_index &index = references_of(file);
    const auto found = index.find(key);
    if (found == index.end()) return;
    const std::string_view to = definition.output_section->name;
    for (const auto &[place, symbol] : found->second)
      if (const std::string_view from = place.section->output_section->name;
          from != to && std::ranges::count(list, from) != 0)
        link_.report.einfo("%X%C: prohibited cross reference from %s to `%T' in %s\n", place, from, symbol, to);
  }

  /// The relocations of those sections of `file` that have gone into a listed output section.
  const reference_index &references_of(orx &file) {
    const auto [entry, is_new] = files_.try_emplace(&file);
    if (!is_new) return entry->second;
    for (asection &section : file.sections) {
      bool listed = false;
      for_each_list(section, [&listed](const lang_nocrossrefs &) { listed = true; });
      if (!listed) continue;
      for (const arelent &relocation : link_.report.read_relocations(section))
        if (const asymbol *symbol = relocation.symbol)
          entry->second[key_of(*symbol)].push_back({{&file, &section, relocation.address}, symbol->name});
    }
    return entry->second;
  }

  linker &link_;
  std::unordered_map<const orx *, reference_index> files_;
};

} // namespace

void cross_references::add_cref(std::string_view name, orx &file, const asection &section) {
  if (!table_) table_ = std::make_unique<orx_hash_table<cref_hash_entry>>(link_.library.settings.hash_table_size);
  cref_hash_entry &entry = *table_->lookup(name, true, true);
  // A file's symbols are added in one go, so an earlier mention by this file can only be the last.
  if (entry.refs.empty() || entry.refs.back().file != &file) {
    entry.refs.push_back({&file});
    if (on_trial_) on_trial_->push_back(&entry);
  }
  if (orx_is_com_section(&section))
    entry.refs.back().common = true;
  else if (!orx_is_und_section(&section))
    entry.refs.back().def = true;
}

void cross_references::handle_asneeded_cref(notice_asneeded_action action) {
  if (action == notice_not_needed && on_trial_)
    for (cref_hash_entry *entry : *on_trial_) entry->refs.pop_back();
  on_trial_.reset();
  if (action == notice_as_needed) on_trial_.emplace();
}

std::vector<const cross_references::cref_hash_entry *> cross_references::entries() {
  std::vector<const cref_hash_entry *> found;
  if (table_)
    table_->traverse([&found](const cref_hash_entry &entry) {
      if (!entry.refs.empty()) found.push_back(&entry);
    });
  return found;
}

const orx_link_hash_entry *cross_references::link_entry(const cref_hash_entry &entry) {
  const orx_link_hash_entry *found = link_.link_info.hash->lookup(entry.string, {.follow = true});
  if (!found) link_.report.einfo("%P: symbol `%T' missing from main hash table\n", entry.string);
  return found;
}

/// What only shared libraries have to do with is left out.
bool cross_references::is_worth_listing(const cref_hash_entry &entry) {
  const orx_link_hash_entry *symbol = link_entry(entry);
  if (!symbol || symbol->type != orx_link_hash_defined) return true;
  const auto is_shared = [](const orx *file) { return file && file->flags.any(DYNAMIC); };
  if (!symbol->section->output_section) return false;
  return !is_shared(symbol->section->owner) || !std::ranges::all_of(entry.refs, is_shared, &cref_ref::file);
}

void cross_references::output_cref(output_stream &out) {
  out.print("\nCross Reference Table\n\n%-*sFile\n", file_column, "Symbol");
  std::vector<std::pair<std::string, const cref_hash_entry *>> rows;
  for (const cref_hash_entry *entry : entries())
    rows.emplace_back(link_.options.demangling ? link_.report.demangled(entry->string) : entry->string, entry);
  if (rows.empty()) out.write("No symbols\n");
  std::ranges::stable_sort(rows, {}, [](const auto &row) { return std::string_view(row.first); });
  for (const auto &[name, entry] : rows)
    if (is_worth_listing(*entry)) print_entry(out, name, *entry);
}

/// Definitions first, then common declarations, then plain uses; within each, the last file first.
void cross_references::print_entry(output_stream &out, std::string_view name, const cref_hash_entry &entry) {
  std::string lead = std::string(name) + " ";
  const auto print_files = [&](auto selected) {
    for (const cref_ref &ref : entry.refs | std::views::reverse)
      if (selected(ref)) out.print("%-*s%B\n", file_column, std::exchange(lead, {}), ref.file);
  };
  print_files([](const cref_ref &ref) { return ref.def; });
  print_files([](const cref_ref &ref) { return ref.common; });
  print_files([](const cref_ref &ref) { return !ref.def && !ref.common; });
}

void cross_references::check_nocrossrefs() {
  reference_checker checker(link_);
  for (const cref_hash_entry *entry : entries()) {
    const orx_link_hash_entry *symbol = link_entry(*entry);
    if (!symbol || !symbol->is_defined()) continue;
    std::vector<orx *> files;
    std::ranges::transform(entry->refs | std::views::reverse, std::back_inserter(files), &cref_ref::file);
    checker.check_global(entry->string, *symbol->section, files);
  }
  for (const lang_input_statement_type *input : link_.tree.file_chain) checker.check_locals(*input->the_orx);
}

} // namespace ld
