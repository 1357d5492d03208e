#include "vesk/readers/symbol_file.h"

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "vesk/commands/common_settings.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_search.h"
#include "vesk/values/value_history.h"

#include <readline/tilde.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

struct registered_sym_fns {
  orx_flavour sym_flavour;
  const sym_fns *fns;
};

struct symbol_file_state {
  std::vector<registered_sym_fns> readers;
  bool readnow = false;
  /// The record whose symbol tables were last reported as they were made.
  std::string last_logged_symtab_objfile;
};

symbol_file_state &state() {
  static symbol_file_state s;
  return s;
}

bool is_regular_file(const std::string &name) {
  struct stat st{};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string tilde_expanded(std::string_view name) {
  const std::string text(name);
  unique_malloced_ptr<char> expanded(tilde_expand(text.c_str()));
  return expanded ? std::string(expanded.get()) : text;
}

/// The file as named when it is there, else, for a name without a directory, the first of that name along PATH; the
/// real path of what was found. Errno tells why nothing was.
std::optional<std::string> find_on_path(const std::string &name) {
  if (is_regular_file(name)) return vesk_realpath(name);
  if (name.find('/') == std::string::npos)
    if (const char *path = std::getenv("PATH")) {
      std::string_view dirs = path;
      while (true) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        if (is_regular_file(candidate)) return vesk_realpath(candidate);
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
      }
    }
  if (errno == 0) errno = ENOENT;
  return std::nullopt;
}

bool printing_progress(int add_flags) {
  const bool from_tty = add_flags & SYMFILE_VERBOSE;
  return (from_tty || common().info_verbose) && (state().readnow || !(add_flags & SYMFILE_NO_READ));
}

void read_symbols(objfile &record, int add_flags);

/// Frees the main symbol file and prepares the reader for a new one.
void replace_main_symbol_file(const sym_fns &fns, objfile &record) {
  program_space &space = *current_program_space();
  if (space.symfile_object_file) free_objfile(space.symfile_object_file);
  vesk_assert(space.symfile_object_file == nullptr);
  fns.sym_new_init(record);
}

/// The steps of reading a record with a reader, each of which may fail and so free the record.
void read_with_reader(objfile &record, const sym_fns &fns, int add_flags, section_addr_info *addrs, bool mainline) {
  const bool from_tty = add_flags & SYMFILE_VERBOSE;
  section_addr_info no_addrs;
  section_addr_info &local = addrs ? *addrs : no_addrs;
  if (mainline) replace_main_symbol_file(fns, record);
  if (!local.other_sections.empty()) addr_info_make_relative(local, *record.oorx);
  fns.sym_init(record);
  symfile_complaints().clear(true, from_tty);
  fns.sym_offsets(record, local);
  read_symbols(record, add_flags);
}

void new_symfile_objfile(objfile &record, int add_flags) {
  if (add_flags & SYMFILE_MAINLINE) {
    record.pspace->symfile_object_file = &record;
    clear_symtab_users(add_flags);
  }
  // Breakpoints are re-set by their own floor when it hears of the new record.
  symfile_complaints().clear(false, add_flags & SYMFILE_VERBOSE);
}

void read_symbols(objfile &record, int add_flags) {
  record.sf->sym_read(record, add_flags);
  // The compressed mini debugging information has no reader in this system: it is only noticed, and only where it
  // would be read, in a file that has no separate debug file and is not one.
  if (!objfile_has_partial_symbols(record) && !objfile_has_full_symbols(record) &&
      record.separate_debug_objfile == nullptr && record.separate_debug_objfile_backlink == nullptr)
    find_separate_debug_file_in_section(record);
  if (!(add_flags & SYMFILE_NO_READ)) require_partial_symbols(record, false);
}

