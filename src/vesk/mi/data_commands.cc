// The machine interface's data commands: registers (names, values, which changed, writing them), expressions, memory
// read and written as words or as bytes, and disassembly; the source-file commands; and moving files to and from
// the target.

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/disassembly.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/parse.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/remote/remote_hostio.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include "libquarn/ascii.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace vesk {
namespace {

// The commands below write their results through this. It asks for the current output object on
// each call instead of keeping a reference, so a field goes to whatever is current when it is
// written.
ui_out &out() { return *current_uiout(); }

/// The command's name as its option errors give it.
std::string dashed(std::string_view command) { return "-" + std::string(command); }

/// The snapshot of the registers that -data-list-changed-registers compares against; empty at start.
std::unique_ptr<regcache> &register_snapshot() {
  // A function-local static holds one snapshot for the whole process, created empty on first use.
  // It is returned by reference because -data-list-changed-registers both moves the old snapshot
  // out and stores the new one through it.
  static std::unique_ptr<regcache> snapshot;
  return snapshot;
}

// Raw registers come first and pseudo registers follow, in one run of numbers from 0. With 32 raw
// and 4 pseudo registers the count is 36, and numbers 32 to 35 are the pseudo ones;
// -data-write-register-values relies on this split when it asks whether a raw register can be
// stored.
int register_count(veskarch *arch) { return veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch); }

/// A register number as the commands read it: decimal. Text that is no number names no register (-1), rather than
/// register 0.
int register_number(const std::string &text) {
  // Nine digits is the longest text that surely fits a 32-bit int: 999999999 is below 2147483647,
  // while ten digits could overflow in atoi. The digit test also refuses signs, blanks and
  // trailing letters, so "3x" gives -1 and not 3.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return ascii::is_digit(c); }))
    return -1;
  return std::atoi(text.c_str());
}

// Tells whether a number is in range and has a non-empty name. A target description may leave gaps
// in the numbering, and the commands that list, compare or write registers use this to pass over
// or refuse them. It takes the -1 of register_number as well, so callers need no separate test for
// text that was no number.
bool named_register(veskarch *arch, int regnum) {
  if (regnum < 0 || regnum >= register_count(arch)) return false;
  const char *name = veskarch_register_name(arch, regnum);
  return name != nullptr && *name != '\0';
}

void mi_cmd_data_list_register_names(std::string_view, const mi_arguments &argv) {
  // The selected frame's architecture, when there is one, names the registers.
  veskarch *arch = has_stack_frames() ? get_frame_arch(get_selected_frame(nullptr)) : get_current_arch();
  // The range check on the arguments uses this count alone, not named_register: an unnamed
  // register is a valid request here and is answered with an empty string.
  const int count = register_count(arch);
  const ui_out_emit_list names(out(), "register-names");
  // A register without a name still yields an entry, the empty string. With no arguments the list
  // is positional, entry N being register N, so leaving a blank out would shift the numbers of
  // those after it.
  auto name_of = [&](int regnum) {
    const char *name = veskarch_register_name(arch, regnum);
    out().field_string("", name != nullptr ? name : "");
  };
  if (argv.empty()) {
    for (int regnum = 0; regnum < count; ++regnum) name_of(regnum);
    return;
  }
  for (const std::string &arg : argv) {
    const int regnum = register_number(arg);
    if (regnum < 0 || regnum >= count) error("bad register number");
    name_of(regnum);
  }
}

/// Whether the register differs between the two snapshots, counting a missing or foreign one as a change.
bool register_changed_p(int regnum, regcache *previous, regcache &current) {
  // The new snapshot decides the architecture. Register numbers and sizes mean the same thing in
  // both caches only if the architectures match, so the test below has to come before the old
  // cache is read with this one's sizes.
  veskarch *arch = get_regcache_arch(current);
  if (previous == nullptr || get_regcache_arch(*previous) != arch) return true;
  // Both buffers start zeroed and have the register's size under the shared architecture, so the
  // vector comparison at the end covers the full register.
  const int size = register_size(arch, regnum);
  std::vector<uint8_t> before(static_cast<size_t>(size)), now(static_cast<size_t>(size));
  const register_status before_status = regcache_cooked_read(*previous, regnum, before.data());
  const register_status now_status = regcache_cooked_read(current, regnum, now.data());
  // A register that went from unavailable to valid, or the other way, counts as changed whatever
  // its bytes are. If the status is the same but not valid, the buffers hold nothing meaningful,
  // so the last line reports no change without relying on them.
  if (before_status != now_status) return true;
  return before_status == REG_VALID && before != now;
}

// Compares the selected frame's registers with those saved by the previous call, then leaves the
// new ones as the baseline for the next. The first call has no baseline, so each named register it
// looks at is reported as changed. Since the selected frame is what gets saved, selecting another
// frame between two calls also shows up as changes.
void mi_cmd_data_list_changed_registers(std::string_view, const mi_arguments &argv) {
  // The old snapshot has to be moved out before the next line assigns the new one, because that
  // assignment destroys whatever the unique_ptr still owns. From here `previous` owns it until the
  // command ends, and `current` refers to the one kept for next time.
  std::unique_ptr<regcache> previous = std::move(register_snapshot());
  register_snapshot() = frame_save_as_regcache(get_selected_frame(nullptr));
  regcache &current = *register_snapshot();
  veskarch *arch = get_regcache_arch(current);
  const int count = register_count(arch);
  const ui_out_emit_list changed(out(), "changed-registers");
  if (argv.empty()) {
    for (int regnum = 0; regnum < count; ++regnum)
      if (named_register(arch, regnum) && register_changed_p(regnum, previous.get(), current))
        out().field_int("", regnum);
    return;
  }
  for (const std::string &arg : argv) {
    const int regnum = register_number(arg);
    // A register asked for by number must have a name, otherwise it is an error; in the full
    // listing above such a register is silently passed over.
    if (!named_register(arch, regnum)) error("bad register number");
    if (register_changed_p(regnum, previous.get(), current)) out().field_int("", regnum);
  }
}

