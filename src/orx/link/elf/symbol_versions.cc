#include "orx/link/elf/symbol_versions.h"

#include <algorithm>
#include <unordered_map>

#include "formats/elf/hash.h"
#include "libquarn/byte_writer.h"
#include "libquarn/file_name.h"
#include "orx/core/error.h"
#include "orx/elf/file_data.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/input.h"
#include "orx/link/generic/resolution.h"

namespace {

/// Calls `visit(node, pattern)` for each name that the script exports literally.
template <class Visit> void for_each_literal_global(orx_link_info &info, Visit visit) {
  for (const orx_elf_version_tree &node : info.version_info)
    if (node.globals)
      for (orx_elf_version_expr &pattern : node.globals->list)
        if (pattern.literal) visit(node, pattern);
}

/// Notes the patterns for which an object has a definition with the version in its name.
void mark_defined_versions(orx_link_info &info) {
  for_each_literal_global(info, [&](const orx_elf_version_tree &node, orx_elf_version_expr &pattern) {
    for (const std::string_view separator : {"@", "@@"}) {
      const auto *const entry = elf_hash_table(info).lookup(format("%s%s%s", pattern.pattern, separator, node.name));
      if (!entry || !entry->is_defined()) continue;
      pattern.symver |= !entry->def_dynamic;
      break;
    }
  });
}

bool matches(const std::unique_ptr<orx_elf_version_expr_head> &patterns, std::string_view name) {
  return patterns && patterns->match(nullptr, name);
}

/// A program may define versions that no script declares.
orx_elf_version_tree &add_implicit_version(orx_elf_version_script &script, std::string_view name) {
  const bool has_anonymous = !script.empty() && script.front().vernum == 0;
  const unsigned number = script.size() + (has_anonymous ? 0 : 1);
  return script.emplace_back(orx_elf_version_tree{.name = std::string(name), .vernum = number, .used = true});
}

/// For a name with "@" in it.
bool assign_named_version(orx_link_info &info, elf_link_hash_entry &entry) {
  std::string_view version = entry.name().substr(entry.base_name().size() + 1);
  const bool hidden = !version.starts_with(ELF_VER_CHR);
  if (!hidden) version.remove_prefix(1);
  entry.hidden |= hidden;
  if (version.empty()) return true;

  if (const auto node = std::ranges::find(info.version_info, version, &orx_elf_version_tree::name);
      node != info.version_info.end()) {
    entry.vertree = &*node;
    node->used = true;
    if (entry.is_dynamic() && !info.export_dynamic && !matches(node->globals, entry.base_name()) &&
        matches(node->locals, entry.base_name()))
      elf_hash_table(info).hide_symbol(entry, true);
  } else if (!info.executable) {
    orx_error_handler("%B: version node not found for symbol %s", info.output_orx, entry.name());
    return orx_fail(orx_error_bad_value);
  } else if (entry.is_dynamic()) {
    entry.vertree = &add_implicit_version(info.version_info, version);
  }
  return true;
}

bool orx_elf_link_assign_sym_version(orx_link_info &info, elf_link_hash_entry &entry) {
  orx_elf_fix_symbol_flags(info, entry);
  if (!entry.def_regular || entry.vertree) return true;
  if (entry.base_name() != entry.name()) return assign_named_version(info, entry);

  const orx_symbol_version version = orx_find_version_for_sym(info.version_info, entry.name());
  entry.vertree = version.node;
  if (version.hide) elf_hash_table(info).hide_symbol(entry, true);
  return true;
}

bool check_undefined_versions(orx_link_info &info) {
  bool all_defined = true;
  for_each_literal_global(info, [&](const orx_elf_version_tree &node, const orx_elf_version_expr &pattern) {
    if (pattern.symver || pattern.script) return;
    orx_error_handler("%s: undefined version: %s", pattern.pattern, node.name);
    all_defined = false;
  });
  return all_defined || orx_fail(orx_error_bad_value);
}

void set_contents(orx_link_info &info, asection &section, byte_view bytes) {
  section.contents = info.output_orx->memory.copy_array(bytes);
  section.size = bytes.size();
}

/// Writes `.gnu.version_d`: the base version, the default one if asked for, and those of the script.
class version_definitions {
public:
  explicit version_definitions(orx_link_info &info)
      : info_(info), table_(elf_hash_table(info)), strings_(table_.dynstr()), order_(info.output_orx->order()) {}

  [[nodiscard]] bool add_base(std::string_view name, bool is_last);
  [[nodiscard]] bool add(orx_elf_version_tree &node, bool is_last);

