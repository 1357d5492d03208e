/*
 * Feeds stab entries one by one into a debug model while keeping track of the current source file,
 * include files, function and blocks. Each entry passes through parse_stab, which first announces
 * a waiting source name if the entry cannot add to it, and then lets handle choose the action.
 * Locals may wait in pending_ until a bracket or the end of their function. Failures travel as
 * debug_failure and come out as false from parse_stab and finish_stab, the latter being due after
 * the last entry.
 */
#include "corvel/debuginfo/stabs/reader.h"

#include "corvel/debuginfo/stabs/declaration.h"
#include "formats/stab.h"

namespace corvel {

bool stab_reader::parse_stab(const stab_entry &entry) {
  try {
    const bool names_source = entry.type == N_SO && !entry.string.empty();
    // A source name waits for the next entry, since a second name at the same address may complete
    // it. Any other entry settles it first, because announcing resets the type numbers and
    // compiler flags that the entry may depend on.
    if (next_source_ && !(names_source && entry.value == next_source_->address)) announce_source();
    handle(entry);
    return true;
  } catch (const debug_failure &) {
    return false;
  }
}

bool stab_reader::finish_stab() {
  try {
    end_function(function_end_);
    return types_.declare_unresolved_tags();
  } catch (const debug_failure &) {
    return false;
  }
}

void stab_reader::handle(const stab_entry &entry) {
  // Other compilers put a pair of brackets around each function, and mark it so.
  const bool is_outer_bracket = n_opt_found_ && entry.desc == 1;
  switch (entry.type) {
  case N_FN_SEQ:
  case N_WARNING:
  case N_FN:
  case N_MAIN:
  case N_OBJ:
  case N_ENDM: break;
  case N_OPT:
    (entry.string == "pelk_compiled." || entry.string == "pelk2_compiled." ? pelk_compiled_ : n_opt_found_) = true;
    break;
  case N_SO: read_source_name(entry); break;
  case N_SOL: require(model_.debug_start_source(entry.string)); break;
  case N_BINCL: push_bincl(entry); break;
  case N_EINCL: pop_bincl(); break;
  case N_EXCL: find_excl(entry); break;
  case N_SLINE:
    // The cast restores line numbers that arrive as negative: -25536 becomes 40000.
    require(model_.debug_record_line(static_cast<uint16_t>(entry.desc),
                                     entry.value + (within_function_ ? function_start_offset_ : 0)));
    break;
  case N_LBRAC:
    if (!is_outer_bracket) open_block(entry.value);
    break;
  case N_RBRAC:
    if (!is_outer_bracket) close_block(entry.value);
    break;
  case N_BCOMM: require(debug_handle::debug_start_common_block()); break;
  case N_ECOMM: require(debug_handle::debug_end_common_block()); break;
  case N_FUN: read_function_entry(entry); break;
  default: read_symbol(entry);
  }
}

void stab_reader::announce_source() {
  // The waiting text is destroyed below and main_filename_ is only a view, so it must refer to the
  // saved string.
  main_filename_ = model_.savestring(next_source_->text);
  model_.debug_set_filename(main_filename_);
  if (origin_ == stab_origin::symbol_table) file_start_offset_ = next_source_->address;
  pelk_compiled_ = n_opt_found_ = false;
  types_.start_source_file();
  next_source_.reset();
}

/// An entry without a name only marks the end of the source file.
void stab_reader::read_source_name(const stab_entry &entry) {
  end_function(entry.string.empty() ? entry.value : std::min(entry.value, function_end_));
  if (entry.string.empty()) return;
  // A name still waiting here has the same address, or parse_stab would have announced it. "/src/"
  // and then "a.c" give "/src/a.c", while an absolute second name replaces the first.
  if (next_source_ && !entry.string.starts_with('/'))
    next_source_->text += entry.string;
  else
    next_source_ = {std::string(entry.string), entry.value};
}

void stab_reader::push_bincl(const stab_entry &entry) {
  open_includes_.push_back({entry.string, entry.value, &types_.add_file()});
  require(model_.debug_start_source(entry.string));
}

void stab_reader::pop_bincl() {
  if (!open_includes_.empty()) {
    const include_file &include = open_includes_.back();
    // Kept across source files, so that an N_EXCL in a later unit finds these types by name and
    // check value.
    finished_includes_[{include.name, include.check_value}] = include.types;
    open_includes_.pop_back();
  }
  require(model_.debug_start_source(open_includes_.empty() ? main_filename_ : open_includes_.back().name));
}

/// The linker has left out the stabs of an include file, because an earlier unit has the same.
void stab_reader::find_excl(const stab_entry &entry) {
  if (const auto earlier = finished_includes_.find({entry.string, entry.value}); earlier != finished_includes_.end())
    return types_.add_file(*earlier->second);
  const bool still_open = std::ranges::any_of(open_includes_, [&](const include_file &include) {
    return include.check_value == entry.value && include.name == entry.string;
  });
  if (!still_open) warn_stab(entry.string, "Undefined N_EXCL");
  // An include file that was not found still uses up a number; otherwise the type numbers of later
  // ones would point to the wrong file.
  types_.add_file();
}

void stab_reader::read_function_entry(const stab_entry &entry) {
  // With stabs in sections the value counts from the function: 0x40 in a function at 0x1000 ends
  // it at 0x1040.
  if (entry.string.empty()) return end_function(entry.value + function_start_offset_);
  // Constant data in the text section has this code too, and lies behind the function.
  if (within_function_) function_end_ = std::min(function_end_, entry.value);
  read_symbol(entry);
}

void stab_reader::read_symbol(const stab_entry &entry) {
  if (entry.string.find(':') != entry.string.npos) declaration(*this, entry).parse_stab_string();
}

void stab_reader::start_function(orx_vma address) {
  // The function before this one ends here at the latest, or earlier if an address behind it was
  // seen.
  end_function(std::min(address, function_end_));
  if (origin_ == stab_origin::sections) function_start_offset_ = address;
  within_function_ = true;
}

/// Does nothing when no function is open.
void stab_reader::end_function(orx_vma address) {
  if (!within_function_) return;
  // Waiting locals have to reach the model while their function is still open there.
  stab_emit_pending_vars();
  require(model_.debug_end_function(address));
  within_function_ = false;
  function_end_ = debug_unknown_address;
}

void stab_reader::open_block(orx_vma offset) {
  if (!within_function_) debug_fail("N_LBRAC not within function");
  // At most one of the two offsets is nonzero: the file's is set for a symbol table, the
  // function's for sections. The block starts before the waiting locals are recorded, so that they
  // land inside it.
  require(model_.debug_start_block(file_start_offset_ + function_start_offset_ + offset));
  stab_emit_pending_vars();
  ++block_depth_;
}

void stab_reader::close_block(orx_vma offset) {
  // Locals still waiting belong to the block that is about to close.
  stab_emit_pending_vars();
  const bool closed = model_.debug_end_block(file_start_offset_ + function_start_offset_ + offset);
  if (block_depth_ == 0) debug_fail("Too many N_RBRACs");
  require(closed);
  --block_depth_;
}

void stab_reader::stab_record_variable(std::string_view name, const debug_variable &variable) {
  // Variables that come behind their bracket find the right block already open, so they need not
  // wait.
  const bool follows_bracket = n_opt_found_ && !pelk_compiled_;
  if (variable.kind == DEBUG_GLOBAL || variable.kind == DEBUG_STATIC || !within_function_ || follows_bracket)
    require(model_.debug_record_variable(name, variable));
  else
    pending_.emplace_back(name, variable);
}

/// The last to arrive is the first to be recorded.
void stab_reader::stab_emit_pending_vars() {
  for (; !pending_.empty(); pending_.pop_back())
    require(model_.debug_record_variable(pending_.back().first, pending_.back().second));
}

std::optional<orx_vma> stab_reader::address_of(std::string_view name) {
  if (addresses_.empty()) {
    for (const asymbol *symbol : symbols_) {
      const bool prefixed = leading_char_ != 0 && symbol->name.starts_with(leading_char_);
      // The first of several symbols with the same name wins. With '_' as the leading character,
      // "_main" is stored as "main".
      addresses_.try_emplace(symbol->name.substr(prefixed ? 1 : 0), symbol->address());
    }
  }
  const auto found = addresses_.find(name);
  return found == addresses_.end() ? std::nullopt : std::optional(found->second);
}

} // namespace corvel
