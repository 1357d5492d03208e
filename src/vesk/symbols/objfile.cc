#include "vesk/symbols/objfile.h"

#include "orx/core/handle.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/shared_library.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type_construction.h"

#include <algorithm>

namespace vesk {
namespace {

/// The storage that the records of one handle share, kept with the handle and freed with it.
/// Registered before any handle is made, since a handle's slots are counted when it is made.
registry_key<orx, std::unique_ptr<objfile_per_orx_storage>> per_orx_key_instance;
registry_key<orx, std::unique_ptr<objfile_per_orx_storage>> &per_orx_key() { return per_orx_key_instance; }

// The object file's basic types, which live in its arena.
registry_key<objfile, void *> type_table_key;

// Types read from an object file live in its arena and are counted in its statistics.
[[maybe_unused]] const bool type_services_registered = [] {
  set_objfile_type_services({
      .storage = [](objfile &record) -> objalloc & { return record.objfile_obstack; },
      .arch = [](objfile &record) { return get_objfile_arch(record); },
      .count_type = [](objfile &record) { ++record.stats.n_types; },
      .type_table = [](objfile &record) -> void *& { return record.registry_data.emplace(type_table_key); },
  });
  return true;
}();

veskarch *(*&arch_finder())(orx *) {
  static veskarch *(*finder)(orx *) = nullptr;
  return finder;
}

std::unique_ptr<objfile_per_orx_storage> make_storage(orx *handle) {
  auto storage = std::make_unique<objfile_per_orx_storage>();
  if (handle != nullptr && arch_finder() != nullptr) storage->arch = arch_finder()(handle);
  return storage;
}

std::vector<std::unique_ptr<objfile>>::iterator find_in(program_space &space, const objfile *record) {
  return std::ranges::find_if(space.objfiles, [&](const auto &owned) { return owned.get() == record; });
}

} // namespace

objfile_per_orx_storage::objfile_per_orx_storage()
    : filenames_(std::make_unique<bcache>()), macros_(std::make_unique<bcache>()) {
  filename_cache = filenames_.get();
  macro_cache = macros_.get();
}

objfile_per_orx_storage::~objfile_per_orx_storage() = default;

std::string_view objfile_per_orx_storage::intern(std::string_view text) { return storage.copy(text); }

objfile::objfile() : msymbol_hash(minimal_symbol_hash_size), msymbol_demangled_hash(minimal_symbol_hash_size) {}

objfile::~objfile() = default;

CORE_ADDR obj_section::addr() const { return the_orx_section->vma + owner->section_offset(index()); }

CORE_ADDR obj_section::endaddr() const { return addr() + the_orx_section->size; }

int obj_section::index() const { return int(this - owner->sections.data()); }

void set_objfile_per_orx(objfile &record) {
  record.own_storage.reset();
  orx *handle = record.oorx;
  if (handle && !vesk_orx_requires_relocations(*handle)) {
    auto &slot = orx_registry(*handle).emplace(per_orx_key());
    if (!slot) slot = make_storage(handle);
    record.per_orx = slot.get();
    return;
  }
  // Without a handle, or with one whose sections must be relocated, nothing can be shared.
  record.own_storage = make_storage(handle);
  record.per_orx = record.own_storage.get();
}

void build_objfile_section_table(objfile &record) {
  orx &file = *record.oorx;
  record.sections.assign(size_t(vesk_orx_count_sections(file)), obj_section{});
  auto fill = [&](asection *section) {
    obj_section &entry = record.sections[size_t(vesk_orx_section_index(file, section))];
    entry = {.the_orx_section = section, .owner = &record, .ovly_mapped = 0};
  };
  for (asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC)) fill(&section);
  for (asection *special : {orx_com_section_ptr, orx_und_section_ptr, orx_abs_section_ptr, orx_ind_section_ptr})
    fill(special);
}