/// One register of the frame: its number and its value in `format` ("N" natural, "r" raw).
void output_register(frame_info *frame, int regnum, int format, bool skip_unavailable) {
  value_ref_ptr val = get_frame_register_value(frame, regnum);
  // This test stands before the tuple is opened, so that a skipped register leaves no empty tuple
  // in the caller's list.
  if (skip_unavailable && !value_entirely_available(*val)) return;
  const ui_out_emit_tuple tuple(out(), "");
  out().field_int("number", regnum);
  // The protocol's letters are mapped to those of the value printer: 'N' becomes 0, meaning no
  // format letter, and 'r' becomes 'z'. Other letters, such as 'x', pass through unchanged.
  if (format == 'N') format = 0;
  if (format == 'r') format = 'z';
  value_print_options options = get_formatted_print_options(format);
  options.deref_ref = true;
  string_file text;
  common_val_print(val.get(), text, 0, options, current_language());
  out().field_string("value", text.string());
}

// Takes one format and then optional register numbers. Without numbers it prints the registers
// that have a name; with numbers, each must name a register or the command ends in an error. All
// values come from the selected frame, which is looked up once so that the architecture and the
// values belong together.
void mi_cmd_data_list_register_values(std::string_view command, const mi_arguments &argv) {
  enum { OPT_SKIP_UNAVAILABLE };
  // The entry has one dash because the option parser deals with the first dash itself; the user
  // types "--skip-unavailable", as the usage text shows.
  static constexpr mi_opt opts[] = {{"-skip-unavailable", OPT_SKIP_UNAVAILABLE, false}};
  bool skip_unavailable = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;)
    if (opt == OPT_SKIP_UNAVAILABLE) skip_unavailable = true;
  if (oind >= int(argv.size()))
    error("-data-list-register-values: Usage: -data-list-register-values [--skip-unavailable] <format> "
          "[<regnum1>...<regnumN>]");
  // Just the first character of the format counts, and an empty argument gives 0, the natural
  // format.
  const int format = argv[oind].empty() ? 0 : argv[oind][0];
  frame_info *frame = get_selected_frame(nullptr);
  veskarch *arch = get_frame_arch(frame);
  const ui_out_emit_list values(out(), "register-values");
  // The format is the last argument here, so no register numbers were given and the named
  // registers are listed.
  if (oind + 1 == int(argv.size())) {
    for (int regnum = 0; regnum < register_count(arch); ++regnum)
      if (named_register(arch, regnum)) output_register(frame, regnum, format, skip_unavailable);
    return;
  }
  for (int i = oind + 1; i < int(argv.size()); ++i) {
    const int regnum = register_number(argv[i]);
    if (!named_register(arch, regnum)) error("bad register number");
    output_register(frame, regnum, format, skip_unavailable);
  }
}

// Arguments are a format followed by number and value pairs, so a valid argv has an odd size of at
// least 3: "x 1 0x10 2 0x20" has five. The format is required but plays no part in how the values
// are read. Presence of registers is checked before the register cache is fetched.
void mi_cmd_data_write_register_values(std::string_view, const mi_arguments &argv) {
  if (argv.empty())
    error("-data-write-register-values: Usage: -data-write-register-values <format> [<regnum1> <value1>...<regnumN> "
          "<valueN>]");
  if (!target_has_registers()) error("-data-write-register-values: No registers.");
  if (argv.size() == 1) error("-data-write-register-values: No regs and values specified.");
  if ((argv.size() - 1) % 2 != 0) error("-data-write-register-values: Regs and vals are not in pairs.");
  regcache &cache = get_current_regcache();
  veskarch *arch = get_regcache_arch(cache);
  // Pairs are checked and written one after the other, so when a later pair is refused the earlier
  // ones have already been written.
  for (size_t i = 1; i < argv.size(); i += 2) {
    const int regnum = register_number(argv[i]);
    if (!named_register(arch, regnum)) error("bad register number");
    // The cache drops a write to a register that cannot be stored, as %g0: say so rather than report it done.
    if (regnum < veskarch_num_regs(arch) && veskarch_cannot_store_register(arch, regnum))
      error("Register $%s cannot be changed.", veskarch_register_name(arch, regnum));
    // The value goes through the address evaluator and is then taken as signed, so -1 is stored as
    // all ones at whatever width the register has.
    regcache_cooked_write_signed(cache, regnum, LONGEST(parse_and_eval_address(argv[i + 1])));
  }
}

// Expects the whole expression as one argument, so an expression with blanks has to arrive quoted.
// Parsing and evaluation are separate steps, and an error in either leaves the command before it
// has written a field.
void mi_cmd_data_evaluate_expression(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-data-evaluate-expression: Usage: -data-evaluate-expression expression");
  expression_up exp = parse_expression(argv[0]);
  value_ref_ptr val = evaluate_expression(*exp);
  value_print_options options = get_user_print_options();
  // References are not followed at the top level here, unlike in output_register and the trace
  // output, which set this to true.
  options.deref_ref = false;
  string_file text;
  common_val_print(val.get(), text, 0, options, current_language());
  out().field_string("value", text.string());
}

/// Reads as `target_read` does, a piece at a time, so that the buffer grows only with what the target holds: the
/// bytes read from `addr` on, up to the first that cannot be read. A target refuses a read that runs off the end
/// of its memory as a whole, so a failed piece is read again around its holes, and what it holds before the first
/// one counts.
LONGEST read_in_pieces(target_ops &layer, CORE_ADDR addr, ULONGEST total, std::vector<uint8_t> &buffer) {
  constexpr ULONGEST piece = 64 * 1024;
  while (buffer.size() < total) {
    const size_t done = buffer.size();
    const ULONGEST length = std::min<ULONGEST>(piece, total - done);
    // The buffer is grown before the read because target_read writes straight into it; each path
    // below cuts it back to what was really read. For a total of 100000 the pieces are 65536 and
    // 34464 bytes.
    buffer.resize(done + length);
    const LONGEST got =
        target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data() + done, addr + done, LONGEST(length));
    if (got < 0) {
      buffer.resize(done);
      const std::vector<memory_read_result> blocks = read_memory_robust(layer, addr + done, LONGEST(length));
      // The first readable block counts only if it starts exactly where this piece does. A block
      // further on would leave a hole, and the caller takes buffer index 0 as `addr` with no gaps
      // after it.
      if (!blocks.empty() && blocks.front().begin == addr + done)
        buffer.insert(buffer.end(), blocks.front().data.begin(), blocks.front().data.end());
      break;
    }
    buffer.resize(done + size_t(got));
    // A short read means the target has no more to give in a row, so asking for the next piece
    // would put bytes after a gap.
    if (ULONGEST(got) < length) break;
  }
  return LONGEST(buffer.size());
}

