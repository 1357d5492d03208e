/*
 * Takes one shared object through the link: admit() reads its dynamic section and versions,
 * versioned_name() and note_definition() serve its symbols as they are entered, and conclude()
 * keeps or undoes the result. The thread through all of this is add_needed_, which is true from
 * the start for a plainly linked library and otherwise becomes true when a definition proves to be
 * used. An as-needed file is entered on trial, and since any of its symbols may settle the matter,
 * conclude() has to wait for the last one.
 */
#include "orx/link/elf/shared_object.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/elf/read/tables.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/needed.h"

elf_shared_object::elf_shared_object(elf_link_input &input, orx_link_info &info)
    : input_(input), file_(input.file), info_(info), table_(elf_hash_table(info)),
      add_needed_(input.dyn_lib_class.none(DYN_AS_NEEDED | DYN_DT_NEEDED | DYN_NO_NEEDED)) {}

elf_shared_object::admission elf_shared_object::admit() {
  if (!read_dynamic_section()) return admission::failed;
  // Nothing of a shared object is copied. Its symbols still reach their sections through the ELF headers.
  if (&file_ != table_.dynobj) file_.sections.clear();
  if (!table_.dynobj) table_.dynobj = &file_;

  if (has_dt_needed_tag()) return admission::already_linked;
  if ((add_needed_ && !add_dt_needed_tag()) || !read_versions()) return admission::failed;

  if (input_.dyn_lib_class.any(DYN_AS_NEEDED)) {
    // The trial starts after has_dt_needed_tag() has put the library's name into the string table.
    // The size noted here therefore includes the name, and a roll-back does not cut it off.
    trial_.emplace(table_);
    dynsymcount_before_ = table_.dynsymcount;
    dynstr_size_before_ = table_.dynstr().size();
    info_.callbacks->notice_as_needed(file_, notice_as_needed);
  }
  return admission::admitted;
}

bool elf_shared_object::read_dynamic_section() {
  const auto strings = orx_elf_read_dynamic_strings(file_);
  if (!strings) return false;

  // DT_RUNPATH makes any DT_RPATH void, wherever either stands in the table, so its presence is
  // established before the walk.
  const bool has_runpath = std::ranges::count(*strings, DT_RUNPATH, &elf_dynamic_string::tag) > 0;
  std::string_view soname;
  for (const auto &[tag, text] : *strings) {
    if (tag == DT_SONAME) soname = text;
    if (tag == DT_AUDIT) input_.dt_audit = text;
    if (tag == DT_NEEDED) table_.needed.push_back({&file_, text});
    if (tag == (has_runpath ? DT_RUNPATH : DT_RPATH)) table_.runpath.push_back({&file_, text});
  }
  // DT_SONAME wins over a name that the input already had, and the file name is the last resort.
  if (!soname.empty()) input_.dt_name = soname;
  if (input_.dt_name.empty()) input_.dt_name = file_.filename;
  return true;
}

bool elf_shared_object::read_versions() {
  std::optional<std::string_view> default_version;
  if (info_.default_imported_symver) default_version = input_.dt_name;
  if (!orx_elf_slurp_version_tables(file_, default_version)) return false;

  const elf_obj_tdata &data = elf_tdata(file_);
  // Without a version table version_words_ stays empty, and versioned_name() falls back to a word
  // of its own.
  if (data.dynversym_section == 0) return true;
  version_words_ = orx_elf_section_bytes(file_, *data.elf_sect_ptr[data.dynversym_section]);
  if (!version_words_) return false;
  // There must be a word for each symbol, because versioned_name() indexes the table without a
  // further check. With 2-byte words, 10 symbols need at least 20 bytes.
  return version_words_->size() / elf_versym_size >= input_.symcount || orx_fail(orx_error_bad_value);
}

bool elf_shared_object::has_dt_needed_tag() {
  // The name takes its place in the string table now, whenever it comes to be used.
  elf_strtab_hash &strings = table_.dynstr();
  strings.delref(strings.add(input_.dt_name, true));
  // Files are compared by name and not by identity, so a second copy of a library under the same
  // DT_SONAME counts as linked.
  return std::ranges::any_of(table_.loaded, [&](orx *other) { return elf_input(*other).dt_name == input_.dt_name; });
}

bool elf_shared_object::add_dt_needed_tag() {
  const uint32_t name = table_.dynstr().add(input_.dt_name, true);
  if (!orx_elf_link_create_dynamic_sections(file_, info_)) return false;
  orx_elf_add_dynamic_entry(info_, DT_NEEDED, name);
  // From here on has_dt_needed_tag() finds this name for later files.
  table_.loaded.push_back(&file_);
  return true;
}

