/*
 * Puts a logging wrapper in the place of an object file's reader, so that calls made through
 * record.sf are written to the debug log and passed on to the real reader. The wrapper is owned by
 * the record's registry and refers to the reader it stands for, so the registry entry and
 * record.sf have to change together. Switching the setting wraps or unwraps the records that
 * exist, while objfile_set_sym_fns does the same for a record that is given a new reader. Quick
 * lookups and probe operations have wrappers of their own, offered just where the real reader has
 * those operations.
 */
#include "vesk/readers/symbol_file_tracing.h"

#include "libquarn/file_name.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_reader.h"

#include <memory>

namespace vesk {
namespace {

// Keeps the lines short: a record opened as /usr/lib/libfoo.so is logged as libfoo.so.
std::string obj(const objfile &record) { return std::string(lbasename(record.original_name)); }
// A lookup that found nothing is logged as `= NULL`, since there is no table to take a file name
// from.
std::string symtab_name(const symtab *s) { return s != nullptr ? std::string(s->filename) : "NULL"; }

// The log stream is fetched anew for each line, not kept, so a change of vesk_stdlog takes effect
// at the next line.
template <class... Args> void log(format_string<Args...> format, const Args &...arguments) {
  fprintf_filtered(*vesk_stdlog(), format, arguments...);
}

/// The quick lookups of one record, logged.
class traced_quick_functions final : public quick_symbol_functions {
public:
  // Keeps a reference, not a copy: the real lookups must outlive this object.
  explicit traced_quick_functions(const quick_symbol_functions &real) : real_(real) {}