/// The readable blocks of [addr, addr + length), asked for a piece at a time so that an unreadable range costs no
/// memory; neighbouring pieces are joined again.
std::vector<memory_read_result> readable_blocks(CORE_ADDR addr, LONGEST length) {
  constexpr LONGEST piece = 1 << 20;
  std::vector<memory_read_result> blocks;
  // A length of 0 or less never enters the loop and returns an empty vector, which the caller
  // reports as memory that cannot be read. A length of 0x180000 is asked for as 0x100000 and then
  // 0x80000 bytes.
  for (LONGEST done = 0; done < length; done += piece) {
    for (memory_read_result &block :
         read_memory_robust(current_target(), addr + ULONGEST(done), std::min(piece, length - done))) {
      // A block that begins where the last one ended is the same readable stretch cut by the piece
      // size. It is joined so that the user sees one range; a real hole leaves the ends apart and
      // starts a new block.
      if (!blocks.empty() && blocks.back().end == block.begin) {
        blocks.back().data.insert(blocks.back().data.end(), block.data.begin(), block.data.end());
        blocks.back().end = block.end;
      } else {
        blocks.push_back(std::move(block));
      }
    }
  }
  return blocks;
}

/// The value of a "-o" option: a byte or column offset, decimal.
LONGEST offset_value(const char *text) { return std::atol(text); }

// Reads a grid of words and prints it row by row, each with its address, its words and optionally
// its text form. Arguments are checked first, then the memory is read in one go into a buffer, and
// the rows are printed from that buffer. A partly readable page is still a success: the words that
// are missing are marked in the output.
void mi_cmd_data_read_memory(std::string_view command, const mi_arguments &argv) {
  enum { OFFSET_OPT };
  static constexpr mi_opt opts[] = {{"o", OFFSET_OPT, true}};
  LONGEST offset = 0;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;)
    if (opt == OFFSET_OPT) offset = offset_value(oarg);
  const int left = int(argv.size()) - oind;
  if (left != 5 && left != 6) error("-data-read-memory: Usage: ADDR WORD-FORMAT WORD-SIZE NR-ROWS NR-COLS [ASCHAR].");
  const mi_arguments args(argv.begin() + oind, argv.end());

  veskarch *arch = get_current_arch();
  // The offset counts bytes here, whereas in -data-write-memory it counts words. A negative one
  // works through unsigned wrap-around: 0x1000 with -4 gives 0xffc.
  const CORE_ADDR addr = parse_and_eval_address(args[0]) + CORE_ADDR(offset);
  const int word_format = args[1].empty() ? 0 : args[1][0];
  const long word_size = std::atol(args[2].c_str());
  const builtin_type &builtins = get_builtin_type(arch);
  // The one-byte type and its letter are set beforehand and serve word size 1, which has no case
  // of its own in the switch.
  struct type *word_type = builtins.builtin_int8;
  int size_letter = 'b';
  switch (word_size) {
  case 2:
    word_type = builtins.builtin_int16;
    size_letter = 'h';
    break;
  case 4:
    word_type = builtins.builtin_int32;
    size_letter = 'w';
    break;
  case 8:
    word_type = builtins.builtin_int64;
    size_letter = 'g';
    break;
  default: break;
  }
  const long rows = std::atol(args[3].c_str());
  if (rows <= 0) error("-data-read-memory: invalid number of rows.");
  const long cols = std::atol(args[4].c_str());
  if (cols <= 0) error("-data-read-memory: invalid number of columns.");
  const std::optional<char> aschar =
      left == 6 ? std::optional<char>(args[5].empty() ? '\0' : args[5][0]) : std::nullopt;
  // This check has to come before the overflow test below, which divides by the word size and by
  // the number of rows.
  if (word_size <= 0) error("-data-read-memory: invalid word size.");
  // The byte counts of the page are results of the protocol's integer size.
  const unsigned long long total = (unsigned long long)word_size * (unsigned long long)rows * (unsigned long long)cols;
  if (total / (unsigned long long)word_size / (unsigned long long)rows != (unsigned long long)cols ||
      total > (unsigned long long)INT32_MAX)
    error("-data-read-memory: too many bytes requested.");

  std::vector<uint8_t> buffer;
  target_ops *beneath = find_target_beneath(current_target());
  // The read goes to the layer beneath the current target when there is one, and to the current
  // target itself otherwise.
  const LONGEST read = read_in_pieces(beneath != nullptr ? *beneath : current_target(), addr, total, buffer);
  // Zero bytes is a failure just like a negative result. Anything above zero goes on, and nr-bytes
  // next to total-bytes tells the user how much of the page is real.
  if (read <= 0) error("Unable to read memory.");
  const unsigned long long nr_bytes = (unsigned long long)read;

  out().field_core_addr("addr", arch, addr);
  out().field_int("nr-bytes", int(nr_bytes));
  out().field_int("total-bytes", int(total));
  // With a word size of 4, 3 rows and 2 columns, a row is 8 bytes and the page 24, so at 0x1000
  // next-row is 0x1008 and next-page 0x1018. The previous addresses wrap round below zero, as the
  // arithmetic is unsigned.
  const CORE_ADDR row_size = CORE_ADDR(word_size * cols);
  out().field_core_addr("next-row", arch, addr + row_size);
  out().field_core_addr("prev-row", arch, addr - row_size);
  out().field_core_addr("next-page", arch, addr + CORE_ADDR(total));
  out().field_core_addr("prev-page", arch, addr - CORE_ADDR(total));

  const value_print_options options = get_formatted_print_options(word_format);
  const ui_out_emit_list memory(out(), "memory");
  unsigned long long row_byte = 0;
  for (long row = 0; row < rows; ++row, row_byte += row_size) {
    const ui_out_emit_tuple one(out(), "");
    out().field_core_addr("addr", arch, addr + CORE_ADDR(row_byte));
    {
      const ui_out_emit_list data(out(), "data");
      for (long col = 0; col < cols; ++col) {
        const unsigned long long col_byte = row_byte + (unsigned long long)(col * word_size);
        // A word is printed only if all of its bytes were read. In a 3 by 2 page of 4-byte words
        // with 14 bytes read, row 1 column 1 starts at byte 12 and would end at 16, so it shows
        // "N/A". This also keeps the formatter from reading past the buffer.
        if (col_byte + (unsigned long long)word_size > nr_bytes) {
          out().field_string("", "N/A");
          continue;
        }
        string_file text;
        print_scalar_formatted(buffer.data() + col_byte, word_type, options, size_letter, text);
        out().field_string("", text.string());
      }
    }
    if (aschar) {
      std::string ascii;
      // The text column works byte by byte, not word by word, so it can show bytes of a word that
      // came out as "N/A". With 14 bytes read and rows of 8, row 1 shows bytes 8 to 13 and then
      // two X for bytes 14 and 15. Bytes outside 32 to 126 become ASCHAR, so the column stays
      // plain printable ASCII apart from ASCHAR itself.
      for (unsigned long long byte = row_byte; byte < row_byte + row_size; ++byte) {
        if (byte >= nr_bytes)
          ascii += 'X';
        else if (buffer[byte] < 32 || buffer[byte] > 126)
          ascii += *aschar;
        else
          ascii += char(buffer[byte]);
      }
      out().field_string("ascii", ascii);
    }
  }
}

