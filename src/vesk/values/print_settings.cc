// The print settings ("set print ...") and the input and output radices, which the value printers read.
#include "vesk/values/value_format.h"

#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"

namespace vesk {
namespace {

// Keeps the input and output radix and registers the commands that change and show them, along
// with the print options for arrays, strings, structures and pointers. A radix setting works in
// two steps: the command stores the typed number in a trial field, then its callback either
// accepts that number into the field the rest of the program reads, or puts the old number back
// and raises an error. Accepting an output radix also sets the format letter in the user's print
// options. `_initialize_valprint` hands out the addresses of these fields and options, so they
// have to outlive the commands.
struct radix_state {
  unsigned input = 10, output = 10;
  /// What `set input-radix` and `set output-radix` store, before the checks accept them.
  unsigned input_1 = 10, output_1 = 10;
};

// The static is built on the first call, so the radices hold their defaults of 10 however early
// they are asked for. Every caller shares the one object.
radix_state &radices() {
  static radix_state r;
  return r;
}

/// Accepts RADIX for input; the setting keeps the old one when it is refused.
void set_input_radix_1(bool from_tty, uint64_t radix) {
  radix_state &r = radices();
  // 0 and 1 are refused, and the upper bound keeps the cast to `unsigned` below from losing bits.
  // After `set input-radix 1`, `input_1` is already 1 while `input` is still 10, so `input_1` goes
  // back to 10 before the error leaves the function.
  if (radix < 2 || radix > UINT_MAX) {
    r.input_1 = r.input;
    error("Nonsense input radix ``decimal %u''; input radix unchanged.", radix);
  }
  r.input_1 = r.input = unsigned(radix);
  if (from_tty) printf_filtered("Input radix now set to decimal %u, hex %x, octal %o.\n", r.input, r.input, r.input);
}

// Accepts only 8, 10 and 16, the radices that have a case here. The print options and the accepted
// radix are written after the switch, so a refused number changes neither.
void set_output_radix_1(bool from_tty, uint64_t radix) {
  radix_state &r = radices();
  int format;
  switch (radix) {
  case 16: format = 'x'; break;
  // Decimal has no letter of its own: 0 leaves the output format unset, whereas 16 gives 'x' and 8
  // gives 'o'.
  case 10: format = 0; break;
  case 8: format = 'o'; break;
  default: r.output_1 = r.output; error("Unsupported output radix ``decimal %u''; output radix unchanged.", radix);
  }
  user_print_options().output_format = format;
  r.output_1 = r.output = unsigned(radix);
  if (from_tty)
    printf_filtered("Output radix now set to decimal %u, hex %x, octal %o.\n", r.output, r.output, r.output);
}

// Sets both radices to one number; with a null or empty argument that number is 10.
void set_radix(command_args arg, int from_tty) {
  int64_t radix = 10;
  if (arg != nullptr && *arg != '\0') radix = evaluator().parse_and_eval_long(arg);
  // A number beyond the radix's range is refused whole, not cut to its low bits.
  const uint64_t wanted = radix < 0 ? uint64_t(UINT_MAX) + 1 : uint64_t(radix);
  // Output goes first because its check is the stricter one. With 7, which input alone would take,
  // the error comes here and the input radix is not touched. A negative argument has become
  // UINT_MAX + 1, which matches no case and is refused here too. Both calls pass false so that
  // only the joint message below is printed.
  set_output_radix_1(false, wanted);
  set_input_radix_1(false, wanted);
  if (from_tty)
    printf_filtered("Input and output radices now set to decimal %u, hex %x, octal %o.\n", unsigned(wanted),
                    unsigned(wanted), unsigned(wanted));
}

// Reads the accepted radices, not the trial fields, and prints nothing when `from_tty` is zero.
void show_radix(command_args, int from_tty) {
  if (!from_tty) return;
  const radix_state &r = radices();
  if (r.input == r.output) {
    printf_filtered("Input and output radices set to decimal %u, hex %x, octal %o.\n", r.input, r.input, r.input);
  } else {
    printf_filtered("Input radix set to decimal %u, hex %x, octal %o.\n", r.input, r.input, r.input);
    printf_filtered("Output radix set to decimal %u, hex %x, octal %o.\n", r.output, r.output, r.output);
  }
}

} // namespace

unsigned input_radix() { return radices().input; }
unsigned &input_radix_variable() { return radices().input; }
unsigned output_radix() { return radices().output; }
// Sets the trial field together with the accepted one, so that `show input-radix` agrees with what
// `input_radix` returns. No range check is made and nothing is printed.
void restore_input_radix(unsigned radix) { radices().input_1 = radices().input = radix; }

void _initialize_valprint() {
  command_tables &t = tables();
  value_print_options &o = user_print_options();
  add_setshow_uinteger_cmd("elements", no_class, &o.print_max, "Set limit on string chars or array elements to print.",
                           "Show limit on string chars or array elements to print.",
                           "\"set print elements unlimited\" causes there to be no limit.", {},
                           show_sentence("Limit on string chars or array elements to print is %s.\n"), t.setprintlist,
                           t.showprintlist);
  add_setshow_boolean_cmd(
      "null-stop", no_class, &o.stop_print_at_null, "Set printing of char arrays to stop at first null char.",
      "Show printing of char arrays to stop at first null char.", {}, {},
      show_sentence("Printing of char arrays to stop at first null char is %s.\n"), t.setprintlist, t.showprintlist);
  add_setshow_uinteger_cmd("repeats", no_class, &o.repeat_count_threshold, "Set threshold for repeated print elements.",
                           "Show threshold for repeated print elements.",
                           "\"set print repeats unlimited\" causes all elements to be individually printed.", {},
                           show_sentence("Threshold for repeated print elements is %s.\n"), t.setprintlist,
                           t.showprintlist);
  // One row for each on/off option that differs only in its name, variable and texts; the loop
  // below registers them all alike.
  struct flag {
    const char *name;
    bool *variable;
    const char *set_doc, *show_doc, *sentence;
  };
  const flag flags[] = {
      {"pretty", &o.prettyformat_structs, "Set pretty formatting of structures.",
       "Show pretty formatting of structures.", "Pretty formatting of structures is %s.\n"},
      {"union", &o.unionprint, "Set printing of unions interior to structures.",
       "Show printing of unions interior to structures.", "Printing of unions interior to structures is %s.\n"},
      {"array", &o.prettyformat_arrays, "Set pretty formatting of arrays.", "Show pretty formatting of arrays.",
       "Pretty formatting of arrays is %s.\n"},
      {"address", &o.addressprint, "Set printing of addresses.", "Show printing of addresses.",
       "Printing of addresses is %s.\n"},
      {"symbol", &o.symbol_print, "Set printing of symbol names when printing pointers.",
       "Show printing of symbol names when printing pointers.", "Printing of symbols when printing pointers is %s.\n"},
      {"array-indexes", &o.print_array_indexes, "Set printing of array indexes.", "Show printing of array indexes",
       "Printing of array indexes is %s.\n"},
  };
  for (const flag &f : flags)
    add_setshow_boolean_cmd(f.name, class_support, f.variable, f.set_doc, f.show_doc, {}, {}, show_sentence(f.sentence),
                            t.setprintlist, t.showprintlist);

  // Static because the captureless lambdas below name these lists and run long after this function
  // has returned.
  static command_table setprintrawlist, showprintrawlist;
  add_prefix_cmd(
      "raw", no_class,
      [](command_args, int) {
        printf_unfiltered("\"set print raw\" must be followed by the name of a \"print raw\" subcommand.\n");
        help_list(setprintrawlist, "set print raw ", all_commands, *vesk_stdout());
      },
      "Generic command for setting what things to print in \"raw\" mode.", setprintrawlist, "set print raw ", 0,
      t.setprintlist);
  add_prefix_cmd(
      "raw", no_class, [](command_args, int from_tty) { cmd_show_list(showprintrawlist, from_tty, ""); },
      "Generic command for showing \"print raw\" settings.", showprintrawlist, "show print raw ", 0, t.showprintlist);

  radix_state &r = radices();
  // The command writes to `input_1`, never to `input`, so a number is not in use until the
  // callback has passed it through `set_input_radix_1`.
  add_setshow_zuinteger_cmd(
      "input-radix", class_support, &r.input_1, "Set default input radix for entering numbers.",
      "Show default input radix for entering numbers.", {},
      [](command_args, int from_tty, cmd_list_element *) { set_input_radix_1(from_tty, radices().input_1); },
      show_sentence("Default input radix for entering numbers is %s.\n"), t.setlist, t.showlist);
  add_setshow_zuinteger_cmd(
      "output-radix", class_support, &r.output_1, "Set default output radix for printing of values.",
      "Show default output radix for printing of values.", {},
      [](command_args, int from_tty, cmd_list_element *) { set_output_radix_1(from_tty, radices().output_1); },
      show_sentence("Default output radix for printing of values is %s.\n"), t.setlist, t.showlist);
  add_cmd("radix", class_support, set_radix,
          "Set default input and output number radices.\n"
          "Use 'set input-radix' or 'set output-radix' to independently set each.\n"
          "Without an argument, sets both radices back to the default value of 10.",
          t.setlist);
  add_cmd("radix", class_support, show_radix,
          "Show the default input and output number radices.\n"
          "Use 'show input-radix' or 'show output-radix' to independently show each.",
          t.showlist);
}

} // namespace vesk