objfile *allocate_objfile(orx *handle, std::string_view name, uint16_t flags) {
  auto owned = std::make_unique<objfile>();
  objfile &record = *owned;
  if (!name.empty() || handle) {
    record.original_name = (flags & OBJF_NOT_FILENAME) ? std::string(name) : vesk_abspath(name);
  } else {
    vesk_assert((flags & OBJF_NOT_FILENAME) != 0);
    record.original_name = "<<anonymous objfile>>";
  }
  if (handle) {
    vesk_orx_ref(handle);
    record.oorx = handle;
    if (const vesk_orx_data *data = vesk_orx_data_of(*handle)) record.mtime = data->mtime;
    build_objfile_section_table(record);
  }
  set_objfile_per_orx(record);
  terminate_minimal_symbol_table(record);
  program_space &space = *current_program_space();
  record.pspace = &space;
  record.flags |= flags;
  space.objfiles.push_back(std::move(owned));
  new_objfiles_available(space);
  return &record;
}

void free_objfile(objfile *record) {
  observers().free_objfile.notify(record);
  while (record->separate_debug_objfile) free_objfile(record->separate_debug_objfile);
  if (objfile *parent = record->separate_debug_objfile_backlink) {
    objfile **link = &parent->separate_debug_objfile;
    while (*link && *link != record) link = &(*link)->separate_debug_objfile_link;
    objfile *child = *link;
    vesk_assert(child);
    *link = child->separate_debug_objfile_link;
  }
  if (record->sf) record->sf->sym_finish(*record);
  record->registry_data.clear(*record);
  program_space &space = *record->pspace;
  if (space.symfile_object_file == record) space.symfile_object_file = nullptr;
  auto found = find_in(space, record);
  vesk_assert(found != space.objfiles.end());
  std::unique_ptr<objfile> owned = std::move(*found);
  space.objfiles.erase(found);
  objfiles_changed(space);
  // The names that the record's readers filed without a copy in its handle's table lie in the record's arena, and
  // the handle may outlive the record: another record opened on it would find them there, freed.
  if (owned->own_storage == nullptr && owned->per_orx != nullptr) owned->per_orx->demangled_names_hash.clear();
  // The arena goes with the record, then the record's reference to its handle.
  orx *handle = std::exchange(owned->oorx, nullptr);
  owned.reset();
  vesk_orx_unref(handle);
}

void free_all_objfiles() {
  program_space &space = *current_program_space();
  // A library would be left pointing at a freed record: its list goes first.
  for (const so_list *so : space.so_list)
    vesk_assert_as(so->objfile == nullptr, "free_all_objfiles", "so->objfile == NULL");
  while (!space.objfiles.empty()) free_objfile(space.objfiles.back().get());
  // Whatever still points into the freed records (the source position, the last frame shown, breakpoints' places)
  // lets go of them now.
  if (const auto clear = installed_program_space_services().clear_symtab_users) clear(0);
}

void objfile_purge_solibs() {
  program_space &space = *current_program_space();
  for (size_t i = space.objfiles.size(); i-- > 0;) {
    if (i >= space.objfiles.size()) continue;
    objfile *record = space.objfiles[i].get();
    if ((record->flags & OBJF_SOLIB) && !(record->flags & OBJF_USER_ADDED)) free_objfile(record);
  }
}

std::string_view objfile_name(const objfile &record) {
  if (record.oorx) return record.oorx->filename;
  return record.original_name;
}

void set_objfile_arch_finder(veskarch *(*finder)(orx *handle)) { arch_finder() = finder; }

veskarch *get_objfile_arch(const objfile &record) { return record.per_orx ? record.per_orx->arch : nullptr; }