// Reads a range and reports each readable stretch in it as its own tuple, with hex contents; holes
// are simply absent. It fails only when no stretch was readable at all.
void mi_cmd_data_read_memory_bytes(std::string_view command, const mi_arguments &argv) {
  enum { OFFSET_OPT };
  static constexpr mi_opt opts[] = {{"o", OFFSET_OPT, true}};
  LONGEST offset = 0;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;)
    if (opt == OFFSET_OPT) offset = offset_value(oarg);
  if (int(argv.size()) - oind != 2) error("Usage: [ -o OFFSET ] ADDR LENGTH.");
  veskarch *arch = get_current_arch();
  const CORE_ADDR addr = parse_and_eval_address(argv[oind]) + CORE_ADDR(offset);
  LONGEST length = LONGEST(parse_and_eval_long(argv[oind + 1]));
  // Nothing lies past the end of the address space: a length beyond it is read only to that end, rather than
  // asking for pieces that no target holds for as long as a 64-bit count lasts.
  if (const int addr_bit = veskarch_addr_bit(arch); addr_bit > 0 && addr_bit < 64) {
    // The width is known to be below 64 here, which keeps the shift defined. With 32-bit
    // addresses, 0xfffffff0 has room for 16 bytes, so a length of 256 becomes 16. A start address
    // beyond the space leaves a room of 0, hence no blocks and the error below.
    const ULONGEST space = ULONGEST(1) << addr_bit;
    const ULONGEST room = addr < space ? space - addr : 0;
    if (length > 0 && ULONGEST(length) > room) length = LONGEST(room);
  }
  std::vector<memory_read_result> blocks = readable_blocks(addr, length);
  if (blocks.empty()) error("Unable to read memory.");
  const ui_out_emit_list memory(out(), "memory");
  for (const memory_read_result &block : blocks) {
    const ui_out_emit_tuple one(out(), "");
    out().field_core_addr("begin", arch, CORE_ADDR(block.begin));
    // The offset is measured from the requested start after -o has been applied, so a front end
    // can place a block in its own buffer without further arithmetic.
    out().field_core_addr("offset", arch, CORE_ADDR(block.begin - addr));
    out().field_core_addr("end", arch, CORE_ADDR(block.end));
    static constexpr char digits[] = "0123456789abcdef";
    std::string contents;
    contents.reserve(block.data.size() * 2);
    for (const uint8_t byte : block.data) {
      // High nibble first, two lower-case digits per byte and no separators: byte 0x0a becomes
      // "0a". -data-write-memory-bytes accepts the same form as its DATA.
      contents += digits[byte >> 4];
      contents += digits[byte & 15];
    }
    out().field_string("contents", contents);
  }
}

// Stores one integer of 1 to 8 bytes. The word size is checked before it scales the offset, so "-o
// 3" with size 2 moves the address on by 6 bytes.
void mi_cmd_data_write_memory(std::string_view command, const mi_arguments &argv) {
  enum { OFFSET_OPT };
  static constexpr mi_opt opts[] = {{"o", OFFSET_OPT, true}};
  LONGEST offset = 0;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;)
    if (opt == OFFSET_OPT) offset = offset_value(oarg);
  if (int(argv.size()) - oind != 4) error("-data-write-memory: Usage: [-o COLUMN_OFFSET] ADDR FORMAT WORD-SIZE VALUE.");
  veskarch *arch = get_current_arch();
  CORE_ADDR addr = parse_and_eval_address(argv[oind]);
  // The format is not used: the value is stored as a signed integer of the word size.
  const long word_size = std::atol(argv[oind + 2].c_str());
  // The upper limit comes from the value being a 64-bit integer, which fills at most 8 bytes.
  if (word_size <= 0 || word_size > 8) error("-data-write-memory: invalid word size.");
  // Addresses wrap round as the target's do, however many words the offset counts.
  addr += CORE_ADDR(offset) * CORE_ADDR(word_size);
  const LONGEST value = LONGEST(parse_and_eval_address(argv[oind + 3]));
  std::vector<uint8_t> buffer(static_cast<size_t>(word_size));
  // The bytes are laid out in the target's order, not the host's: 258 with a word size of 2
  // becomes 02 01 on a little-endian target and 01 02 on a big-endian one.
  store_signed_integer(buffer.data(), buffer.size(), veskarch_byte_order(arch), value);
  // The write goes through the notifying call, as in -data-write-memory-bytes. Both commands are
  // registered with the memory flag of mi_suppress_notification.
  write_memory_with_notification(addr, buffer.data(), buffer.size());
}