  // Writes one line, after the answer is known, whereas the lookups that return a table write one
  // line before the call and one after it.
  bool has_symbols(objfile &record) const override {
    const bool result = real_.has_symbols(record);
    log("qf->has_symbols (%s) = %d\n", obj(record), int(result));
    return result;
  }
  // The first line is written before the real call, so lines logged by nested calls stand between
  // it and the result. If the real call ends in an error, the result line is missing, which shows
  // where it stopped.
  symtab *find_last_source_symtab(objfile &record) const override {
    log("qf->find_last_source_symtab (%s)\n", obj(record));
    symtab *result = real_.find_last_source_symtab(record);
    log("qf->find_last_source_symtab (...) = %s\n", symtab_name(result));
    return result;
  }
  void forget_cached_source_info(objfile &record) const override {
    log("qf->forget_cached_source_info (%s)\n", obj(record));
    real_.forget_cached_source_info(record);
  }
  // real_path may be null and is then logged as "(null)", because a %s argument needs a string.
  // The last column is a fixed null address: there is no parameter behind it.
  bool map_symtabs_matching_filename(objfile &record, std::string_view name, const char *real_path,
                                     const std::function<bool(symtab *)> &callback) const override {
    log("qf->map_symtabs_matching_filename (%s, \"%s\", \"%s\", %s, %s)\n", obj(record), name,
        real_path ? real_path : "(null)", host_address_to_string(&callback), host_address_to_string(nullptr));
    const bool result = real_.map_symtabs_matching_filename(record, name, real_path, callback);
    log("qf->map_symtabs_matching_filename (...) = %d\n", int(result));
    return result;
  }
  symtab *lookup_symbol(objfile &record, int block_index, std::string_view name, domain_enum domain) const override {
    log("qf->lookup_symbol (%s, %d, \"%s\", %s)\n", obj(record), block_index, name, domain_name(domain));
    symtab *result = real_.lookup_symbol(record, block_index, name, domain);
    log("qf->lookup_symbol (...) = %s\n", symtab_name(result));
    return result;
  }
  void print_stats(objfile &record) const override {
    log("qf->print_stats (%s)\n", obj(record));
    real_.print_stats(record);
  }
  void dump(objfile &record) const override {
    log("qf->dump (%s)\n", obj(record));
    real_.dump(record);
  }
  // Logs the addresses of the two vectors, not the offsets in them. To see the values, the real
  // reader has to be looked into.
  void relocate(objfile &record, const std::vector<CORE_ADDR> &new_offsets,
                const std::vector<CORE_ADDR> &delta) const override {
    log("qf->relocate (%s, %s, %s)\n", obj(record), host_address_to_string(&new_offsets),
        host_address_to_string(&delta));
    real_.relocate(record, new_offsets, delta);
  }
  void expand_symtabs_for_function(objfile &record, std::string_view name) const override {
    log("qf->expand_symtabs_for_function (%s, \"%s\")\n", obj(record), name);
    real_.expand_symtabs_for_function(record, name);
  }
  void expand_all_symtabs(objfile &record) const override {
    log("qf->expand_all_symtabs (%s)\n", obj(record));
    real_.expand_all_symtabs(record);
  }
  void expand_symtabs_with_fullname(objfile &record, std::string_view fullname) const override {
    log("qf->expand_symtabs_with_fullname (%s, \"%s\")\n", obj(record), fullname);
    real_.expand_symtabs_with_fullname(record, fullname);
  }
  // ordered_compare may be empty. It is then logged as a null address and still passed on as it
  // is, so the real lookup makes its own choice for that case.
  void
  map_matching_symbols(objfile &record, std::string_view name, domain_enum domain, bool global,
                       const std::function<bool(block *, symbol *)> &callback,
                       const std::function<int(std::string_view, std::string_view)> &match,
                       const std::function<int(std::string_view, std::string_view)> &ordered_compare) const override {
    log("qf->map_matching_symbols (%s, \"%s\", %s, %d, %s, %s, %s, %s)\n", obj(record), name, domain_name(domain),
        int(global), host_address_to_string(&callback), host_address_to_string(nullptr), host_address_to_string(&match),
        host_address_to_string(ordered_compare ? &ordered_compare : nullptr));
    real_.map_matching_symbols(record, name, domain, global, callback, match, ordered_compare);
  }
  // An empty file_matcher is logged as null, which tells a search over names alone from one that
  // also filters files. name_matcher is logged by address without such a test.
  void expand_symtabs_matching(objfile &record,
                               const std::function<bool(std::string_view file, bool basenames)> &file_matcher,
                               const std::function<bool(std::string_view name)> &name_matcher,
                               search_domain kind) const override {
    log("qf->expand_symtabs_matching (%s, %s, %s, %s, %s)\n", obj(record),
        host_address_to_string(file_matcher ? &file_matcher : nullptr), host_address_to_string(&name_matcher),
        search_domain_name(kind), host_address_to_string(nullptr));
    real_.expand_symtabs_matching(record, file_matcher, name_matcher, kind);
  }
  // The minimal symbol and the section are logged as addresses and are not dereferenced here, so
  // null pointers can be traced as well.
  symtab *find_pc_sect_symtab(objfile &record, const minimal_symbol *msymbol, CORE_ADDR pc, obj_section *section,
                              bool warn_if_readin) const override {
    log("qf->find_pc_sect_symtab (%s, %s, %s, %s, %d)\n", obj(record), host_address_to_string(msymbol),
        hex_string(LONGEST(pc)), host_address_to_string(section), int(warn_if_readin));
    symtab *result = real_.find_pc_sect_symtab(record, msymbol, pc, section, warn_if_readin);
    log("qf->find_pc_sect_symtab (...) = %s\n", symtab_name(result));
    return result;
  }
  void map_symbol_filenames(objfile &record,
                            const std::function<void(std::string_view filename, std::string_view fullname)> &fun,
                            bool need_fullname) const override {
    log("qf->map_symbol_filenames (%s, %s, %s, %d)\n", obj(record), host_address_to_string(&fun),
        host_address_to_string(nullptr), int(need_fullname));
    real_.map_symbol_filenames(record, fun, need_fullname);
  }

private:
  // Bound when the wrapper is made; a record given another reader needs a new wrapper, which
  // objfile_set_sym_fns sees to.
  const quick_symbol_functions &real_;
};

/// A record's reader, logged; what the real reader lacks stays absent.
class traced_sym_fns final : public sym_fns {
public:
  // The quick lookups are asked for once, here. If the reader has none, quick_ stays null and qf()
  // returns null, so callers that test for them get the same answer as from the real reader.
  explicit traced_sym_fns(const sym_fns &real) : real_(real) {
    if (real.qf() != nullptr) quick_ = std::make_unique<traced_quick_functions>(*real.qf());
  }