  byte_vector bytes;
  uint16_t count = 0;

private:
  template <class Record> void append(const Record &record) { byte_writer(bytes).bytes(elf_encoded(record, order_)); }
  void append_definition(std::string_view name, uint16_t flags, std::span<const uint32_t> names, bool is_last);
  [[nodiscard]] bool define_symbol(std::string_view name, orx_elf_version_tree *node);

  orx_link_info &info_;
  elf_link_hash_table &table_;
  elf_strtab_hash &strings_;
  byte_order order_;
};

bool version_definitions::add_base(std::string_view name, bool is_last) {
  const uint32_t names[] = {strings_.add(name, true)};
  if (!info_.create_default_symver) {
    append_definition(name, VER_FLG_BASE, names, is_last);
    return true;
  }
  // The default version has the same name, and the two share its record.
  append(elf_verdef{VER_DEF_CURRENT, VER_FLG_BASE, ++count, 1, orx_elf_hash(name), 2 * elf_verdef::file_size,
                    elf_verdef::file_size});
  append_definition(name, 0, names, is_last);
  return define_symbol(name, nullptr);
}

bool version_definitions::add(orx_elf_version_tree &node, bool is_last) {
  if (!define_symbol(node.name, &node)) return false;
  node.name_indx = strings_.add(node.name, true);
  std::vector<uint32_t> names{static_cast<uint32_t>(*node.name_indx)};
  for (const orx_elf_version_tree *parent : node.deps) names.push_back(parent ? strings_.add(parent->name, true) : 0);
  append_definition(node.name, node.globals || node.locals || node.used ? 0 : VER_FLG_WEAK, names, is_last);
  return true;
}

void version_definitions::append_definition(std::string_view name, uint16_t flags, std::span<const uint32_t> names,
                                            bool is_last) {
  const uint32_t size = elf_verdef::file_size + names.size() * elf_verdaux::file_size;
  append(elf_verdef{VER_DEF_CURRENT, flags, ++count, static_cast<uint16_t>(names.size()), orx_elf_hash(name),
                    elf_verdef::file_size, is_last ? 0 : size});
  for (const uint32_t &index : names)
    append(elf_verdaux{index, &index == &names.back() ? 0 : uint32_t{elf_verdaux::file_size}});
}

/// Each version is also an absolute dynamic symbol.
bool version_definitions::define_symbol(std::string_view name, orx_elf_version_tree *node) {
  orx_link_hash_entry *const added = orx_generic_link_add_one_symbol(
      info_, *table_.dynobj, {.name = name, .flags = BSF_GLOBAL, .section = orx_abs_section_ptr, .copy = true});
  if (!added) return false;
  elf_link_hash_entry &entry = elf_entry(added->real());
  entry.non_elf = false;
  entry.def_regular = true;
  entry.st_type = STT_OBJECT;
  entry.vertree = node;
  orx_elf_link_record_dynamic_symbol(info_, entry);
  return true;
}

/// The versions of shared objects that the output's dynamic symbols come from, newest first. They are numbered on from
/// those that the output defines.
std::vector<elf_internal_verneed> find_version_dependencies(orx_link_info &info) {
  std::vector<elf_internal_verneed> libraries;
  unsigned last_number = std::max<unsigned>(elf_tdata(*info.output_orx).cverdefs, VER_NDX_GLOBAL);
  elf_hash_table(info).traverse([&](const elf_link_hash_entry &entry) {
    elf_internal_verdef *const version = entry.verdef;
    if (!entry.def_dynamic || entry.def_regular || !entry.is_dynamic() || !version || version->vd_exp_refno != 0)
      return;
    if (!version->vd_orx ||
        elf_input(*version->vd_orx).dyn_lib_class.any(DYN_AS_NEEDED | DYN_DT_NEEDED | DYN_NO_NEEDED))
      return;

    auto library = std::ranges::find(libraries, version->vd_orx, &elf_internal_verneed::vn_orx);
    if (library == libraries.end()) library = libraries.insert(libraries.begin(), {.vn_orx = version->vd_orx});
    elf_internal_vernaux &needed = *library->auxiliaries.emplace(library->auxiliaries.begin());
    needed.vna_nodename = version->vd_nodename.value_or("");
    needed.vna_flags = version->vd_flags;
    version->vd_exp_refno = last_number;
    needed.vna_other = ++last_number;
  });
  return libraries;
}

/// Passes the record at `offset` of `section` through `edit`, and returns it.
template <class Record, class Edit> Record rewrite(const asection &section, size_t offset, Edit edit) {
  const byte_span bytes = section.contents.subspan(offset);
  byte_reader in(bytes, section.owner->order());
  Record record = Record::decode(in);
  edit(record);
  record.encode(bytes, in.order());
  return record;
}

void finalize_definitions(const asection &section, const elf_strtab_hash &strings) {
  for (size_t offset = 0; offset < section.size;) {
    const auto version = rewrite<elf_verdef>(section, offset, [](elf_verdef &) {});
    offset += elf_verdef::file_size;
    // A name that two versions share is rewritten with the one that it follows.
    if (version.vd_aux != elf_verdef::file_size) continue;
    for (unsigned i = 0; i < version.vd_cnt; ++i, offset += elf_verdaux::file_size)
      rewrite<elf_verdaux>(section, offset, [&](elf_verdaux &name) { name.vda_name = strings.offset(name.vda_name); });
  }
}

void finalize_needs(const asection &section, const elf_strtab_hash &strings) {
  for (size_t offset = 0; offset < section.size;) {
    const auto library =
        rewrite<elf_verneed>(section, offset, [&](elf_verneed &file) { file.vn_file = strings.offset(file.vn_file); });
    offset += elf_verneed::file_size;
    for (unsigned i = 0; i < library.vn_cnt; ++i, offset += elf_vernaux::file_size)
      rewrite<elf_vernaux>(section, offset, [&](elf_vernaux &name) { name.vna_name = strings.offset(name.vna_name); });
  }
}

} // namespace