// Gives 0 to 15 for a hex digit in either case and -1 for anything else. The caller must test for
// -1 before combining digits.
int hex_digit(char c) {
  if (ascii::is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes a string of hex bytes, or a count of bytes filled by repeating it. The arguments are
// decoded and checked in full before the first write, so malformed data or a bad count changes
// nothing on the target.
void mi_cmd_data_write_memory_bytes(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 2 && argv.size() != 3) error("Usage: ADDR DATA [COUNT].");
  const CORE_ADDR addr = parse_and_eval_address(argv[0]);
  const std::string &hex = argv[1];
  if (hex.size() % 2 != 0) error("Hex-encoded '%s' must have an even number of characters.", hex);
  std::vector<uint8_t> data(hex.size() / 2);
  // Two characters make one byte, high digit first: "0aff" gives 0x0a and 0xff. The even-length
  // check above guarantees that the second index stays inside the string.
  for (size_t i = 0; i < data.size(); ++i) {
    const int high = hex_digit(hex[2 * i]), low = hex_digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) error("Invalid argument");
    data[i] = uint8_t(high * 16 + low);
  }
  size_t count = data.size();
  if (argv.size() == 3) {
    const std::string &text = argv[2];
    // Digits are checked by hand because strtoull would accept a leading blank or sign, and would
    // turn "-1" into the largest count.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return ascii::is_digit(c); }))
      error("Invalid argument");
    // A count too large for its type is refused, not taken as the largest count: that would fill memory far
    // beyond what was asked.
    errno = 0;
    // The result alone cannot show overflow, since the largest value is also a valid one; errno
    // can, which is why it is cleared just before the call.
    const unsigned long long asked = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) error("Invalid argument");
    count = size_t(asked);
  }
  // A pattern of no bytes cannot fill anything.
  if (data.empty() && count > 0) error("Usage: ADDR DATA [COUNT].");
  // A count below the pattern's length writes just its first bytes: with four bytes of data and a
  // count of 2, the last two are dropped. Without COUNT the two sizes are equal and the data is
  // written once.
  if (count <= data.size()) {
    write_memory_with_notification(addr, data.data(), count);
    return;
  }
  // The pattern is repeated to COUNT bytes, written a piece at a time so that a long fill needs little memory.
  constexpr size_t piece = 64 * 1024;
  std::vector<uint8_t> chunk;
  size_t done = 0;
  while (done < count) {
    const size_t length = std::min(piece, count - done);
    chunk.resize(length);
    // The index runs from the start of the whole fill, not of the piece, so the pattern carries on
    // across piece borders. With a 3-byte pattern the second piece starts at 65536, and 65536 % 3
    // is 1, so it begins with the pattern's second byte.
    for (size_t i = 0; i < length; ++i) chunk[i] = data[(done + i) % data.size()];
    write_memory_with_notification(addr + CORE_ADDR(done), chunk.data(), length);
    done += length;
  }
}

// Disassembles either the function around a source line or an explicit address range. Both forms
// end up with `low` and `high`, which the shared call at the end uses. Seen-flags are kept next to
// the values because a value such as 0 is legal and cannot show that an option was left out.
void mi_cmd_disassemble(std::string_view command, const mi_arguments &argv) {
  enum { FILE_OPT, LINE_OPT, NUM_OPT, START_OPT, END_OPT };
  static constexpr mi_opt opts[] = {
      {"f", FILE_OPT, true}, {"l", LINE_OPT, true}, {"n", NUM_OPT, true}, {"s", START_OPT, true}, {"e", END_OPT, true}};
  veskarch *arch = get_current_arch();
  std::optional<std::string> file;
  int line = 0, how_many = -1;
  CORE_ADDR low = 0, high = 0;
  bool file_seen = false, line_seen = false, num_seen = false, start_seen = false, end_seen = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    switch (opt) {
    case FILE_OPT:
      file = oarg;
      file_seen = true;
      break;
    case LINE_OPT:
      line = std::atoi(oarg);
      line_seen = true;
      break;
    case NUM_OPT:
      how_many = std::atoi(oarg);
      num_seen = true;
      break;
    case START_OPT:
      low = parse_and_eval_address(oarg);
      start_seen = true;
      break;
    case END_OPT:
      high = parse_and_eval_address(oarg);
      end_seen = true;
      break;
    default: break;
    }
  }
  // The two forms exclude each other. Either range option spoils the line form, and -n belongs to
  // the line form alone, so "-s A -e B -n 5" matches neither and gives the usage error.
  const bool by_line = file_seen && line_seen && !start_seen && !end_seen;
  const bool by_range = !file_seen && !line_seen && !num_seen && start_seen && end_seen;
  if (!by_line && !by_range)
    error("-data-disassemble: Usage: ( [-f filename -l linenum [-n howmany]] | [-s startaddr -e endaddr]) [--] "
          "mode.");
  if (int(argv.size()) - oind != 1)
    error("-data-disassemble: Usage: [-f filename -l linenum [-n howmany]] [-s startaddr -e endaddr] [--] mode.");
  const std::string &mode_text = argv[oind];
  // The mode must be exactly one character, so "03" or "1x" is refused and not read by its first
  // digit.
  const int mode = mode_text.size() == 1 && mode_text[0] >= '0' && mode_text[0] <= '3' ? mode_text[0] - '0' : -1;
  if (mode < 0) error("-data-disassemble: Mode argument must be 0, 1, 2, or 3.");
  // The mode is a pair of bits: bit 0 adds source lines and bit 1 adds the raw instruction bytes.
  // Mode 2 therefore shows bytes without source, and mode 3 shows both.
  const int flags = ((mode & 1) != 0 ? DISASM_WITH_SOURCE : 0) | ((mode & 2) != 0 ? DISASM_SHOW_BYTES : 0);

  if (by_line) {
    symtab *s = lookup_symtab(*file);
    if (s == nullptr) error("-data-disassemble: Invalid filename.");
    CORE_ADDR start = 0;
    if (!find_line_pc(s, line, &start)) error("-data-disassemble: Invalid line number");
    // The line leads to one address, and the function holding that address supplies the range, so
    // disassembly starts at the function's start and not at the line. How much of it is shown is
    // left to `how_many`, which stays -1 when -n was not given.
    if (!find_pc_partial_function(start, nullptr, &low, &high))
      error("-data-disassemble: No function contains specified address");
  }
  // In the range form there is no file, so a null name is passed along with the range from the
  // options.
  vesk_disassembly(arch, out(), file ? file->c_str() : nullptr, flags, how_many, low, high);
}