  // Lets uninstall_symfile_debug_logging put the reader back into the record.
  const sym_fns &real() const { return real_; }

  void sym_new_init(objfile &record) const override {
    log("sf->sym_new_init (%s)\n", obj(record));
    real_.sym_new_init(record);
  }
  void sym_init(objfile &record) const override {
    log("sf->sym_init (%s)\n", obj(record));
    real_.sym_init(record);
  }
  void sym_read(objfile &record, int add_flags) const override {
    log("sf->sym_read (%s, 0x%x)\n", obj(record), unsigned(add_flags));
    real_.sym_read(record, add_flags);
  }
  // Questions about what the reader can do, this one and has_read_linetable, are passed on without
  // a log line.
  bool can_read_psymbols() const override { return real_.can_read_psymbols(); }
  void sym_read_psymbols(objfile &record) const override {
    log("sf->sym_read_psymbols (%s)\n", obj(record));
    real_.sym_read_psymbols(record);
  }
  void sym_finish(objfile &record) const override {
    log("sf->sym_finish (%s)\n", obj(record));
    real_.sym_finish(record);
  }
  // addrs goes on by reference, so what the real reader changes in it reaches the caller as it
  // would without tracing.
  void sym_offsets(objfile &record, section_addr_info &addrs) const override {
    log("sf->sym_offsets (%s, %s)\n", obj(record), host_address_to_string(&addrs));
    real_.sym_offsets(record, addrs);
  }
  std::unique_ptr<symfile_segment_data> sym_segments(orx &) const override {
    // Segments are always taken from the table registered for the handle, never through a record.
    internal_error(__FILE__, __LINE__, "%s: %s", "debug_sym_segments", "debug_sym_segments called");
  }
  bool has_read_linetable() const override { return real_.has_read_linetable(); }
  void sym_read_linetable(objfile &record) const override {
    log("sf->sym_read_linetable (%s)\n", obj(record));
    real_.sym_read_linetable(record);
  }
  // The real call runs first because its result is part of the line. An empty result is logged as
  // null, since data() of an empty vector need not be a null pointer.
  std::vector<uint8_t> sym_relocate(objfile &record, asection &section) const override {
    std::vector<uint8_t> result = real_.sym_relocate(record, section);
    log("sf->sym_relocate (%s, %s, %s) = %s\n", obj(record), host_address_to_string(&section),
        host_address_to_string(nullptr), host_address_to_string(result.empty() ? nullptr : result.data()));
    return result;
  }
  // Asks the real reader each time and gives out the wrapper only if there is something behind it.
  // The wrapper's methods rely on this, as they dereference probe_fns() without a test.
  const sym_probe_fns *probe_fns() const override { return real_.probe_fns() ? &probes_ : nullptr; }
  const quick_symbol_functions *qf() const override { return quick_.get(); }

private:
  /// The real reader's probe operations, each call logged.
  class traced_probe_fns final : public sym_probe_fns {
  public:
    explicit traced_probe_fns(const sym_fns &real) : real_(real) {}
    const std::vector<std::unique_ptr<probe>> &sym_get_probes(objfile &record) const override {
      // Has to stay a reference: with a plain `auto` the method would return a reference to a
      // local copy.
      const auto &result = real_.probe_fns()->sym_get_probes(record);
      log("probes->sym_get_probes (%s) = %s\n", obj(record), host_address_to_string(&result));
      return result;
    }
    void sym_relocate_probe(objfile &record, const std::vector<CORE_ADDR> &new_offsets,
                            const std::vector<CORE_ADDR> &delta) const override {
      log("probes->sym_relocate_probe (%s, %s, %s)\n", obj(record), host_address_to_string(&new_offsets),
          host_address_to_string(&delta));
      real_.probe_fns()->sym_relocate_probe(record, new_offsets, delta);
    }

