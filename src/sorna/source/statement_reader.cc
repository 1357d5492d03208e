/*
 * Reads a source file statement by statement, from opening the input to closing it. `read_to_end`
 * asks for the next buffer whenever the cursor is at its end, so included files and texts pass
 * through the same loop without recursion. A statement is sorted by its first characters, and the
 * branch taken must also move the cursor on. `in_` is the assembly's own cursor, which directive
 * handlers and includes change as well.
 */
#include "sorna/source/statement_reader.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/debug/stabs_writer.h"
#include "sorna/directives/data.h"
#include "sorna/directives/directive_state.h"
#include "sorna/directives/source.h"
#include "sorna/directives/space.h"
#include "sorna/directives/symbols.h"
#include "sorna/listing/listing.h"
#include "sorna/macro/conditional_stack.h"
#include "sorna/macro/macro_processor.h"
#include "sorna/source/operands.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

/// Whether a directive leaves the pending alignment of MRI mode for a later statement.
bool keeps_odd_address(const pseudo_op &row) {
  if (row.handler == cons || row.handler == s_space) return row.value == 1;
  if (row.name.starts_with("if")) return row.name != "ifb" && row.name != "ifnb";
  return row.handler == s_globl || row.handler == s_ignore || row.name == "else" || row.name == "elsec" ||
         row.name == "endif" || row.name == "endc";
}

class statement_reader {
public:
  explicit statement_reader(assembly &as) : as_(as), in_(as.in), state_(*as.state) {}

  void read_to_end() {
    state_.file_ended = false;
    while (!state_.file_ended) {
      if (!in_.at_end())
        read_statement();
      else if (!as_.input.next_buffer())
        return;
    }
  }

private:
  void read_statement() {
    // Holds only at a true start of a statement. After `x:` the loop comes back here in the middle
    // of the line, and `line_label` must still name `x` for what follows. A separator starts a new
    // statement but not a new line.
    if (const char before = in_.previous(); is_end_of_line(before)) {
      if (before == '\n') as_.input.bump_line_counters();
      as_.line_label = nullptr;
    }
    if (as_.options.listing) as_.listing->begin_statement();

    in_.take_while([](char c) { return c == ' ' || c == '\t' || c == '\f'; });
    // The test for `#` comes before the one for conditionals, so an "#APP" region is included even
    // in a part that is being skipped, and its statements are then tested one by one.
    if (in_.at_end_of_statement())
      in_.advance();
    else if (in_.peek() == '#')
      read_comment();
    else if (as_.conditionals->ignore_input(in_.rest()))
      ignore_rest_of_line(as_);
    else if (in_.at_name())
      read_named_statement();
    else if (!read_numbered_label())
      demand_empty_rest_of_line(as_);
  }

  void read_named_statement() {
    const std::string_view name = in_.take_name();
    // The colon and the `=` are tested before the dot, so `.x:` is a label and `.x = 1` an
    // assignment. What follows a label is left to the next round of the loop.
    if (in_.accept(':')) {
      as_.line_label = &as_.symbols.colon(name);
      in_.skip_blank();
    } else if (in_.peek() == '=' || (ascii::is_blank(in_.peek()) && in_.peek(1) == '=')) {
      read_assignment(name);
    } else if (name.starts_with('.')) {
      read_directive(name);
    } else {
      read_instruction(name);
    }
  }

  void read_assignment(std::string_view name) {
    in_.take_while(ascii::is_blank);
    in_.advance();
    const bool is_forward = in_.accept('=');
    if (is_forward) in_.accept('=');
    in_.take_while(ascii::is_blank);
    assign_symbol(as_, name, is_forward ? assign_forward : assign_volatile);
    demand_empty_rest_of_line(as_);
  }

  void read_directive(std::string_view name) {
    // The spelling as written is tried first, and lower case only if that fails. A directive found
    // here wins over a macro of the same name.
    const pseudo_op *row = as_.directives->find(name.substr(1));
    if (!row) row = as_.directives->find(ascii::to_lower(name.substr(1)));
    if (state_.mri_pending_align && !(row && keeps_odd_address(*row))) align_after_odd_bytes();
    if (row) {
      if (ascii::is_blank(in_.peek())) in_.advance();
      return row->handler(as_, row->value);
    }

    const std::string_view statement = take_statement(name);
    if (!as_.macros->macro_defined() || !as_.macros->try_macro(statement))
      as_bad(as_, "unknown pseudo-op: `%s'", ascii::to_lower(name));
  }