void mi_cmd_file_list_exec_source_file(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-file-list-exec-source-file: Usage: No args");
  // A default has to be chosen before the current position is read; otherwise a session that has
  // listed nothing yet might have no file to report. If there is still no symtab after that, the
  // program offers none and the command fails.
  set_default_source_symtab_and_line();
  const symtab_and_line st = get_current_source_symtab_and_line();
  if (st.symtab == nullptr) error("-file-list-exec-source-file: No symtab");
  out().field_int("line", st.line);
  out().field_string("file", symtab_to_filename_for_display(*st.symtab));
  out().field_string("fullname", symtab_to_fullname(*st.symtab));
  out().field_int("macro-info", st.symtab->macro_table != nullptr ? 1 : 0);
}

// Lists source files from two places: the symtabs already read in for each object file, then the
// names known from partial symbols alone.
void mi_cmd_file_list_exec_source_files(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-file-list-exec-source-files: Usage: No args");
  const ui_out_emit_list files(out(), "files");
  for (const auto &record : current_program_space()->objfiles)
    for (symtab *s : record->symtabs) {
      const ui_out_emit_tuple one(out(), "");
      out().field_string("file", symtab_to_filename_for_display(*s));
      out().field_string("fullname", symtab_to_fullname(*s));
    }
  map_partial_symbol_filenames(
      [&](std::string_view filename, std::string_view fullname) {
        const ui_out_emit_tuple one(out(), "");
        out().field_string("file", filename);
        // A partial symbol table may not know the full path yet, so the field is left out instead
        // of being sent empty.
        if (!fullname.empty()) out().field_string("fullname", fullname);
      },
      true);
}

void mi_cmd_symbol_list_lines(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-symbol-list-lines: Usage: SOURCE_FILENAME");
  symtab *s = lookup_symtab(argv[0]);
  if (s == nullptr) error("-symbol-list-lines: Unknown source file name.");
  // Addresses are formatted for the architecture of the object file that the symtab came from,
  // which may differ from the current one. The current architecture serves when the symtab has no
  // object file.
  veskarch *arch = s->objfile != nullptr ? get_objfile_arch(*s->objfile) : get_current_arch();
  const ui_out_emit_list lines(out(), "lines");
  // A known file without line data gives an empty list, not an error: the emitter above has
  // already opened the list and closes it on return.
  if (s->linetable == nullptr) return;
  for (const linetable_entry &entry : s->linetable->items) {
    const ui_out_emit_tuple one(out(), "");
    out().field_core_addr("pc", arch, entry.pc);
    out().field_int("line", entry.line);
  }
}

/// The arguments after the options; these commands have none, so any option is refused as unknown, and a "--"
/// that ends them is no file name.
mi_arguments arguments_after_options(std::string_view command, const mi_arguments &argv) {
  int oind = 0;
  const char *oarg = nullptr;
  // One call is enough. With an empty option table there is nothing to loop over: the call either
  // raises the unknown-option error or leaves `oind` at the first plain argument, past a "--".
  mi_getopt(dashed(command), argv, {}, oind, oarg);
  return mi_arguments(argv.begin() + oind, argv.end());
}

void mi_cmd_target_file_get(std::string_view command, const mi_arguments &argv) {
  const mi_arguments files = arguments_after_options(command, argv);
  if (files.size() != 2) error("-target-file-get: Usage: REMOTE_FILE LOCAL_FILE");
  remote_file_get(files[0], files[1], false);
}

void mi_cmd_target_file_put(std::string_view command, const mi_arguments &argv) {
  const mi_arguments files = arguments_after_options(command, argv);
  if (files.size() != 2) error("-target-file-put: Usage: LOCAL_FILE REMOTE_FILE");
  remote_file_put(files[0], files[1], false);
}

void mi_cmd_target_file_delete(std::string_view command, const mi_arguments &argv) {
  const mi_arguments files = arguments_after_options(command, argv);
  if (files.size() != 1) error("-target-file-delete: Usage: REMOTE_FILE");
  remote_file_delete(files[0], false);
}

// The trace commands.

void mi_cmd_trace_define_variable(std::string_view, const mi_arguments &argv) {
  if (argv.empty() || argv.size() > 2) error("Usage: -trace-define-variable VARIABLE [VALUE]");
  const std::string &name = argv[0];
  if (!name.starts_with('$')) error("Name of trace variable should start with '$'");
  const std::string bare = name.substr(1);
  validate_trace_state_variable_name(bare);
  // An existing variable is reused and gets a new initial value, so defining a name twice does not
  // create a second variable. Leaving VALUE out sets the initial value to 0, also for a variable
  // that had another one. The name is validated without its '$', the form in which it is looked up
  // and created.
  trace_state_variable *tsv = find_trace_state_variable(bare);
  if (tsv == nullptr) tsv = &create_trace_state_variable(bare);
  tsv->initial_value = argv.size() == 2 ? parse_and_eval_long(argv[1]) : 0;
}

void mi_cmd_trace_list_variables(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-trace-list-variables: no arguments allowed");
  tvariables_info_1();
}