  private:
    const sym_fns &real_;
  };

  // Must be declared before probes_, whose initializer reads it; members are initialized in the
  // order of their declaration.
  const sym_fns &real_;
  std::unique_ptr<traced_quick_functions> quick_;
  traced_probe_fns probes_{real_};
};

// Registered while the program starts, before any record is made.
registry_key<objfile, std::unique_ptr<traced_sym_fns>> trace_key_instance;

registry_key<objfile, std::unique_ptr<traced_sym_fns>> &trace_key() { return trace_key_instance; }

// Runs after the setting has changed and brings the existing records into line with it. The test
// for an installed wrapper makes a repeated "on" or "off" harmless, and records without a reader
// are passed over because there is nothing to wrap.
void set_debug_symfile(command_args, int, cmd_list_element *) {
  for (objfile *record : all_objfiles()) {
    if (debug_symfile() && !symfile_debug_installed(*record) && record->sf != nullptr)
      install_symfile_debug_logging(*record);
    else if (!debug_symfile() && symfile_debug_installed(*record))
      uninstall_symfile_debug_logging(*record);
  }
}

} // namespace

// The setting command keeps the address of this variable, so it has to be a static that lives as
// long as the program.
bool &debug_symfile() {
  static bool on = false;
  return on;
}

// The registry slot may be absent or may hold an empty pointer; both count as not wrapped.
// record.sf is not compared with the wrapper, so while tracing is on the reader has to be changed
// through objfile_set_sym_fns.
bool symfile_debug_installed(objfile &record) {
  auto *traced = record.registry_data.get(trace_key());
  return record.sf != nullptr && traced != nullptr && *traced != nullptr;
}

// The record must have a reader, which both callers check beforehand. A second wrapping is
// refused: it would replace the wrapper in the registry while the new one still referred to it.
void install_symfile_debug_logging(objfile &record) {
  if (symfile_debug_installed(record))
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "!symfile_debug_installed (objfile)");
  // The wrapper takes its reference from *record.sf here, before the next line overwrites that
  // pointer.
  auto &traced = record.registry_data.set(trace_key(), std::make_unique<traced_sym_fns>(*record.sf));
  record.sf = traced.get();
}

void uninstall_symfile_debug_logging(objfile &record) {
  auto *traced = record.registry_data.get(trace_key());
  if (traced == nullptr || *traced == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "debug_data != NULL");
  // The real reader is fetched out of the wrapper before the registry destroys it. In the other
  // order this would read freed memory, and record.sf would be left dangling.
  record.sf = &(*traced)->real();
  record.registry_data.reset(trace_key());
}

// A wrapper refers to the old reader, so it is taken off before the new one goes in; otherwise
// install_symfile_debug_logging would stop on a record that is already wrapped. A null reader is
// stored as it is and stays unwrapped.
void objfile_set_sym_fns(objfile &record, const sym_fns *fns) {
  if (symfile_debug_installed(record)) {
    // A wrapped record while the setting is off means the two have come apart, as
    // set_debug_symfile unwraps the records when it is turned off.
    if (!debug_symfile()) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "debug_symfile");
    uninstall_symfile_debug_logging(record);
  }
  record.sf = fns;
  if (debug_symfile() && fns != nullptr) install_symfile_debug_logging(record);
}

void _initialize_symfile_debug() {
  trace_key();
  // The command stores the new value through the pointer and set_debug_symfile then applies it to
  // the records at hand. Later records are covered by objfile_set_sym_fns.
  add_setshow_boolean_cmd("symfile", no_class, &debug_symfile(), "Set debugging of the symfile functions.",
                          "Show debugging of the symfile functions.",
                          "When enabled, all calls to the symfile functions are logged.", set_debug_symfile,
                          show_sentence("Symfile debugging is %s.\n"), tables().setdebuglist, tables().showdebuglist);
}

} // namespace vesk
