/*
 * Turns names into open files and keeps the output from overwriting one of them. For objects and
 * libraries, ldfile_open_file tries the path itself or walks search_dirs, and ldfile_try_open_orx
 * checks each candidate before the statement gets its handle. Scripts pass through try_script,
 * which pushes their text on the scanner. Both ways report to remember_input, whose record is
 * compared with the output in protect_output, so the check works whichever of the two becomes
 * known first.
 */
#include "ld/input/file_search.h"

#include "ld/linker.h"
#include "ld/script/token_stream.h"
#include "libquarn/ascii.h"
#include "libquarn/file_name.h"
#include "libquarn/mapped_file.h"
#include "libquarn/product.h"
#include "libquarn/relative_prefix.h"
#include "orx/archive/archive.h"
#include "orx/core/open.h"

namespace ld {
namespace {

// stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
// examined does not.
bool is_directory(const std::string &path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// The format that an OUTPUT_FORMAT command names, behind the keyword; nothing when it is not well formed.
std::optional<std::string_view> read_output_format(token_stream &in, const settings &options) {
  if (!in.accept(token_kind::LPAREN)) return std::nullopt;
  std::vector<std::string_view> names;
  do {
    if (in.peek() != token_kind::NAME) return std::nullopt;
    names.push_back(in.name());
  } while (in.accept(token_kind::COMMA));
  if (!in.accept(token_kind::RPAREN)) return std::nullopt;
  // Three names are a choice by byte order that the settings make. One name stands for itself, and
  // two or more than three are not well formed.
  if (names.size() == 3) return options.format_for_byte_order(names[0], names[1], names[2]);
  return names.size() == 1 ? std::optional(names[0]) : std::nullopt;
}

} // namespace

void file_search::ldfile_add_library_path(std::string_view name, bool cmdline) {
  // With only_cmd_line_lib_dirs set, directories from scripts are dropped, whether they come
  // before or after those of the command line.
  if (!cmdline && link_.options.config.only_cmd_line_lib_dirs) return;
  search_dirs.push_back({std::string(without_sysroot(name)), cmdline});
}

void file_search::ldfile_add_arch(std::string_view name) { search_arch_.push_back(ascii::to_lower(name)); }

bool file_search::ldfile_open_file(lang_input_statement_type &input) {
  if (input.the_orx) return true;
  // All directories are tried with one architecture name before the next name gets its turn.
  // Without search_dirs the file name is taken only as it stands.
  if (input.search_dirs) {
    for (const std::string &arch : search_arch_)
      if (ldfile_open_file_search(arch, input) || link_.emulation->find_potential_libraries(arch, input)) return true;
    link_.report.einfo("%P: cannot find %s\n", input.local_sym_name);
    return false;
  }
  if (ldfile_try_open_orx(input.filename, input)) return true;
  link_.report.einfo("%P: cannot find %s: %E\n", input.local_sym_name);
  return false;
}

bool file_search::ldfile_open_file_search(std::string_view arch, lang_input_statement_type &input) {
  // A name that is not for a library search is first tried as given. An absolute one ends there,
  // since putting a directory before it would make no sense.
  if (!input.maybe_archive) {
    if (ldfile_try_open_orx(input.filename, input)) return true;
    if (is_absolute_path(input.filename)) return false;
  }
  const bool library = input.maybe_archive && !input.full_name_provided;
  // With the file name "foo" and the architecture name "bar" this looks for "libfoobar.a". A full
  // name is looked for unchanged.
  const std::string name = library ? format("lib%s%s.a", input.filename, arch) : input.filename;
  for (const search_dirs_type &directory : search_dirs) {
    // The emulation is asked directory by directory, so an archive in the first directory wins
    // over anything the emulation would open in the second.
    if (input.mode.dynamic && !link_.link_info.relocatable &&
        link_.emulation->open_dynamic_archive(arch, directory.name, input))
      return true;
    if (std::string path = directory.name + "/" + name; ldfile_try_open_orx(path, input)) {
      // The statement takes over the path that was found, because a file that proves to be a
      // script is opened again by this name. Messages go on using local_sym_name.
      input.filename = std::move(path);
      return true;
    }
  }
  return false;
}

bool file_search::ldfile_try_open_orx(const std::string &path, lang_input_statement_type &input) {
  messages &report = link_.report;
  std::unique_ptr<orx> file = orx_openr(link_.library, path, input.target);
  if (link_.options.verbose) report.info_msg("attempt to open %s %s\n", path, file ? "succeeded" : "failed");
  if (!file) {
    // An unknown target would fail for every other path too, so the link ends instead of trying
    // the next directory.
    if (orx_get_error() == orx_error_invalid_target) report.fatal("%F%P: invalid ORX target `%s'\n", *input.target);
    return false;
  }
  file->flags |= ORX_DECOMPRESS;

  // Only a file named directly, in dynamic mode, skips the check. Other files named directly still
  // need it, to refuse dynamic objects in a static link.
  if ((input.search_dirs || !input.mode.dynamic) && !is_compatible(*file, input)) {
    if (link_.options.command_line.warn_search_mismatch)
      report.einfo("%P: skipping incompatible %s when searching for %s\n", path, input.local_sym_name);
    return false;
  }
  // Noted only after the check, so that a candidate the search has skipped does not count as an
  // input here.
  remember_input(path);
  // The plain pointer has to be taken before the move, which leaves `file` empty.
  input.the_orx = file.get();
  input.owned_orx = std::move(file);
  if (link_.plugins.is_claiming() && orx_check_format(*input.the_orx, orx_object))
    link_.plugins.plugin_maybe_claim(input);
  return true;
}

/// Whether a search may stop at this file. An archive is judged by its first member.
bool file_search::is_compatible(orx &file, const lang_input_statement_type &input) {
  orx *sample = orx_check_format(file, orx_archive) ? orx_openr_next_archived_file(file, nullptr) : &file;
  // An archive without members has nothing that could be incompatible.
  if (!sample) return true;
  if (!orx_check_format(*sample, orx_object)) {
    // Only an unrecognized file that is itself the candidate of a search is probed as a script.
    // Other files that are no objects are accepted here, and load_symbols judges them when it
    // loads them.
    const bool may_be_script = sample == &file && input.search_dirs && orx_get_error() == orx_error_file_not_recognized;
    return !may_be_script || script_suits_output(file.filename);
  }
  if (!input.mode.dynamic && sample->flags.any(DYNAMIC))
    link_.report.fatal("%F%P: attempted static link of dynamic object `%s'\n", file.filename);
  // The architecture matters only in a search, where another directory may hold a better file.
  return !input.search_dirs ||
         orx_arch_get_compatible(*sample, link_.output_orx(), link_.options.command_line.accept_unknown_input_arch);
}

// Runs through the tokens without parsing them. Each well-formed OUTPUT_FORMAT must name the
// output's target, and a script that has none suits any output. The loop goes on to the end even
// after a mismatch.
bool file_search::script_suits_output(const std::string &path) {
  ldfile_open_command_file(path);
  link_.scanner.assumed_script = true;
  token_stream in(link_.scanner, link_.report, {});
  const token_stream::state_scope state(in, lexer_state::both);
  bool suits = true;
  for (token_kind kind; (kind = in.take().kind) != token_kind::END_OF_INPUT;)
    if (kind == token_kind::OUTPUT_FORMAT)
      if (const auto format = read_output_format(in, link_.options))
        suits = suits && *format == link_.output.lang_get_output_target();
  link_.scanner.assumed_script = false;
  return suits;
}

std::string_view file_search::ldfile_open_command_file(std::string_view name) {
  // The result can be dereferenced, because without `once` no attempt ends as read before:
  // found_script returns the text or ends the link.
  return *open_command_file(name, false);
}

std::optional<std::string_view> file_search::open_script_once(std::string_view name) {
  return open_command_file(name, true);
}

std::optional<std::string_view> file_search::open_command_file(std::string_view name, bool once) {
  script_attempt attempt = try_script(std::string(name), name, once);
  // Only a missing file sends the search on. A script read before counts as found, so a different
  // file of the same name in a later directory is not taken in its place.
  const auto missing = [&attempt] { return std::holds_alternative<script_missing>(attempt); };
  for (auto directory = search_dirs.begin(); missing() && directory != search_dirs.end(); ++directory)
    attempt = try_script(format("%s/%s", directory->name, name), name, once);
  if (missing()) attempt = try_script_directory(name, once);
  return found_script(attempt, name);
}

std::string_view file_search::ldfile_open_default_command_file(std::string_view name) {
  return *found_script(try_script_directory(name, false), name);
}

file_search::script_attempt file_search::try_script_directory(std::string_view name, bool once) {
  const std::optional<std::string> directory = script_directory();
  if (!directory) return script_missing{};
  return try_script(format("%s/%s", *directory, name), name, once);
}

std::optional<std::string_view> file_search::found_script(const script_attempt &attempt, std::string_view name) {
  if (const std::string_view *text = std::get_if<std::string_view>(&attempt)) return *text;
  if (std::holds_alternative<script_read_before>(attempt)) return std::nullopt;
  link_.report.fatal("%P%F: cannot open linker script file %s: %E\n", name);
}

/// With `once`, the identity is the opened file's own, so that the file compared is the one that would be read.
file_search::script_attempt file_search::try_script(const std::string &path, std::string_view name, bool once) {
  const std::optional<mapped_file> file = mapped_file::open(path);
  if (!file) {
    // Makes the %E in found_script's message tell why the system could not open the file, and not
    // repeat an older error.
    orx_set_error(orx_error_system_call);
    if (link_.options.verbose) link_.report.info_msg("cannot find script file %s\n", path);
    return script_missing{};
  }
  if (once) {
    const file_identity identity = identity_of_any(file->status());
    const auto seen = std::ranges::find(scripts_, identity, &std::pair<file_identity, std::string>::first);
    if (seen != scripts_.end()) {
      if (link_.options.verbose)
        link_.report.info_msg("skipped script file %s, read before as %s\n", path, seen->second);
      return script_read_before{};
    }
    // Only scripts opened with `once` are listed, so one that was opened in another way does not
    // block a later -T.
    scripts_.emplace_back(identity, path);
  }
  if (link_.options.verbose) link_.report.info_msg("opened script file %s\n", path);
  remember_input(path);
  // The scanner gets its own copy of the text, as the mapping ends with this function.
  return link_.scanner.lex_push_file(std::string(file->text()), name);
}

void file_search::remember_input(const std::string &path) {
  const std::optional<file_identity> identity = identity_of(path);
  if (!identity) return;
  // While no output is known, output_ is empty and equals no identity.
  if (identity == output_) refuse_output(path);
  inputs_.emplace_back(*identity, path);
}

void file_search::protect_output(const std::string &name) {
  // An output that does not exist yet has no identity and cannot be one of the inputs. Otherwise
  // the identity stays in output_ for the files that remember_input sees later.
  output_ = identity_of(name);
  if (!output_) return;
  const auto same = std::ranges::find(inputs_, *output_, &std::pair<file_identity, std::string>::first);
  if (same != inputs_.end()) refuse_output(same->second);
}

/// The output is written beside its old self and then put in its place, so the input would be lost.
void file_search::refuse_output(std::string_view input) {
  // Has to be set before the message, which does not return.
  output_is_an_input_ = true;
  link_.report.fatal("%P%F: the input file '%s' is also the output file\n", input);
}

/// The directory that holds "ldscripts", wherever the installation now is.
std::optional<std::string> file_search::script_directory() const {
  // With the prefix "/opt" and the triple "t-elf" this is "/opt/t-elf", and the first two layouts
  // expect the scripts below "/opt/t-elf/lib".
  const std::string target = format("%s/%s", product::prefix, link_.configuration.triple);
  const std::pair<std::string, std::string> layouts[] = {
      {format("%s/", product::bin_directory), target + "/lib"}, {target + "/bin/", target + "/lib"}, {".", "."}};
  for (const auto &[programs, scripts] : layouts) {
    const std::string directory = make_relative_prefix(link_.options.program_name, programs, scripts).value_or(scripts);
    // Where no relative prefix can be made, the layout's own directory is tried. For the last
    // layout that is ".", which is refused, so the current directory is not searched by accident.
    if (directory != "." && is_directory(directory + "/ldscripts")) return directory;
  }
  return std::nullopt;
}

} // namespace ld