bool elf_assign_symbol_versions(orx_link_info &info) {
  mark_defined_versions(info);
  return elf_hash_table(info).traverse([&](elf_link_hash_entry &entry) {
    return orx_elf_link_assign_sym_version(info, entry);
  }) && (info.allow_undefined_version || check_undefined_versions(info));
}

bool elf_build_version_definitions(orx_link_info &info, const std::optional<std::string> &soname) {
  asection &section = *elf_hash_table(info).dynamic_section(".gnu.version_d");
  std::vector<orx_elf_version_tree *> named;
  for (orx_elf_version_tree &node : info.version_info)
    if (node.vernum != 0) named.push_back(&node);
  if (named.empty() && !info.create_default_symver) {
    section.flags.set(SEC_EXCLUDE);
    return true;
  }

  version_definitions definitions(info);
  if (!definitions.add_base(soname ? *soname : lbasename(info.output_orx->filename), named.empty())) return false;
  for (orx_elf_version_tree *node : named)
    if (!definitions.add(*node, node == named.back())) return false;
  set_contents(info, section, definitions.bytes);
  orx_elf_add_dynamic_entry(info, DT_VERDEF, 0);
  orx_elf_add_dynamic_entry(info, DT_VERDEFNUM, definitions.count);
  elf_tdata(*info.output_orx).cverdefs = definitions.count;
  return true;
}

void elf_build_version_needs(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  asection &section = *table.dynamic_section(".gnu.version_r");
  std::vector<elf_internal_verneed> libraries = find_version_dependencies(info);
  if (libraries.empty()) return section.flags.set(SEC_EXCLUDE);

  byte_vector bytes;
  const byte_order order = info.output_orx->order();
  for (elf_internal_verneed &library : libraries) {
    const uint16_t count = library.auxiliaries.size();
    const uint32_t size = elf_verneed::file_size + count * elf_vernaux::file_size;
    const elf_verneed header{VER_NEED_CURRENT, count, table.dynstr().add(elf_input(*library.vn_orx).dt_name, true),
                             elf_verneed::file_size, &library == &libraries.back() ? 0 : size};
    byte_writer(bytes).bytes(elf_encoded(header, order));
    for (elf_internal_vernaux &version : library.auxiliaries) {
      version.vna_hash = orx_elf_hash(version.vna_nodename);
      version.vna_name = table.dynstr().add(version.vna_nodename, true);
      version.vna_next = &version == &library.auxiliaries.back() ? 0 : elf_vernaux::file_size;
      byte_writer(bytes).bytes(elf_encoded(version, order));
    }
  }
  set_contents(info, section, bytes);
  orx_elf_add_dynamic_entry(info, DT_VERNEED, 0);
  orx_elf_add_dynamic_entry(info, DT_VERNEEDNUM, libraries.size());
  elf_tdata(*info.output_orx).cverrefs = libraries.size();
}

void elf_finalize_version_strings(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  finalize_definitions(*table.dynamic_section(".gnu.version_d"), table.dynstr());
  finalize_needs(*table.dynamic_section(".gnu.version_r"), table.dynstr());
}