// Selects a trace frame by one of several criteria and then prints the resulting stack frame. Each
// mode checks its own argument count before it evaluates them, and the search itself is left to
// tfind_1.
void mi_cmd_trace_find(std::string_view, const mi_arguments &argv) {
  if (argv.empty()) error("trace selection mode is required");
  const std::string &mode = argv[0];
  // Leaving trace-frame mode is handled before the check for a running trace, so "none" is
  // accepted while a trace runs. It selects frame -1 and returns without printing a frame.
  if (mode == "none") {
    tfind_1(tfind_number, -1, 0, 0, 0);
    return;
  }
  const trace_status &ts = current_trace_status();
  // The refusal applies to a live trace. When the status carries a file name, the frames come from
  // a saved file and can be looked at.
  if (ts.running && !ts.filename) error("May not look at trace frames while trace is running.");
  if (mode == "frame-number") {
    if (argv.size() != 2) error("frame number is required");
    tfind_1(tfind_number, trace_search_number(parse_and_eval_long(argv[1])), 0, 0, 0);
  } else if (mode == "tracepoint-number") {
    if (argv.size() != 2) error("tracepoint number is required");
    int number = trace_search_number(parse_and_eval_long(argv[1]));
    // The target may number its tracepoints differently, so the user's number is translated when
    // such a tracepoint is known here. If none is, the number is passed on as typed.
    if (tracepoint *t = get_tracepoint(number)) number = t->number_on_target;
    tfind_1(tfind_tp, number, 0, 0, 0);
  } else if (mode == "pc") {
    if (argv.size() != 2) error("PC is required");
    tfind_1(tfind_pc, 0, parse_and_eval_address(argv[1]), 0, 0);
  } else if (mode == "pc-inside-range" || mode == "pc-outside-range") {
    if (argv.size() != 3) error("Start and end PC are required");
    tfind_1(mode == "pc-inside-range" ? tfind_range : tfind_outside, 0, parse_and_eval_address(argv[1]),
            parse_and_eval_address(argv[2]), 0);
  } else if (mode == "line") {
    if (argv.size() != 2) error("Line is required");
    const symtabs_and_lines sals = decode_line_with_current_source(argv[1].c_str(), DECODE_LINE_FUNFIRSTLINE);
    CORE_ADDR start = 0, end = 0;
    // Just the first match of the location is used. It must have a symtab, a positive line and
    // code of its own, otherwise there is no address range to search for.
    if (sals.empty() || sals[0].symtab == nullptr || sals[0].line <= 0 || !find_line_pc_range(sals[0], &start, &end))
      error("Could not find the specified line");
    // The line's range ends at the first address after it, while the search takes its last address
    // as included, hence the minus one. A line covering 0x100 up to 0x110 is searched as 0x100 to
    // 0x10f.
    tfind_1(tfind_range, 0, start, end - 1, 0);
  } else {
    error("Invalid mode '%s'", mode);
  }
  // After the search there may be no frame to show, for instance with no live process and no trace
  // frame selected. Asking for the selected frame would then raise an error.
  if (has_stack_frames() || get_traceframe_number() >= 0)
    print_stack_frame(get_selected_frame(nullptr), true, LOC_AND_ADDRESS);
}

// -r and -ctf are independent: the first is passed on to the save call, the second picks which of
// the two formats is written.
void mi_cmd_trace_save(std::string_view command, const mi_arguments &argv) {
  enum { TARGET_SAVE_OPT, CTF_OPT };
  static constexpr mi_opt opts[] = {{"r", TARGET_SAVE_OPT, false}, {"ctf", CTF_OPT, false}};
  bool target_saves = false, ctf = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    if (opt == TARGET_SAVE_OPT) target_saves = true;
    if (opt == CTF_OPT) ctf = true;
  }
  // Without a file name there is nothing to save into.
  if (oind >= int(argv.size())) error("Usage: -trace-save [-r] [-ctf] FILENAME");
  const std::string &filename = argv[size_t(oind)];
  if (ctf)
    trace_save_ctf(filename.c_str(), target_saves);
  else
    trace_save_tfile(filename.c_str(), target_saves);
}

// Arguments are ignored here and in the status and stop commands, and no notes are passed on.
void mi_cmd_trace_start(std::string_view, const mi_arguments &) { start_tracing(nullptr); }
void mi_cmd_trace_status(std::string_view, const mi_arguments &) { trace_status_mi(out(), false); }

void mi_cmd_trace_stop(std::string_view, const mi_arguments &) {
  // Tracing is stopped first, so that the status printed next describes the finished run.
  stop_tracing(nullptr);
  trace_status_mi(out(), true);
}

bool is_aggregate(struct type *t) {
  // Typedefs are resolved before the code is tested; otherwise a typedef for a struct would not be
  // recognised as an aggregate.
  t = check_typedef(t);
  return t->code() == TYPE_CODE_ARRAY || t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION;
}

/// One collected variable or expression, with its value or type as VALUES asks.
void print_variable_or_computed(const std::string &text, print_values values) {
  expression_up exp = parse_expression(text);
  value_ref_ptr val = values == PRINT_SIMPLE_VALUES ? evaluate_type(*exp) : evaluate_expression(*exp);
  // With no values wanted the entry is a bare name field without a tuple around it, unlike in the
  // other two modes.
  if (values == PRINT_NO_VALUES) {
    out().field_string("name", text);
    return;
  }
  const ui_out_emit_tuple tuple(out(), "");
  out().field_string("name", text);
  auto print_value = [&] {
    value_print_options options = get_no_prettyformat_print_options();
    options.deref_ref = true;
    string_file printed;
    common_val_print(val.get(), printed, 0, options, current_language());
    out().field_string("value", printed.string());
  };
  // This mode gives name and value, with no type; the type is sent in the simple-values mode
  // alone.
  if (values == PRINT_ALL_VALUES) {
    print_value();
    return;
  }
  string_file type_text;
  type_print(val->type, "", type_text, -1);
  out().field_string("type", type_text.string());
  if (!is_aggregate(val->type)) print_value();
}