objfile *symbol_file_add_with_addrs(orx &file, std::string_view name, int add_flags, section_addr_info *addrs,
                                    uint16_t flags, objfile *parent) {
  const bool from_tty = add_flags & SYMFILE_VERBOSE;
  const bool mainline = add_flags & SYMFILE_MAINLINE;
  const bool should_print = printing_progress(add_flags);
  if (state().readnow) {
    flags |= OBJF_EXPAND_NOW;
    add_flags &= ~SYMFILE_NO_READ;
  }
  if (from_tty && mainline && (have_full_symbols() || have_partial_symbols()) &&
      !query("Load new symbol table from \"%s\"? ", std::string(name)))
    error("Not confirmed.");

  objfile *record = allocate_objfile(&file, name, uint16_t(flags | (mainline ? OBJF_MAIN_PROGRAM : 0)));
  if (parent) add_separate_debug_objfile(record, parent);
  if (should_print) {
    printf_filtered("Reading symbols from %s...", std::string(name));
    wrap_here("");
    vesk_flush(*vesk_stdout());
  }

  const sym_fns *fns = nullptr;
  {
    objfile_guard guard(record);
    fns = find_sym_fns(file);
    objfile_set_sym_fns(*record, fns);
    if (fns) {
      // A failed main-line read leaves no main symbol file behind, so what depended on the old one is reset.
      struct clear_on_failure {
        bool armed;
        ~clear_on_failure() {
          if (armed) clear_symtab_users(0);
        }
      } clear{mainline};
      // Through the record's table, so that a traced reader logs the calls.
      read_with_reader(*record, *record->sf, add_flags, addrs, mainline);
      clear.armed = false;
    } else {
      record->section_offsets.assign(size_t(vesk_orx_count_sections(file)), 0);
    }
    init_entry_point_info(*record);
    if (record->flags & OBJF_EXPAND_NOW) {
      if (should_print) {
        printf_filtered("expanding to full symbols...");
        wrap_here("");
        vesk_flush(*vesk_stdout());
      }
      if (record->sf && record->sf->qf()) record->sf->qf()->expand_all_symtabs(*record);
    }
    guard.release();
  }
  if (should_print) {
    if (!objfile_has_symbols(*record)) {
      wrap_here("");
      printf_filtered("(no debugging symbols found)...");
      wrap_here("");
    }
    printf_filtered("done.\n");
  }
  vesk_flush(*vesk_stdout());
  if (fns) new_symfile_objfile(*record, add_flags);
  observers().new_objfile.notify(record);
  return record;
}

} // namespace

std::vector<uint8_t> symfile_relocate_debug_section(objfile &record, asection &section) {
  vesk_assert(record.sf != nullptr);
  return record.sf->sym_relocate(record, section);
}

void add_symtab_fns(orx_flavour flavour, const sym_fns &fns) { state().readers.push_back({flavour, &fns}); }

const sym_fns *find_sym_fns(orx &file) {
  const orx_flavour flavour = file.flavour();
  if (flavour == orx_target_srec_flavour || flavour == orx_target_ihex_flavour || flavour == orx_target_tekhex_flavour)
    return nullptr;
  for (const registered_sym_fns &entry : state().readers)
    if (entry.sym_flavour == flavour) return entry.fns;
  error("Symbol file not read.  Symbol format `%s' unknown.", file.xvec->name);
}

namespace {

/// The object-file format that the user set, or nothing for detection: symbol files are read as that format.
orx_target_name set_orx_format() {
  const std::optional<std::string> &format = vesk_orx_user_format();
  if (!format) return std::nullopt;
  return *format;
}

} // namespace

orx_ref symfile_orx_open(std::string_view name) {
  if (name.starts_with("remote:"))
    error("`%s': can't open to read symbols: %s.", std::string(name), "remote files cannot be read without a target");
  const std::string expanded = tilde_expanded(name);
  errno = 0;
  std::optional<std::string> found = find_on_path(expanded);
  if (!found) perror_with_name(expanded);
  orx_ref handle = vesk_orx_open(*found, set_orx_format());
  if (!handle) error("`%s': can't open to read symbols: %s.", *found, orx_errmsg());
  if (!orx_check_format(*handle, orx_object)) error("`%s': can't read symbols: %s.", *found, orx_errmsg());
  return handle;
}

orx_ref vesk_orx_open_maybe_remote(std::string_view name) {
  if (name.starts_with("remote:")) return {};
  // The name may come from the file being read (a debug link): a pipe or a device of that name must neither block
  // the open nor be read for ever.
  const int fd = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd == -1) {
    orx_set_error(orx_error_system_call);
    return {};
  }
  struct stat status{};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    orx_set_error(orx_error_system_call);
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return vesk_orx_open(name, set_orx_format(), fd);
}

objfile *symbol_file_add_from_orx(orx &file, std::string_view name, int add_flags, section_addr_info *addrs,
                                  uint16_t flags, objfile *parent) {
  return symbol_file_add_with_addrs(file, name, add_flags, addrs, flags, parent);
}

objfile *symbol_file_add(std::string_view name, int add_flags, section_addr_info *addrs, uint16_t flags) {
  orx_ref handle = symfile_orx_open(name);
  return symbol_file_add_with_addrs(*handle, name, add_flags, addrs, flags, nullptr);
}