std::optional<elf_versioned_name> elf_shared_object::versioned_name(size_t index, const elf_internal_sym &symbol,
                                                                    std::string_view name, const asection &section) {
  elf_obj_tdata &data = elf_tdata(file_);
  const bool is_defined = symbol.st_shndx != SHN_UNDEF;
  // This word stands when the file has no version table. Under default_imported_symver a
  // definition then takes the number of the last version definition.
  unsigned word = info_.default_imported_symver && is_defined ? data.cverdefs : VER_NDX_LOCAL;
  if (version_words_)
    word = load_unsigned(version_words_->subspan(index * elf_versym_size, elf_versym_size), input_.order);
  const unsigned number = word & VERSYM_VERSION;
  const bool hidden = (word & VERSYM_HIDDEN) != 0;

  elf_versioned_name result{name};
  // Version numbers count from 1 and the vector from 0. The word 0x8003 is hidden version 3,
  // described by verdef[2].
  if (number > VER_NDX_GLOBAL && number <= data.verdef.size()) result.verdef = &data.verdef[number - 1];
  // An absolute symbol that is no function may be the one that names the version itself.
  const bool may_name_version = orx_is_abs_section(&section) && !orx_elf_is_function_type(symbol.type());
  if (!hidden && (number <= VER_NDX_GLOBAL || may_name_version)) return result;

  // If version 3 is called V, a definition of "foo" with the word 0x0003 becomes "foo@@V" and with
  // 0x8003 "foo@V". A reference gets the single sign either way.
  const auto version = is_defined ? defined_version(name, number) : needed_version(name, number);
  if (!version) return orx_fail(orx_error_bad_value);
  // The result holds only a view, so the composed text is stored in the table to outlive this
  // call.
  result.name = table_.save(format("%s%s%s", name, is_defined && !hidden ? "@@" : "@", *version));
  return result;
}

std::optional<std::string_view> elf_shared_object::defined_version(std::string_view name, unsigned number) const {
  const elf_obj_tdata &data = elf_tdata(file_);
  std::optional<std::string_view> version;
  // A hidden definition with the number 1 gets an empty version, which turns "foo" into "foo@". A
  // number beyond the definitions leaves the optional empty and is reported.
  if (number <= data.verdef.size()) version = number > VER_NDX_GLOBAL ? data.verdef[number - 1].vd_nodename : "";
  if (!version) orx_error_handler("%B: %s: invalid version %u (max %d)", file_, name, number, data.cverdefs);
  return version;
}

std::optional<std::string_view> elf_shared_object::needed_version(std::string_view name, unsigned number) const {
  // Needed versions carry their number in vna_other, so they are searched for and not indexed.
  for (const elf_internal_verneed &library : elf_tdata(file_).verref)
    for (const elf_internal_vernaux &version : library.auxiliaries)
      if (version.vna_other == number) return version.vna_nodename;
  orx_error_handler("%B: %s: invalid needed version %d", file_, name, number);
  return std::nullopt;
}

bool elf_shared_object::is_needed_by_needed_library() const {
  return std::ranges::any_of(table_.needed, [&](const orx_link_needed_list &need) {
    // A library that is itself still as-needed does not count, since it may yet be dropped
    // together with its needs.
    return need.name == input_.dt_name && elf_input(*need.by).dyn_lib_class.none(DYN_AS_NEEDED);
  });
}

bool elf_shared_object::note_definition(const elf_link_hash_entry &entry, bool is_dynamic, orx *referrer) {
  // The DT_NEEDED entry exists already, and a further use changes nothing.
  if (add_needed_) return true;
  // A weak reference does not make the library needed, and neither does one whose referrer is a
  // plugin's file.
  const bool used_by_object = is_dynamic && entry.ref_regular_nonweak && !(referrer && referrer->flags.any(ORX_PLUGIN));
  // A use by another library counts only if no library that is sure to stay names this one.
  // Otherwise the dynamic linker loads it through that library anyway.
  const bool used_by_library =
      entry.ref_dynamic_nonweak && input_.dyn_lib_class.any(DYN_AS_NEEDED) && !is_needed_by_needed_library();
  if (!used_by_object && !used_by_library) return true;

  info_.callbacks->note_needed_library(input_.dt_name, referrer, entry.name());
  // A library that may not be added on its own account turns a use by a known file into an error.
  if (referrer && input_.dyn_lib_class.any(DYN_NO_NEEDED)) {
    orx_error_handler("%B: undefined reference to symbol '%s'", referrer, entry.name());
    return orx_fail(orx_error_missing_dso);
  }
  // With the flag gone, is_needed_by_needed_library() also counts what this library needs in turn.
  input_.dyn_lib_class.clear(DYN_AS_NEEDED);
  add_needed_ = true;
  return add_dt_needed_tag();
}

bool elf_shared_object::conclude() {
  if (!trial_) return true;
  // The roll-back works through the trial's records, so it must come before the reset.
  if (!add_needed_) roll_back();
  trial_.reset();
  info_.callbacks->notice_as_needed(file_, add_needed_ ? notice_needed : notice_not_needed);
  return add_needed_;
}

void elf_shared_object::roll_back() {
  // These slots point at entries that are about to be undone.
  input_.sym_hashes.clear();
  elf_strtab_hash &strings = table_.dynstr();
  strings.restore_size(dynstr_size_before_);
  trial_->roll_back([&](orx_link_hash_entry &now, orx_link_hash_entry &before) {
    const elf_link_hash_entry &entry = elf_entry(now);
    // This picks entries that became dynamic during the trial but whose string is older. With 5
    // symbols and a string size of 100 before, an entry with index 6 and string 40 gives its
    // reference back, while string 120 went with the restored size.
    if (entry.dynindx >= static_cast<int32_t>(dynsymcount_before_) && entry.dynstr_index < dynstr_size_before_)
      strings.delref(entry.dynstr_index);
    // The library may be loaded at run time all the same, and then shares the common symbol.
    if (now.type == orx_link_hash_common && before.type == orx_link_hash_common) {
      // For a common symbol the value is its size, so 4 before and 16 during the trial leaves 16.
      before.value = std::max(before.value, now.value);
      before.alignment_power = std::max(before.alignment_power, now.alignment_power);
    }
  });
}