void add_separate_debug_objfile(objfile *debug, objfile *parent) {
  vesk_assert(debug && parent);
  vesk_assert(debug->separate_debug_objfile_backlink == nullptr);
  vesk_assert(debug->separate_debug_objfile_link == nullptr);
  vesk_assert(debug->separate_debug_objfile == nullptr);
  vesk_assert(parent->separate_debug_objfile_backlink == nullptr);
  vesk_assert(parent->separate_debug_objfile_link == nullptr);
  debug->separate_debug_objfile_backlink = parent;
  debug->separate_debug_objfile_link = parent->separate_debug_objfile;
  parent->separate_debug_objfile = debug;
  put_objfile_before(debug, parent);
}

objfile *objfile_separate_debug_iterate(const objfile *parent, const objfile *current) {
  if (current->separate_debug_objfile) return current->separate_debug_objfile;
  if (current == parent) return nullptr;
  if (current->separate_debug_objfile_link) return current->separate_debug_objfile_link;
  for (const objfile *up = current->separate_debug_objfile_backlink;; up = up->separate_debug_objfile_backlink) {
    vesk_assert(up != nullptr);
    if (up == parent) return nullptr;
    if (up->separate_debug_objfile_link) return up->separate_debug_objfile_link;
  }
}

void unlink_objfile(objfile *record) {
  program_space &space = *current_program_space();
  auto found = find_in(space, record);
  if (found == space.objfiles.end()) internal_error(__FILE__, __LINE__, "unlink_objfile: objfile already unlinked");
  found->release();
  space.objfiles.erase(found);
}

void put_objfile_before(objfile *record, objfile *before) {
  program_space &space = *current_program_space();
  auto found = find_in(space, record);
  vesk_assert(found != space.objfiles.end());
  std::unique_ptr<objfile> owned = std::move(*found);
  space.objfiles.erase(found);
  auto place = find_in(space, before);
  if (place == space.objfiles.end())
    internal_error(__FILE__, __LINE__, "put_objfile_before: before objfile not in list");
  space.objfiles.insert(place, std::move(owned));
}

std::optional<CORE_ADDR> entry_point_address_query() {
  const objfile *main = current_program_space()->symfile_object_file;
  if (!main || !main->ei.entry_point_p) return std::nullopt;
  return main->ei.entry_point;
}

CORE_ADDR entry_point_address() {
  if (auto address = entry_point_address_query()) return *address;
  error("Entry point address is not known.");
}

bool objfile_has_partial_symbols(const objfile &record) {
  if (!record.sf) return false;
  if (!(record.flags & OBJF_PSYMS_DONE) && record.sf->can_read_psymbols()) return true;
  const quick_symbol_functions *qf = record.sf->qf();
  return qf && qf->has_symbols(const_cast<objfile &>(record));
}

bool objfile_has_full_symbols(const objfile &record) { return !record.symtabs.empty(); }

bool objfile_has_symbols(const objfile &record) {
  for (const objfile *o = &record; o; o = objfile_separate_debug_iterate(&record, o))
    if (objfile_has_partial_symbols(*o) || objfile_has_full_symbols(*o)) return true;
  return false;
}

bool have_partial_symbols() {
  return std::ranges::any_of(current_program_space()->objfiles,
                             [](const auto &record) { return objfile_has_partial_symbols(*record); });
}

bool have_full_symbols() {
  return std::ranges::any_of(current_program_space()->objfiles,
                             [](const auto &record) { return objfile_has_full_symbols(*record); });
}

bool have_minimal_symbols() {
  return std::ranges::any_of(current_program_space()->objfiles,
                             [](const auto &record) { return record->minimal_symbol_count > 0; });
}

namespace {

unsigned long &generation() {
  static unsigned long count = 0;
  return count;
}

} // namespace

void symbols_changed() { ++generation(); }

unsigned long symbols_generation() { return generation(); }

void _initialize_objfiles() {
  // An object file's minimal symbols come after its record, and the record goes before its symbols do.
  observers().new_objfile.attach([](objfile *) { symbols_changed(); });
  observers().free_objfile.attach([](objfile *) { symbols_changed(); });
}

} // namespace vesk
