#include "ld/input/needed_libraries.h"

#include "ld/linker.h"
#include "libquarn/file_name.h"
#include "libquarn/split_list.h"
#include "orx/core/open.h"
#include "orx/link/elf/needed.h"

namespace ld {
namespace {

bool has_class(orx *file, dynamic_lib_link_class bit) { return file && orx_elf_get_dyn_lib_class(*file).any(bit); }

/// Given with --as-needed, and not needed so far.
bool is_unused(orx *file) { return has_class(file, DYN_AS_NEEDED); }

std::string_view soname_of(orx &file) {
  const std::string_view soname = orx_elf_get_dt_soname(file);
  return soname.empty() ? lbasename(file.filename) : soname;
}

/// Whether `needed` is of the form NAME.so.VERSION, and `soname` is some version of that library.
bool is_same_library(std::string_view needed, std::string_view soname) {
  constexpr std::string_view marker = ".so.";
  const size_t at = needed.find(marker);
  return at != std::string_view::npos && needed.find('/') == std::string_view::npos &&
         soname.starts_with(needed.substr(0, at + marker.size()));
}

std::optional<struct stat> identity_of(const std::string &path) {
  struct stat status = {};
  if (stat(path.c_str(), &status) != 0) return orx_fail(orx_error_system_call);
  return status;
}

} // namespace

void needed_libraries::load_all() {
  const orx_link_info &info = link_.link_info;
  orx_name_set seen;
  // Each library that is loaded appends its own needs.
  for (size_t index = 0; index < orx_elf_get_needed_list(info).size(); ++index) {
    const orx_link_needed_list needed = orx_elf_get_needed_list(info)[index];
    if (is_unused(needed.by) || seen.contains(needed.name)) continue;
    seen.insert(needed.name);
    if (info.unresolved_syms_in_shared_libs == RM_IGNORE && has_class(needed.by, DYN_NO_ADD_NEEDED)) continue;

    const lang_input_statement_type *given = find_among_inputs(needed.name);
    if (given && !is_unused(given->the_orx)) continue;
    if (link_.options.verbose) link_.report.info_msg("%s needed by %B\n", needed.name, needed.by);
    if ((given && try_needed(needed, given->filename, true)) || search(needed, false) || search(needed, true)) continue;
    link_.report.einfo("%P: warning: %s, needed by %B, not found (try using -rpath or -rpath-link)\n", needed.name,
                       needed.by);
  }
}

/// An input that is that library; one that is in use, if there is any.
const lang_input_statement_type *needed_libraries::find_among_inputs(std::string_view name) const {
  const lang_input_statement_type *unused = nullptr;
  for (const lang_input_statement_type &input : link_.tree.input_file_chain) {
    if (!input.the_orx) continue;
    if (input.filename != name && !(input.search_dirs && lbasename(input.filename) == name) &&
        orx_elf_get_dt_soname(*input.the_orx) != name)
      continue;
    if (!is_unused(input.the_orx)) return &input;
    if (!unused) unused = &input;
  }
  return unused;
}

/// Without `force`, a library is passed over if it would bring in a second version of another.
bool needed_libraries::search(const orx_link_needed_list &needed, bool force) {
  const auto try_in = [&](std::string_view directory) {
    return try_needed(needed, format("%s%s%s", directory, directory.empty() ? "" : "/", needed.name), force);
  };
  const settings &options = link_.options;
  const std::string rpath_link = options.command_line.rpath_link.value_or("");
  if (is_absolute_path(needed.name)) {
    if (try_in("")) return true;
  } else if (!rpath_link.empty()) {
    if (std::ranges::any_of(split_list(rpath_link, {&options.config.rpath_separator, 1}), try_in)) return true;
  }
  return std::ranges::any_of(link_.search.search_dirs, [&](const search_dirs_type &directory) {
    return !directory.cmdline && try_in(directory.name);
  });
}

bool needed_libraries::try_needed(const orx_link_needed_list &needed, const std::string &path, bool force) {
  const orx_target *target = link_.output_orx().xvec;
  std::unique_ptr<orx> file = orx_openr(link_.library, path, target->name);
  if (!file) return false;
  file->flags |= ORX_DECOMPRESS;
  if (!orx_check_format(*file, orx_object) || file->flags.none(DYNAMIC) || file->xvec != target) return false;
  if (!force && needs_other_version(*file)) return false;

  const std::optional<struct stat> identity = identity_of(path);
  if (!identity) link_.report.fatal("%F%P:%B: orx_stat failed: %E\n", *file);
  if (link_.options.verbose) link_.report.info_msg("found %s at %s\n", lbasename(path), path);
  if (is_linked(needed, *identity)) return true;
  link_.search.remember_input(path);

  orx &library = *loaded_.emplace_back(std::move(file));
  orx_elf_set_dt_needed_name(library, lbasename(path));
  const bool private_need = has_class(needed.by, DYN_NO_ADD_NEEDED);
  orx_elf_set_dyn_lib_class(library, private_need ? DYN_DT_NEEDED | DYN_NO_ADD_NEEDED | DYN_NO_NEEDED : DYN_DT_NEEDED);
  link_.inputs.add_symbols(library);
  return true;
}

bool needed_libraries::needs_other_version(orx &candidate) const {
  const auto needs = orx_elf_get_orx_needed_list(candidate);
  if (!needs) link_.report.fatal("%F%P:%B: orx_elf_get_orx_needed_list failed: %E\n", candidate);
  for (const lang_input_statement_type &input : link_.tree.input_file_chain) {
    if (!input.the_orx || input.the_orx->flags.none(DYNAMIC)) continue;
    const std::string_view soname = soname_of(*input.the_orx);
    for (const orx_link_needed_list &need : *needs)
      if (need.name != soname && is_same_library(need.name, soname)) return true;
  }
  return false;
}

/// Whether the file is among the inputs under another name. Warns of inputs that are other versions of it.
bool needed_libraries::is_linked(const orx_link_needed_list &needed, const struct stat &identity) const {
  for (const lang_input_statement_type &input : link_.tree.input_file_chain) {
    if (!input.the_orx || is_unused(input.the_orx)) continue;
    const std::optional<struct stat> other = identity_of(input.filename);
    if (!other)
      link_.report.einfo("%P:%B: orx_stat failed: %E\n", input.the_orx);
    else if (other->st_dev == identity.st_dev && other->st_ino == identity.st_ino && identity.st_ino != 0)
      return true;
    else if (const std::string_view soname = soname_of(*input.the_orx); is_same_library(needed.name, soname))
      link_.report.einfo("%P: warning: %s, needed by %B, may conflict with %s\n", needed.name, needed.by, soname);
  }
  return false;
}

} // namespace ld