void symbol_file_add_separate(orx &file, std::string_view name, int add_flags, objfile &parent) {
  section_addr_info addrs = build_section_addr_info_from_objfile(parent);
  const uint16_t inherited = parent.flags & (OBJF_UNSORTED_CODE | OBJF_SOLIB | OBJF_EXPAND_NOW | OBJF_USER_ADDED);
  symbol_file_add_with_addrs(file, name, add_flags, &addrs, inherited, &parent);
}

std::vector<enum language (*)(enum language)> &initial_language_hooks() {
  static std::vector<enum language (*)(enum language)> hooks;
  return hooks;
}

void add_initial_language_hook(enum language (*hook)(enum language found)) { initial_language_hooks().push_back(hook); }

void set_initial_language() {
  enum language lang = language_unknown;
  if (const symbol *main_symbol = lookup_symbol(main_name(), nullptr, VAR_DOMAIN, nullptr))
    lang = main_symbol->ginfo.language;
  if (lang == language_unknown) lang = language_c;
  for (enum language (*hook)(enum language) : initial_language_hooks()) lang = hook(lang);
  set_language(lang);
  expected_language() = current_language();
}

void symbol_file_add_main_1(std::string_view name, int from_tty, uint16_t flags) {
  const int add_flags = SYMFILE_MAINLINE | (from_tty ? SYMFILE_VERBOSE : 0);
  symbol_file_add(name, add_flags, nullptr, flags);
  reinit_frame_cache();
  // A language the user chose stays; in automatic mode the program's main function decides.
  if (language_mode() == language_mode_auto) set_initial_language();
}

void symbol_file_add_main(std::string_view name, int from_tty) { symbol_file_add_main_1(name, from_tty, 0); }

void clear_symtab_users(int /*add_flags*/) {
  clear_last_displayed_sal();
  observers().new_objfile.notify(nullptr);
}

void init_entry_point_info(objfile &record) {
  record.ei = {};
  if (!record.oorx) return;
  const orx &file = *record.oorx;
  if (file.flags.any(EXEC_P) || (file.flags.any(DYNAMIC) && file.start_address != 0)) {
    record.ei.entry_point = file.start_address;
    record.ei.entry_point_p = true;
  }
}

symtab *allocate_symtab(std::string_view filename, objfile &record) {
  return allocate_symtab(filename, record, deduce_language_from_filename(filename));
}

symtab *allocate_symtab(std::string_view filename, objfile &record, enum language language) {
  symtab *made = record.objfile_obstack.make<symtab>();
  made->filename = record.per_orx->filename_cache->insert(filename);
  made->language = language;
  made->objfile = &record;
  record.symtabs.push_front(made);
  if (symtab_create_debug() >= 2) {
    std::string &last_logged = state().last_logged_symtab_objfile;
    if (last_logged != objfile_name(record)) {
      last_logged = objfile_name(record);
      fprintf_unfiltered(*vesk_stdlog(), "Creating one or more symtabs for objfile %s ...\n", last_logged);
    }
    fprintf_unfiltered(*vesk_stdlog(), "Created symtab %s for module %s.\n", host_address_to_string(made),
                       std::string(filename));
  }
  return made;
}

int get_section_index(const objfile &record, std::string_view name) {
  if (!record.oorx) return -1;
  for (const asection &section : record.oorx->sections)
    if (section.name == name) return section.index;
  return -1;
}

void announce_dependency_read(std::string_view filename) {
  if (!common().info_verbose) return;
  fputs_filtered(" ", *vesk_stdout());
  wrap_here("");
  fputs_filtered("and ", *vesk_stdout());
  wrap_here("");
  printf_filtered("%s...", filename);
  wrap_here("");
  vesk_flush(*vesk_stdout());
}

