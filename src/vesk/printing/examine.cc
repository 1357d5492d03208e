#include "vesk/printing/examine.h"

#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/printing/symbolic_addresses.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_completion.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace vesk {

examine_state &examination() {
  static examine_state s;
  return s;
}

void set_next_address(veskarch *arch, CORE_ADDR address) {
  struct type *ptr_type = get_builtin_type(arch).builtin_data_ptr;
  examination().next_veskarch = arch;
  examination().next_address = address;
  set_internalvar(lookup_internalvar("_"), *value_from_pointer(ptr_type, address));
}

const char *pc_prefix(CORE_ADDR address) {
  if (has_stack_frames()) {
    frame_info *frame = get_selected_frame(nullptr);
    if (const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame); pc && *pc == address) return "=> ";
  }
  return "   ";
}

namespace {

/// The size letter "a" as the width of the architecture's pointers.
char pointer_size_letter(veskarch *arch) {
  switch (veskarch_ptr_bit(arch)) {
  case 64: return 'g';
  case 32: return 'w';
  case 16: return 'h';
  default: internal_error(__FILE__, __LINE__, "failed internal consistency check");
  }
}

/// The type of one unit, and the size letter that goes with it.
struct unit_choice {
  struct type *type;
  char size;
};

unit_choice examine_unit(veskarch *arch, char format, char size) {
  const builtin_type &builtins = get_builtin_type(arch);
  struct type *unit = size == 'h'   ? builtins.builtin_int16
                      : size == 'w' ? builtins.builtin_int32
                      : size == 'g' ? builtins.builtin_int64
                                    : builtins.builtin_int8;
  if (format == 's') {
    struct type *char_type = size == 'h' ? builtins.builtin_char16 : size == 'w' ? builtins.builtin_char32 : nullptr;
    if (char_type != nullptr) return {char_type, size};
    if (size != 0 && size != 'b') warning("Unable to display strings with size '%c', using 'b' instead.", size);
    return {builtins.builtin_int8, 'b'};
  }
  return {unit, size};
}

/// The units that `x` shows, read ahead a window at a time in as few transfers as the target takes, so that
/// `x/1024xw` is a few packets to a remote stub rather than one for each word. Reading stops at the first byte that
/// cannot be read; a unit from there on stays lazy, so that printing it reports the error where it lies, after the
/// units before it. Strings and instructions are read as they are printed, and so is a trace frame's memory, whose
/// uncollected bytes are unavailable rather than unreadable.
class unit_reader {
public:
  explicit unit_reader(bool reads_ahead) : reads_ahead_(reads_ahead) {}

  value_ref_ptr unit_at(struct type *unit, CORE_ADDR address, ULONGEST bytes_to_come) {
    const uint8_t *bytes = bytes_at(address, unit->length, bytes_to_come);
    if (bytes == nullptr) return value_at_lazy(unit, address);
    return value_from_contents_and_address(unit, bytes, address);
  }

  /// The SIZE bytes at ADDRESS as read ahead, or null when they could not be read or are not read ahead.
  const uint8_t *bytes_at(CORE_ADDR address, ULONGEST size, ULONGEST bytes_to_come) {
    if (holds(address, size)) return bytes_.data() + (address - start_);
    return reads_ahead_ ? read_ahead(address, size, bytes_to_come) : nullptr;
  }

private:
  static constexpr ULONGEST window_size = 64 * 1024;

  [[gnu::noinline]] const uint8_t *read_ahead(CORE_ADDR address, ULONGEST size, ULONGEST bytes_to_come) {
    // What follows a read that came short could not be read just now: a unit there is read by itself, which reports
    // the error, rather than read ahead again.
    if (came_short_ && address >= start_ && address - start_ <= bytes_.size()) return nullptr;
    fill(address, std::max(size, std::min(bytes_to_come, window_size)));
    return holds(address, size) ? bytes_.data() + (address - start_) : nullptr;
  }

  bool holds(CORE_ADDR address, ULONGEST size) const {
    return address >= start_ && address - start_ <= bytes_.size() && bytes_.size() - (address - start_) >= size;
  }

  void fill(CORE_ADDR address, ULONGEST length) {
    start_ = address;
    bytes_.resize(length);
    size_t done = 0;
    try {
      while (done < length) {
        const int64_t moved = target_xfer_partial(current_target(), TARGET_OBJECT_MEMORY, nullptr, bytes_.data() + done,
                                                  nullptr, address + done, length - done);
        if (moved <= 0) break;
        done += size_t(moved);
        quit_if_interrupted();
      }
    } catch (const vesk_exception &e) {
      // What could not be read ahead is read unit by unit, which reports the error.
      if (e.reason == RETURN_QUIT) throw;
    }
    bytes_.resize(done);
    came_short_ = done < length;
  }

