// Showing where a thread is: the frame line with its level, address, function, arguments and source position, the
// source line after it, and the stack commands that walk and select frames.
#pragma once

#include "vesk/frames/frame.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/value.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;
struct block;
struct symbol;
struct symtab;

/// What `print_frame_info` prints.
enum print_what : signed char { SRC_LINE = -1, LOCATION = 0, SRC_AND_LOC = 1, LOC_AND_ADDRESS = 2 };

/// The choices of `set print entry-values`, compared by identity.
extern const char print_entry_values_no[], print_entry_values_only[], print_entry_values_preferred[],
    print_entry_values_if_needed[], print_entry_values_both[], print_entry_values_compact[],
    print_entry_values_default[];

/// One argument ready to print: its value or the error met reading it, and which value it is.
struct frame_arg {
  symbol *sym = nullptr;
  value_ref_ptr val;
  std::optional<std::string> error;
  /// One of the entry-values choices: "no" the current value, "only" the value at entry, "compact" both equal.
  const char *entry_kind = print_entry_values_no;
};

void print_stack_frame(frame_info *frame, bool print_level, print_what print_what, bool set_current_sal = true);
void print_frame_info(frame_info *frame, bool print_level, print_what print_what, bool print_args,
                      bool set_current_sal);
void set_current_sal_from_frame(frame_info *frame, bool center);
/// The name of the frame's function and its language, with its symbol when the symbol tables cover the pc.
std::optional<std::string> find_frame_funname(frame_info *frame, enum language &language, symbol **function);
void read_frame_arg(symbol *sym, frame_info *frame, frame_arg &arg, frame_arg &entry_arg);
void print_frame_arg(const frame_arg &arg);
void read_frame_local(symbol *sym, frame_info *frame, frame_arg &arg);
/// A value as the frame line and the variable listings show it.
std::string frame_value_text(value &v);
/// The arguments of `function` in `frame`; `num`, when not -1, the count of words the architecture says it has.
void print_frame_args(symbol *function, frame_info *frame, int num, ui_file &stream);

/// Whether `sym` is a variable that the compiler made a constant or left without a location: the listings of a
/// frame's variables show it as `print` does.
bool is_variable_without_storage(const symbol &sym);
using block_variable_callback = std::function<void(std::string_view print_name, symbol *sym)>;
/// The locals of `b` and of its superblocks up to the function's outermost one.
void iterate_over_block_local_vars(const block *b, const block_variable_callback &callback);
void iterate_over_block_arg_vars(const block *b, const block_variable_callback &callback);

/// The position the last frame printed with `set_current_sal` showed.
bool last_displayed_sal_is_valid();
program_space *get_last_displayed_pspace();
CORE_ADDR get_last_displayed_addr();
symtab *get_last_displayed_symtab();
int get_last_displayed_line();
symtab_and_line get_last_displayed_sal();
void clear_last_displayed_sal();

/// The block of the selected frame, or null without a stack.
const block *get_selected_block(CORE_ADDR *addr_in_block);
/// The language of the selected frame's code, `language_unknown` when there is none.
enum language get_frame_language();
/// Moves `offset` frames outward (inward when negative); `offset` keeps what could not be moved.
frame_info *find_relative_frame(frame_info *frame, int &offset);

void _initialize_stack();

} // namespace vesk