// Reports what the selected trace frame collected, in five lists: variables, computed expressions,
// registers, trace state variables and memory. The first two are derived from the tracepoint's
// actions, the registers from the frame itself, and the last two from the trace frame's own
// record.
void mi_cmd_trace_frame_collected(std::string_view command, const mi_arguments &argv) {
  enum { VAR_PRINT_VALUES, COMP_PRINT_VALUES, REGISTERS_FORMAT, MEMORY_CONTENTS };
  static constexpr mi_opt opts[] = {{"-var-print-values", VAR_PRINT_VALUES, true},
                                    {"-comp-print-values", COMP_PRINT_VALUES, true},
                                    {"-registers-format", REGISTERS_FORMAT, true},
                                    {"-memory-contents", MEMORY_CONTENTS, false}};
  print_values var_values = PRINT_ALL_VALUES, comp_values = PRINT_ALL_VALUES;
  int registers_format = 'x';
  bool memory_contents = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    switch (opt) {
    case VAR_PRINT_VALUES: var_values = mi_parse_print_values(oarg); break;
    case COMP_PRINT_VALUES: comp_values = mi_parse_print_values(oarg); break;
    // The first character alone is used as the format. Without the option it stays 'x', so
    // registers are shown in hex.
    case REGISTERS_FORMAT: registers_format = *oarg; break;
    case MEMORY_CONTENTS: memory_contents = true; break;
    default: break;
    }
  }
  if (oind != int(argv.size()))
    error("Usage: -trace-frame-collected [--var-print-values PRINT_VALUES] [--comp-print-values PRINT_VALUES] "
          "[--registers-format FORMAT][--memory-contents]");

  bool stepping_frame = false;
  // The call also sets `stepping_frame`, which must be read after it: it tells whether the frame
  // was recorded while stepping or at the tracepoint itself.
  auto *t = static_cast<tracepoint *>(get_traceframe_tracepoint(stepping_frame));
  if (t == nullptr) error("No trace frame selected.");
  // The actions are encoded for the first location below, so a tracepoint without locations has to
  // be refused before `loc[0]` is touched.
  if (t->loc.empty()) error("Tracepoint %d has no locations.", t->number);

  // The restorer must exist before the frame is changed. Expressions and registers are to be read
  // in the innermost frame, where collection took place, and the user's selection comes back when
  // the command ends, also after an error.
  const scoped_restore_current_thread restore;
  select_frame(get_current_frame());
  collection_list tracepoint_list, stepping_list;
  // Both lists are filled in one go, one for the tracepoint's own actions and one for those done
  // while stepping. Just the list that fits the selected frame is reported.
  encode_actions(*t->loc[0], tracepoint_list, stepping_list);
  const collection_list &list = stepping_frame ? stepping_list : tracepoint_list;

  {
    const ui_out_emit_list variables(out(), "explicit-variables");
    for (const std::string &text : list.wholly_collected) print_variable_or_computed(text, var_values);
  }
  {
    const ui_out_emit_list computed(out(), "computed-expressions");
    for (const std::string &text : list.computed) print_variable_or_computed(text, comp_values);
  }
  {
    const ui_out_emit_list registers(out(), "registers");
    frame_info *frame = get_selected_frame(nullptr);
    veskarch *arch = get_frame_arch(frame);
    for (int regnum = 0; regnum < register_count(arch); ++regnum)
      if (named_register(arch, regnum)) output_register(frame, regnum, registers_format, true);
  }
  const std::shared_ptr<traceframe_info> info = get_traceframe_info();
  {
    const ui_out_emit_list tvars(out(), "tvars");
    // Without a record for the trace frame, this list and the memory list are still sent, but
    // empty.
    if (info)
      for (const int number : info->tvars) {
        const ui_out_emit_tuple tuple(out(), "");
        trace_state_variable *tsv = find_trace_state_variable_by_number(number);
        if (tsv == nullptr) continue;
        out().field_fmt("name", "$%s", tsv->name);
        // The current value is optional: when it cannot be fetched, the entry has the name alone.
        if (const auto value = fetch_trace_state_variable_value(*tsv)) out().field_string("current", plongest(*value));
      }
  }
  {
    const ui_out_emit_list memory(out(), "memory");
    if (info)
      for (const mem_range &range : info->memory) {
        const ui_out_emit_tuple tuple(out(), "");
        out().field_core_addr("address", get_current_arch(), range.start);
        out().field_int("length", range.length);
        // By default just the address and length are given. The contents are read on request, and
        // a range that fails to read keeps its entry without them.
        if (!memory_contents) continue;
        std::vector<uint8_t> bytes(size_t(range.length));
        if (!target_read_memory(range.start, bytes.data(), bytes.size())) continue;
        std::string hex;
        for (const uint8_t byte : bytes) hex += ::format("%02x", unsigned(byte));
        out().field_string("contents", hex);
      }
  }
}

} // namespace

// Binds each command name to its handler. Names are registered without the leading dash, which
// dashed() puts back for option errors. The two memory-writing commands and trace-find also pass a
// member of mi_suppress_notification, so a new command that changes the same state should be
// compared with those entries.
void _initialize_mi_cmd_data() {
  mi_add_command("data-list-register-names", mi_cmd_data_list_register_names);
  mi_add_command("data-list-changed-registers", mi_cmd_data_list_changed_registers);
  mi_add_command("data-list-register-values", mi_cmd_data_list_register_values);
  mi_add_command("data-write-register-values", mi_cmd_data_write_register_values);
  mi_add_command("data-evaluate-expression", mi_cmd_data_evaluate_expression);
  mi_add_command("data-read-memory", mi_cmd_data_read_memory);
  mi_add_command("data-read-memory-bytes", mi_cmd_data_read_memory_bytes);
  mi_add_command("data-write-memory", mi_cmd_data_write_memory, &mi_suppress_notification::memory);
  mi_add_command("data-write-memory-bytes", mi_cmd_data_write_memory_bytes, &mi_suppress_notification::memory);
  mi_add_command("data-disassemble", mi_cmd_disassemble);
  mi_add_command("file-list-exec-source-file", mi_cmd_file_list_exec_source_file);
  mi_add_command("file-list-exec-source-files", mi_cmd_file_list_exec_source_files);
  mi_add_command("symbol-list-lines", mi_cmd_symbol_list_lines);
  mi_add_command("target-file-get", mi_cmd_target_file_get);
  mi_add_command("target-file-put", mi_cmd_target_file_put);
  mi_add_command("target-file-delete", mi_cmd_target_file_delete);
  mi_add_command("trace-define-variable", mi_cmd_trace_define_variable);
  mi_add_command("trace-list-variables", mi_cmd_trace_list_variables);
  mi_add_command("trace-find", mi_cmd_trace_find, &mi_suppress_notification::traceframe);
  mi_add_command("trace-save", mi_cmd_trace_save);
  mi_add_command("trace-start", mi_cmd_trace_start);
  mi_add_command("trace-status", mi_cmd_trace_status);
  mi_add_command("trace-stop", mi_cmd_trace_stop);
  mi_add_command("trace-frame-collected", mi_cmd_trace_frame_collected);
}

} // namespace vesk
