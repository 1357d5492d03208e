/*
 * Walks the statement tree, opens the files that it names and adds their symbols to the link's
 * hash table. open_list passes each statement on, open_group repeats a list until no new undefined
 * symbols appear, and open_input loads a file and puts the statements of an implied script behind
 * it. A missing file only sets missing_file_, so that one walk can report several before the link
 * ends. load_plugin_outputs comes after this first walk, since it places the plugin's files by the
 * order that the walk has recorded, and then walks the tree again.
 */
#include "ld/input/input_loader.h"

#include "ld/linker.h"
#include "ld/script/parser.h"
#include "libquarn/file_name.h"
#include "orx/archive/archive.h"
#include "orx/core/open.h"
#include "orx/link/elf/needed.h"

namespace ld {
namespace {

/// Whether a loaded input may have more to give now that further symbols are undefined.
bool can_be_searched_again(const lang_input_statement_type &input) {
  if (!input.loaded || !input.the_orx) return false;
  // A whole archive has already given all its members. A shared library qualifies only when it was
  // loaded as needed, since symbols that appeared later may now call for it.
  if (input.the_orx->format == orx_archive) return !input.mode.whole_archive;
  return input.the_orx->flags.any(DYNAMIC) && orx_elf_get_dyn_lib_class(*input.the_orx).any(DYN_AS_NEEDED);
}

/// Whether one of the scripts that led to this one is the same file. Each of them was read as a script, and so knows
/// its path already.
bool names_itself(lang_input_statement_type &script) {
  // The path is stored even when there is no match, since scripts named by this one will compare
  // theirs with it. Links are resolved, so a second name for the same file is recognized.
  script.script_path = lrealpath(script.filename);
  for (const lang_input_statement_type *outer = script.named_by; outer; outer = outer->named_by)
    if (outer->script_path == script.script_path) return true;
  return false;
}

/// Moves the elements of `list` from `old_size` on to just behind the first one that satisfies `is_anchor`, or to the
/// front when there is none.
template <class List, class Predicate> void move_tail(List &list, size_t old_size, Predicate is_anchor) {
  // With a, b, c, x, y, an old size of 3 and the anchor a, the result is a, x, y, b, c. Only the
  // old elements are searched for the anchor.
  const auto tail = std::next(list.begin(), static_cast<ptrdiff_t>(old_size));
  const auto anchor = std::find_if(list.begin(), tail, is_anchor);
  const auto before = anchor == tail ? list.begin() : std::next(anchor);
  // When the anchor is the last old element, the tail already stands where it belongs. Splicing
  // relinks the elements without copying them, so pointers to them stay valid.
  if (before != tail) list.splice(before, list, tail, list.end());
}

} // namespace

void input_loader::ldlang_add_undef(std::string_view name, bool cmdline) {
  link_.options.undefined_symbols.emplace_front(name);
  link_.options.undef_from_cmdline |= cmdline;
  // Before the hash table exists the name is only stored, and lang_place_undefineds enters it
  // later.
  if (link_.link_info.hash) insert_undefined(name);
}

void input_loader::lang_place_undefineds() {
  for (const std::string &name : link_.options.undefined_symbols) insert_undefined(name);
}

void input_loader::insert_undefined(std::string_view name) {
  orx_link_hash_table &symbols = *link_.link_info.hash;
  orx_link_hash_entry &entry = *symbols.lookup(name, {.create = true, .copy = true, .follow = true});
  // A symbol that is already known keeps its state, so a repeated name is harmless and a
  // definition is not turned back into a reference.
  if (entry.type != orx_link_hash_new) return;
  entry.type = orx_link_hash_undefined;
  entry.aorx = nullptr;
  symbols.add_undef(entry);
}

void input_loader::open_input_orxs() {
  current_target_ = link_.options.default_target;
  open_list(link_.tree.statements, {});
  // Checked after the whole walk, when each missing file has had its own message.
  if (missing_file_) link_.report.fatal("%F");
}

void input_loader::open_list(statement_list &list, open_mode mode) {
  // Statements may be added behind the current one, and are then walked too.
  for (auto at = list.begin(); at != list.end(); ++at) {
    if (at->as_input()) {
      open_input({&list, at}, mode);
    } else if (auto *group = at->as<group_statement>()) {
      open_group(*group->children, mode);
    } else if (statement_list *children = link_.tree.children_of(*at)) {
      open_list(*children, mode);
    } else if (const auto *target = at->as<target_statement>()) {
      // Holds for the files that follow, also beyond the end of a nested list, because the target
      // is kept in the object and not passed down.
      current_target_ = target->target;
    } else if (const auto *wild = at->as<wild_statement>()) {
      // Such a file is loaded as if it were an input of its own. On a rescan it is passed over.
      if (!mode.rescan && wild->names_one_file(link_.link_info.path_separator)) lookup_name(*wild->filename);
    } else if (const auto *statement = at->as<assignment_statement>()) {
      // Defined at once, the symbol draws no member from the archives that follow.
      if (const auto *assignment = statement->exp->as<etree_assign>();
          assignment && assignment->kind == assignment_kind::defsym)
        link_.expld.exp_fold_tree_no_dot(*statement->exp);
    }
  }
}

// Forces loaded archives to be searched again on each pass. If a member of the first library needs
// the second, and that one needs another member of the first, the second pass finds it. The loop
// ends after a pass that leaves the tail of the undefined symbols where it was. `mode` is a copy,
// so the force ends with the group.
void input_loader::open_group(statement_list &list, open_mode mode) {
  mode.force = true;
  const orx_link_hash_table &symbols = *link_.link_info.hash;
  size_t tail = 0;
  do {
    tail = symbols.undefs_tail();
    open_list(list, mode);
  } while (symbols.undefs_tail() != tail);
}

void input_loader::open_input(statement_position position, open_mode mode) {
  lang_input_statement_type &input = *position.at->as_input();
  if (input.real) {
    input.target = current_target_;
    // On a rescan nothing is searched again until the walk has passed the plugin's anchor, where
    // plugin_insert_ is cleared. Elsewhere only a group asks for it.
    const bool search_again = mode.rescan ? !plugin_insert_ : mode.force;
    if (search_again && can_be_searched_again(input)) {
      input.loaded = false;
      // Tells load_symbols that the file is already in the file chain and must not be added a
      // second time.
      input.reload = true;
    }

    statement_tree &tree = link_.tree;
    const size_t sections_before = tree.output_sections.size();
    // Statements of an implied script gather here first and are then moved to just behind the
    // input, where the loop in open_list reaches them next.
    statement_list added;
    load_symbols(input, &added);
    statement_position before = {position.list, std::next(position.at)};
    if (tree.output_sections.size() != sections_before) {
      link_.report.einfo("%P: warning: %s contains output sections; did you forget -T?\n", input.filename);
      // A script that made output sections has its statements put at the end of the current
      // statement list instead.
      before = {&tree.stat_ptr(), tree.stat_ptr().end()};
    }
    statement_tree::move_statements(before, added, added.begin(), added.end());
  }
  if (&input == plugin_insert_) plugin_insert_ = nullptr;
}

lang_input_statement_type &input_loader::lookup_name(std::string_view name) {
  lang_input_statement_type *input = link_.tree.find_input(name);
  if (!input) input = &link_.tree.new_afile(name, input_file_kind::search_file);
  if (!input->target) input->target = link_.options.default_target;
  // Without a place for statements, a file that is neither object nor archive cannot be read as a
  // script and is an error.
  load_symbols(*input, nullptr);
  return *input;
}

/// A file that is no object and no archive is read as a script, if there is a `place` for its statements.
void input_loader::load_symbols(lang_input_statement_type &input, statement_list *place) {
  // Makes repeated calls harmless: a loaded file is not added twice, and a missing one is reported
  // once.
  if (input.loaded || input.missing_file) return;
  if (!link_.search.ldfile_open_file(input)) {
    input.missing_file = missing_file_ = true;
    return;
  }
  orx &file = *input.the_orx;
  std::vector<std::string_view> matching;
  if (!orx_check_format(file, orx_archive) && !orx_check_format_matches(file, orx_object, matching)) {
    // Saved because the emulation's hook may change the error, while the choice below and the %E
    // both need the original one.
    const orx_error_type error = orx_get_error();
    if (link_.emulation->unrecognized_file(input)) return;
    orx_set_error(error);
    if (error == orx_error_file_not_recognized && place) return read_as_script(input, *place);
    link_.report.einfo("%B: file not recognized: %E\n", file);
    if (error != orx_error_file_ambiguously_recognized) link_.report.fatal("%F");
    link_.report.einfo("%B: matching formats:", file);
    for (const std::string_view format : matching) link_.report.einfo(" %s", format);
    link_.report.fatal("%F\n");
  }
  if (link_.emulation->recognized_file(input)) return;

  if (file.format == orx_object) {
    // Objects join the file chain here, before their symbols are added. An archive itself does
    // not.
    if (!input.reload) ldlang_add_file(input);
    if (link_.options.trace_files || link_.options.verbose) link_.report.info_msg("%I\n", input);
  } else {
    file.no_export = is_excluded_library(file);
  }
  if (file.format == orx_archive && input.mode.whole_archive)
    load_whole_archive(file);
  else
    add_symbols(file);
  input.loaded = true;
}

void input_loader::read_as_script(lang_input_statement_type &input, statement_list &place) {
  if (names_itself(input)) link_.report.fatal("%P%F: linker script %s names itself as an input\n", input.filename);
  // The handle is dropped because the file is now read as text. Marking it loaded, with no handle,
  // also keeps can_be_searched_again from choosing it, so the script is not read twice.
  input.the_orx = nullptr;
  input.owned_orx.reset();
  input.loaded = true;

  statement_tree &tree = link_.tree;
  link_.search.ldfile_open_command_file(input.filename);
  // Files named in the script take the mode of the script's own statement, so a script given in
  // whole-archive mode passes that on. The outer mode is put back after parsing.
  const input_mode outer_flags = std::exchange(tree.input_flags, input.mode);
  tree.push_stat_ptr(place);
  tree.implicit_script = &input;
  link_.scanner.assumed_script = true;
  parse_script(link_);
  link_.scanner.assumed_script = false;
  tree.implicit_script = nullptr;
  tree.pop_stat_ptr();
  tree.input_flags = outer_flags;
}

void input_loader::load_whole_archive(orx &archive) {
  for (orx *member = nullptr; (member = orx_openr_next_archived_file(archive, member));) {
    if (!orx_check_format(*member, orx_object))
      link_.report.fatal("%F%B: member %B in archive is not an object\n", archive, member);
    // The symbols come from the file that the callback returns, which need not be the member
    // passed in.
    add_symbols(link_.callbacks.add_archive_element(*member, "--whole-archive"));
  }
  // The loop stops on a null member both at the end of the archive and on a failure, and only the
  // error tells the two apart.
  if (orx_get_error() != orx_error_no_more_archived_files)
    link_.report.fatal("%F%B: error adding symbols: %E\n", archive);
}

void input_loader::add_symbols(orx &file) {
  if (!orx_link_operations_of(file).link_add_symbols(file, link_.link_info))
    link_.report.fatal("%F%B: error adding symbols: %E\n", file);
}

bool input_loader::is_excluded_library(const orx &archive) const {
  const std::string_view base = lbasename(archive.filename);
  return std::ranges::any_of(link_.options.excluded_libs, [base](std::string_view name) {
    // The name "libfoo" matches "libfoo" and "libfoo.a", but not "libfoobar.a". ALL matches every
    // archive.
    return name == "ALL" || base == name || (base.starts_with(name) && base.substr(name.size()) == ".a");
  });
}

lang_input_statement_type &input_loader::new_member(orx &member) {
  // The statement refers to the member without owning it, as owned_orx stays empty.
  return members_.emplace_back(lang_input_statement_type{
      .filename = member.filename, .local_sym_name = member.filename, .the_orx = &member, .is_member = true});
}

void input_loader::ldlang_add_file(lang_input_statement_type &input) {
  orx &file = *input.the_orx;
  link_.tree.file_chain.push_back(&input);
  link_.link_info.input_orxs.push_back(&file);
  // Leads from the file back to its statement.
  file.usrdata = &input;
  file.gp_size = link_.options.g_switch_value;

  // Duplicates are dropped before the symbols are added, so that theirs do not count as second definitions.
  const orx_link_operations &operations = orx_link_operations_of(file);
  for (asection &section : file.sections) {
    if (input.just_syms)
      operations.link_just_syms(section);
    else if (file.flags.none(DYNAMIC))
      operations.section_already_linked(section, link_.link_info);
  }
}

void input_loader::load_plugin_outputs() {
  statement_tree &tree = link_.tree;
  // The anchor and both sizes are taken before the plugin runs, since they separate the old files
  // from those that it adds.
  const lang_input_statement_type *anchor = &find_plugin_insert();
  const size_t files_before = tree.file_chain.size();
  const size_t inputs_before = tree.input_file_chain.size();

  statement_list added;
  // Files that the plugin adds become statements of this separate list, so that they can be opened
  // alone and moved as one block.
  tree.push_stat_ptr(added);
  link_.plugins.plugin_call_all_symbols_read();
  tree.pop_stat_ptr();
  link_.link_info.loading_lto_outputs = true;
  open_list(added, {});
  if (missing_file_) link_.report.fatal("%F");
  if (added.empty()) return;

  // The new files take the place of those that they were made from.
  move_tail(tree.file_chain, files_before, [anchor](const auto *input) { return input == anchor; });
  move_tail(tree.input_file_chain, inputs_before, [anchor](const auto &input) { return &input == anchor; });
  // The end of the tree serves when the anchor stands neither at the top level nor in a group. If
  // it is in a group, the new files join that group and are searched along with it.
  statement_position before = {&tree.statements, tree.statements.end()};
  const auto find_anchor = [&](statement_list &list) {
    const auto found = std::ranges::find(list, anchor, &statement::as_input);
    if (found != list.end()) before = {&list, std::next(found)};
  };
  find_anchor(tree.statements);
  tree.for_each<group_statement>(tree.statements, [&](group_statement &group) { find_anchor(*group.children); });
  statement_tree::move_statements(before, added, added.begin(), added.end());

  // Archives up to and including the anchor are not searched again, but those behind it are,
  // because the new files may need their members. The target starts afresh, as the walk meets the
  // target statements once more.
  plugin_insert_ = anchor;
  current_target_ = link_.options.default_target;
  open_list(tree.statements, {.rescan = true});
}

/// The first claimed file; for a member, or when none is claimed, the last file before it that is no member.
lang_input_statement_type &input_loader::find_plugin_insert() const {
  // For main.o, a claimed member x.o and then b.o the answer is main.o. The front of the input
  // chain serves when a claimed member comes before any ordinary file, so that chain must not be
  // empty.
  lang_input_statement_type *last_object = &link_.tree.input_file_chain.front();
  for (lang_input_statement_type *input : link_.tree.file_chain) {
    if (!input->is_member) last_object = input;
    if (input->claimed) break;
  }
  return *last_object;
}

} // namespace ld