namespace {

/// Reads the symbols of one changed record again, in place.
void reread_one(objfile &record) {
  const std::string name = record.original_name;
  // The new handle is opened before the old one goes, so that a failure leaves the old one to the record's freeing.
  orx_ref fresh = vesk_orx_open_maybe_remote(name);
  if (!fresh) error("Can't open %s to read symbols.", name);
  if (!orx_check_format(*fresh, orx_object))
    error("Can't read symbols from %s: %s.", std::string(objfile_name(record)), orx_errmsg());

  while (record.separate_debug_objfile) free_objfile(record.separate_debug_objfile);
  // What outside the record points into its storage lets go of it: values keep copies of their types, and the
  // function bounds and source position looked up last are forgotten.
  preserve_values(&record);
  clear_pc_function_cache();
  forget_source_position_in(record);
  if (record.sf) record.sf->sym_finish(record);
  record.registry_data.clear(record);

  const std::vector<CORE_ADDR> offsets = record.section_offsets;
  // Everything that lives in the arena or points into it goes with it.
  record.symtabs.clear();
  record.symtab_sources.clear();
  record.psymtabs.clear();
  record.free_psymtabs.clear();
  record.psymbol_cache = nullptr;
  record.global_psymbols.clear();
  record.static_psymbols.clear();
  record.psymtabs_addrmap = nullptr;
  record.msymbols = nullptr;
  record.minimal_symbol_count = 0;
  record.msymbol_storage.clear();
  record.retired_msymbol_tables.clear();
  std::ranges::fill(record.msymbol_hash, nullptr);
  std::ranges::fill(record.msymbol_demangled_hash, nullptr);
  record.msymbol_demangled_hash_steps.clear();
  record.msymbol_filenames.assign(1, nullptr);
  record.template_symbols.clear();
  record.stats = {};
  record.objfile_obstack = objalloc();
  orx *old = std::exchange(record.oorx, fresh.release());
  vesk_orx_unref(old);
  set_objfile_per_orx(record);

  const sym_fns *fns = find_sym_fns(*record.oorx);
  objfile_set_sym_fns(record, fns);
  build_objfile_section_table(record);
  terminate_minimal_symbol_table(record);
  // A rebuild with as many sections keeps their offsets; one with another count numbers them anew, and every section
  // gets the text's offset, so that no index reaches past the table.
  const size_t count = size_t(vesk_orx_count_sections(*record.oorx));
  if (offsets.size() == count) {
    record.section_offsets = offsets;
  } else {
    const int text = record.sect_index_text;
    const CORE_ADDR moved = text >= 0 && size_t(text) < offsets.size() ? offsets[size_t(text)] : 0;
    record.section_offsets.assign(count, moved);
  }
  if (fns) {
    if (current_program_space()->symfile_object_file == &record) fns->sym_new_init(record);
    fns->sym_init(record);
  }
  symfile_complaints().clear(true, true);
  record.flags &= uint16_t(~OBJF_PSYMS_DONE);
  if (fns) read_symbols(record, 0);
  if (!objfile_has_symbols(record)) {
    wrap_here("");
    printf_filtered("(no debugging symbols found)\n");
    wrap_here("");
  }
  symfile_complaints().clear(false, true);
  if (const vesk_orx_data *data = vesk_orx_data_of(*record.oorx)) record.mtime = data->mtime;
  init_entry_point_info(record);
}

/// Tells the observers of the records re-read in one pass, in order, and then that the executable changed.
void announce_reread(const std::vector<objfile *> &reread) {
  if (reread.empty()) return;
  objfiles_changed();
  clear_symtab_users(0);
  for (objfile *record : reread) observers().new_objfile.notify(record);
  observers().executable_changed.notify();
}

} // namespace

void reread_symbols() {
  std::vector<objfile *> reread;
  program_space &space = *current_program_space();
  for (size_t i = 0; i < space.objfiles.size(); ++i) {
    objfile *record = space.objfiles[i].get();
    if (!record->oorx || record->separate_debug_objfile_backlink) continue;
    const orx &file = record->oorx->my_archive ? *record->oorx->my_archive : *record->oorx;
    const std::optional<file_stamp> now = file_stamp_of(file.filename);
    if (!now) {
      printf_filtered("`%s' has disappeared; keeping its symbols.\n", std::string(objfile_name(*record)));
      continue;
    }
    if (*now == record->mtime) continue;
    printf_filtered("`%s' has changed; re-reading symbols.\n", std::string(objfile_name(*record)));
    // A failure frees this record; those re-read before it keep their new symbols, and are announced before the
    // error goes on, so that nothing that heard of their old symbols keeps them.
    auto caught = catch_exception(RETURN_MASK_ALL, [&] { reread_one(*record); });
    if (caught) {
      free_objfile(record);
      clear_symtab_users(0);
      announce_reread(reread);
      throw_exception(std::move(*caught));
    }
    reread.push_back(record);
    // The executable target attaches the changed file again when it hears that the executable changed.
  }
  announce_reread(reread);
}

bool &readnow_symbol_files() { return state().readnow; }

} // namespace vesk