  bool reads_ahead_, came_short_ = false;
  CORE_ADDR start_ = 0;
  std::vector<uint8_t> bytes_;
};

/// The two hex digits of each byte.
constexpr auto hex_pairs = [] {
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t byte = 0; byte < pairs.size(); ++byte)
    pairs[byte] = {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
  return pairs;
}();

/// UNITS units of LENGTH bytes from BYTES in hex at OUT, each as "x" with a size letter shows it: a tab, "0x" and two
/// digits for each byte, the most significant first.
template <size_t length> void write_hex_units(const uint8_t *bytes, size_t units, bool big_endian, char *out) {
  for (size_t unit = 0; unit < units; ++unit, bytes += length) {
    *out++ = '\t';
    *out++ = '0';
    *out++ = 'x';
    for (size_t i = 0; i < length; ++i, out += 2)
      std::memcpy(out, hex_pairs[bytes[big_endian ? i : length - 1 - i]].data(), 2);
  }
}

/// UNITS units of LENGTH bytes (1, 2, 4 or 8) in ORDER, added to STREAM as "x" with a size letter shows them, each
/// after the tab that parts it from the one before.
void print_hex_units(const uint8_t *bytes, size_t units, size_t length, orx_endian order, std::string &stream) {
  const size_t at = stream.size();
  stream.resize(at + units * (3 + 2 * length));
  char *out = stream.data() + at;
  const bool big = order == ORX_ENDIAN_BIG;
  switch (length) {
  case 1: write_hex_units<1>(bytes, units, big, out); break;
  case 2: write_hex_units<2>(bytes, units, big, out); break;
  case 4: write_hex_units<4>(bytes, units, big, out); break;
  default: write_hex_units<8>(bytes, units, big, out); break;
  }
}

/// The text of a line of "x" as it is gathered, which the units read ahead are added to in place.
class line_text final : public ui_file {
public:
  void write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

} // namespace

void do_examine(const format_data &fmt, veskarch *arch, CORE_ADDR address) {
  examine_state &s = examination();
  s.next_veskarch = arch;
  s.next_address = address;

  char size = fmt.size;
  if (fmt.format == 'i') size = 'b';
  if (size == 'a') size = pointer_size_letter(arch);
  const unit_choice unit = examine_unit(arch, fmt.format, size);
  size = unit.size;

  const int per_line = fmt.format == 's' || fmt.format == 'i' ? 1 : size == 'w' ? 4 : size == 'g' ? 2 : 8;
  value_print_options options = get_formatted_print_options(fmt.format);
  options.raw = fmt.raw;

  s.examined_a_unit = false;
  int count = fmt.count;
  const bool reads_ahead =
      fmt.format != 's' && fmt.format != 'i' && count > 1 && !trace_services().available_memory(address, 1).has_value();
  unit_reader reader(reads_ahead);
  // A unit read ahead is printed straight from its bytes, as its value would print; only the last one, which "$__"
  // keeps, becomes a value.
  const bool plain_units = reads_ahead && fmt.format != 0 && check_typedef(unit.type)->code() == TYPE_CODE_INT;
  // Hex with a size letter is the unit's bytes as digits, two for each, after "0x".
  const ULONGEST unit_length = unit.type->length;
  const bool hex_units = fmt.format == 'x' && (size == 'b' || size == 'h' || size == 'w' || size == 'g') &&
                         (unit_length == 1 || unit_length == 2 || unit_length == 4 || unit_length == 8);
  const orx_endian order = type_byte_order(unit.type);
  ui_file &out = *vesk_stdout();
  address_namer namer;
  // The plain text of a few lines, up to this many bytes, is gathered and goes out at once, as it would have piece by
  // piece; a unit printed as a value goes straight to the output, after what came before it. Through the pager a line
  // goes as soon as it is made: a quit at the page prompt leaves the command no further on than the screen.
  const size_t gathered_most = output_is_paged(out) ? 0 : 4096;
  line_text line;
  std::string text;
  const auto put_line = [&] {
    // Taken out first: a quit at the page prompt leaves nothing of it to be put out again. Both keep their room.
    text.swap(line.text);
    line.text.clear();
    if (!text.empty()) fputs_filtered(text, out);
  };
  try {
    while (count > 0) {
      quit_if_interrupted();
      if (fmt.format == 'i') line.puts(pc_prefix(s.next_address));
      namer.print_address(s.next_veskarch, s.next_address, line.text);
      line.text += ':';
      int i = per_line;
      if (plain_units && hex_units && count > 1) {
        // The line's units that were read ahead, but the last one asked for, go in one run.
        const int run = std::min(i, count - 1);
        if (const uint8_t *bytes = reader.bytes_at(s.next_address, run * unit_length, count * unit_length)) {
          print_hex_units(bytes, size_t(run), unit_length, order, line.text);
          s.next_address += run * unit_length;
          s.last_examine_address = s.next_address - unit_length;
          i -= run;
          count -= run;
        }
      }
      for (; i > 0 && count > 0; --i, --count) {
        s.last_examine_address = s.next_address;
        const ULONGEST to_come = ULONGEST(count) * unit.type->length;
        if (plain_units && count > 1) {
          if (const uint8_t *bytes = reader.bytes_at(s.next_address, unit.type->length, to_come)) {
            s.next_address += unit.type->length;
            if (hex_units) {
              print_hex_units(bytes, 1, unit.type->length, order, line.text);
            } else {
              line.puts("\t");
              print_scalar_formatted(bytes, unit.type, options, size, line);
            }
            continue;
          }
        }
        line.puts("\t");
        put_line();
        // The unit stays lazy: printing it fetches it, and "$__" is set only when it was.
        s.last_examine_value = reader.unit_at(unit.type, s.next_address, to_come);
        s.examined_a_unit = true;
        print_formatted(*s.last_examine_value, size, options, out);
        // The instructions in the delay slots of the last one asked for are shown too.
        if (fmt.format == 'i' && count == 1) count += s.branch_delay_insns;
      }
      line.text += '\n';
      // Lines go out a few at a time, which the pager breaks and stops for line by line as it would one by one.
      if (line.text.size() >= gathered_most || count == 0) {
        put_line();
        vesk_flush(out);
      }
    }
  } catch (...) {
    // What the line had so far goes before the error.
    put_line();
    throw;
  }
}

namespace {

/// Cuts the repeated line at the start of the expression, so that an empty line goes on from the next address.
void cut_repeat_line(const char *expression) {
  std::string &saved = top_level().saved_command_line;
  const std::string_view given(expression);
  // The command's argument lost the blanks the line ends with.
  std::string_view line(saved);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (!given.empty() && line.ends_with(given)) saved.resize(line.size() - given.size());
}

void x_command(command_args args, int from_tty) {
  examine_state &s = examination();
  format_data fmt{.count = 1, .format = last_format() != 0 ? last_format() : 'x', .size = s.last_size, .raw = false};
  const char *exp = args;
  if (exp != nullptr && *exp == '/') {
    ++exp;
    fmt = decode_format(&exp, last_format(), s.last_size);
  }
  if (exp != nullptr && *exp != '\0') {
    const expression_up expr = parse_expression(exp);
    if (from_tty != 0) cut_repeat_line(exp);
    value_ref_ptr v = evaluate_expression(*expr);
    if (check_typedef(v->type)->code() == TYPE_CODE_REF) v = coerce_ref(*v);
    // A function in the program's memory gives its own address.
    if (check_typedef(v->type)->code() == TYPE_CODE_FUNC && v->lval == lval_memory)
      s.next_address = value_address(*v);
    else
      s.next_address = value_as_address(*v);
    s.next_veskarch = expr->veskarch;
  }
  if (s.next_veskarch == nullptr) error_no_arg("starting display address");

  do_examine(fmt, s.next_veskarch, s.next_address);

  last_format() = fmt.format;
  s.last_size = fmt.format == 's' ? 'b' : fmt.size;

  // An examination of no units leaves "$_" and "$__" as they were.
  if (s.examined_a_unit) {
    struct type *ptr_type = lookup_pointer_type(s.last_examine_value->type);
    set_internalvar(lookup_internalvar("_"), *value_from_pointer(ptr_type, s.last_examine_address));
    if (s.last_examine_value->lazy)
      clear_internalvar(lookup_internalvar("__"));
    else
      set_internalvar(lookup_internalvar("__"), *s.last_examine_value);
  }
}

} // namespace

void _initialize_examine() {
  next_address_receiver() = [](veskarch *arch, uint64_t address) { set_next_address(arch, address); };
  cmd_list_element *c = add_com("x", class_vars, x_command,
                                "Examine memory: x/FMT ADDRESS.\n"
                                "ADDRESS is an expression for the memory address to examine.\n"
                                "FMT is a repeat count followed by a format letter and a size letter.\n"
                                "Format letters are o(octal), x(hex), d(decimal), u(unsigned decimal),\n"
                                "  t(binary), f(float), a(address), i(instruction), c(char), s(string)\n"
                                "  and z(hex, zero padded on the left).\n"
                                "Size letters are b(byte), h(halfword), w(word), g(giant, 8 bytes).\n"
                                "The specified number of objects of the specified size are printed\n"
                                "according to the format.\n\n"
                                "Defaults for format and size letters are those previously used.\n"
                                "Default count is 1.  Default address is following last thing printed\n"
                                "with this command or \"print\".");
  set_cmd_completer(c, expression_completer);
}

} // namespace vesk