  void read_instruction(std::string_view name) {
    const std::string_view statement = take_statement(name);
    if (as_.options.debug_type == DEBUG_STABS) as_.stabs->stabs_generate_asm_lineno();
    // Here macros come first. The pending alignment waits until no macro has taken the statement,
    // since expanded statements come through this reader and settle it themselves.
    if (as_.macros->macro_defined() && as_.macros->try_macro(statement)) return;
    if (state_.mri_pending_align) align_after_odd_bytes();
    as_.sparc->md_assemble(statement);
  }

  /// The statement that began with `name`, which is put in lower case. Steps past the terminator.
  std::string_view take_statement(std::string_view name) {
    find_end_of_line(as_);
    const std::string_view statement = in_.since(name.data());
    in_.advance();
    if (std::ranges::none_of(name, ascii::is_upper)) return statement;
    // `folded_` is a member so that the view outlives this call; the next folded statement
    // overwrites it. Only the name changes case: `ADD X` becomes `add X`.
    folded_ = ascii::to_lower(name);
    return folded_.append(statement.substr(name.size()));
  }

  void align_after_odd_bytes() {
    state_.mri_pending_align = false;
    do_align(as_, 1);
    // The label before this statement got its value ahead of the alignment, so it is set again to
    // the place where the statement really starts.
    if (as_.line_label) as_.symbols.symbol_set_value_now(*as_.line_label);
  }

  bool read_numbered_label() {
    // Reads on a copy, so that after a failure the cursor still stands at the digits and the
    // caller reports them as junk.
    cursor ahead = in_;
    uint64_t number = 0;
    const std::string_view digits = ahead.take_while(ascii::is_digit);
    for (const char digit : digits) number = number * 10 + ascii::digit_value(digit);
    const bool is_dollar = ahead.accept('$');
    if (digits.empty() || !ahead.accept(':')) return false;
    in_ = ahead;

    local_labels &labels = as_.labels;
    if (is_dollar) {
      if (labels.dollar_label_defined(number)) as_fatal(as_, "label \"%d$\" redefined", number);
      labels.define_dollar_label(number);
      as_.symbols.colon(labels.dollar_label_name(number, local_labels::latest));
    } else {
      // Counts first, so that `latest` names this new instance. `1:` may occur again and again,
      // whereas `1$:` is fatal while that label is still defined.
      labels.fb_label_instance_inc(number);
      as_.symbols.colon(labels.fb_label_name(number, local_labels::latest));
    }
    return true;
  }

  /// Only text that is not scrubbed has comments. In it, "#APP" and "#NO_APP" enclose what a person wrote.
  void read_comment() {
    if (!in_.accept("#APP\n")) {
      in_.take_while([](char c) { return c != '\n'; });
      return in_.advance();
    }
    const std::string_view region = in_.rest().substr(0, in_.rest().find("#NO_APP\n"));
    // Moving on first means that the saved cursor comes back at "#NO_APP", which is then read as
    // an ordinary comment. If that line is missing, the region is the rest of the buffer.
    in_.advance(region.size());
    as_.input.include_region(region);
  }

  assembly &as_;
  cursor &in_;
  directive_state &state_;
  std::string folded_;
};

} // namespace

void read_a_source_file(assembly &as, std::string_view name) {
  as.input.new_file(name);
  if (as.options.listing) {
    as.listing->listing_file(name);
    as.listing->listing_newline();
  }
  as.dependencies.register_dependency(name);
  if (as.options.debug_type == DEBUG_STABS) as.stabs->stabs_generate_asm_file();

  statement_reader(as).read_to_end();
  as.symbols.symbol_set_value_now(as.symbols.dot_symbol);
  // This also drops inputs that are still open when `file_ended` stopped the loop early.
  as.input.close();
}

} // namespace sorna
