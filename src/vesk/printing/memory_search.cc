/*
 * Searches a range of the program's memory for a byte pattern and prints the address of each
 * match. The arguments are first turned into one search_request, with the pattern already in the
 * target's byte order, so the search itself deals only in bytes. The target is then asked for one
 * match at a time, and the range is narrowed after each until it is too short, the count is
 * reached or no match comes back. The results also go into convenience variables for later
 * expressions.
 */
#include "vesk/printing/memory_search.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/printing/symbolic_addresses.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <vector>

namespace vesk {
namespace {

/// What the arguments of "find" ask for.
struct search_request {
  // Once parsing succeeds the pattern is not empty and is no longer than the range. The length
  // counts the last address too, and a max_count of all ones means that no limit was given.
  std::vector<uint8_t> pattern;
  CORE_ADDR start = 0;
  ULONGEST length = 0;
  ULONGEST max_count = ULONGEST(-1);
};

/// The expression up to the next comma at its own level.
value_ref_ptr eval_to_comma(const char *&s) {
  // The parser moves s to where the expression ended; the comma itself is left for the caller to
  // skip.
  const expression_up expr = parse_exp_1(&s, 0, nullptr, true);
  return evaluate_expression(*expr);
}

/// Appends the low SIZE bytes of NUMBER in the byte order.
void append_integer(std::vector<uint8_t> &pattern, uint64_t number, int size, bool big_endian) {
  // 0x1234 at size 2 is appended as 34 12 in little-endian order and as 12 34 in big-endian.
  // Higher bytes are dropped, so 0x1ff at size 1 gives ff. Sizes up to 8 keep the shift at 56 or
  // less.
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (big_endian ? size - 1 - i : i);
    pattern.push_back(uint8_t(number >> shift));
  }
}

/// Reads the options, the range and the pattern. Every mistake is reported here, before memory is read.
/// Returns nothing for an empty range, which has been reported.
std::optional<search_request> parse_find_args(const char *args, bool big_endian) {
  if (args == nullptr) error("Missing search parameters.");
  search_request request;
  int size = 0;
  const char *s = skip_spaces_const(args);
  // Letters and digits may share one slash or have their own: "/w10" and "/w /10" both give size 4
  // and a count of 10. A later letter or number replaces an earlier one.
  while (*s == '/') {
    ++s;
    while (*s != '\0' && *s != '/' && !std::isspace(static_cast<unsigned char>(*s))) {
      if (std::isdigit(static_cast<unsigned char>(*s))) {
        ULONGEST count = 0;
        while (std::isdigit(static_cast<unsigned char>(*s))) count = count * 10 + ULONGEST(*s++ - '0');
        request.max_count = count;
        // The digits have been stepped over already, so the step below for letters must not run.
        continue;
      }
      switch (*s) {
      case 'b': size = 1; break;
      case 'h': size = 2; break;
      case 'w': size = 4; break;
      case 'g': size = 8; break;
      default: error("Invalid size granularity.");
      }
      ++s;
    }
    s = skip_spaces_const(s);
  }

  // The start is evaluated before the rest is looked at, since both forms of the range are checked
  // against it.
  value_ref_ptr v = eval_to_comma(s);
  request.start = value_as_address(*v);
  if (*s == ',') ++s;
  s = skip_spaces_const(s);

  if (*s == '+') {
    ++s;
    v = eval_to_comma(s);
    // Kept signed, so that a negative length is caught below rather than becoming a huge unsigned
    // one.
    const int64_t len = value_as_long(*v);
    if (len == 0) {
      printf_filtered("Empty search range.\n");
      return std::nullopt;
    }
    if (len < 0) error("Invalid length.");
    // The last address must not wrap below the start.
    if (request.start + CORE_ADDR(len) - 1 < request.start) error("Search space too large.");
    request.length = ULONGEST(len);
  } else {
    v = eval_to_comma(s);
    const CORE_ADDR end = value_as_address(*v);
    if (request.start > end) error("Invalid search space, end precedes start.");
    // The end address belongs to the range: 0x100 to 0x10f is 16 bytes. From 0 to the highest
    // 64-bit address the sum wraps to 0, which the next check refuses.
    request.length = end - request.start + 1;
    if (request.length == 0) error("Overflow in address range computation, choose smaller range.");
  }
  if (*s == ',') ++s;

  request.pattern.reserve(100);
  while (*s != '\0') {
    s = skip_spaces_const(s);
    if (*s == '\0') break;
    v = eval_to_comma(s);
    // With a size letter each value is reduced to an integer of that size. Without one its bytes
    // are taken as they stand, so an array contributes all its elements.
    if (size != 0) {
      append_integer(request.pattern, uint64_t(value_as_long(*v)), size, big_endian);
    } else {
      const std::span<const uint8_t> contents = value_contents(*v);
      request.pattern.insert(request.pattern.end(), contents.begin(),
                             contents.begin() + std::min<size_t>(contents.size(), check_typedef(v->type)->length));
    }
    if (*s == ',') ++s;
    s = skip_spaces_const(s);
  }
  if (request.pattern.empty()) error("Missing search pattern.");
  // This keeps the search loop from starting with a range in which no match could fit.
  if (request.length < request.pattern.size()) error("Search space too small to contain pattern.");
  return request;
}

void find_command(command_args args, int) {
  veskarch *arch = get_current_arch();
  const bool big_endian = veskarch_byte_order(arch) == ORX_ENDIAN_BIG;
  const std::optional<search_request> request = parse_find_args(args, big_endian);
  if (!request) {
    set_internalvar_integer(lookup_internalvar("numfound"), 0);
    printf_filtered("Pattern not found.\n");
    return;
  }

  const ULONGEST pattern_len = request->pattern.size();
  CORE_ADDR start = request->start;
  ULONGEST remaining = request->length;
  ULONGEST found_count = 0;
  CORE_ADDR last_found = 0;
  // With a max-count of 0 the loop never runs, and the outcome is reported as not found.
  while (remaining >= pattern_len && found_count < request->max_count) {
    quit_if_interrupted();
    CORE_ADDR found_addr = 0;
    // A result of zero or less ends the search, but matches printed before it still count.
    if (target_search_memory(start, remaining, request->pattern.data(), pattern_len, found_addr) <= 0) break;
    print_address(arch, found_addr, *vesk_stdout());
    printf_filtered("\n");
    ++found_count;
    last_found = found_addr;
    // Go on from the byte after the match, so that overlapping matches are found too.
    const ULONGEST skipped = found_addr - start + 1;
    // With 16 bytes from 0x100 and a match at 0x104, 5 are skipped and 11 remain from 0x105, so
    // the end stays at 0x10f. A match at the last address leaves 0, which ends the loop even where
    // the next start wraps.
    remaining = remaining > skipped ? remaining - skipped : 0;
    start = found_addr + 1;
  }

  // Set after every completed search, even to 0, whereas "$_" keeps its old value when nothing was
  // found.
  set_internalvar_integer(lookup_internalvar("numfound"), int64_t(found_count));
  if (found_count > 0) {
    struct type *ptr_type = get_builtin_type(arch).builtin_data_ptr;
    // Only the variable changes; the address that "x" alone would go on from is left as it was.
    set_internalvar(lookup_internalvar("_"), *value_from_pointer(ptr_type, last_found));
    printf_filtered("%d pattern%s found.\n", int(found_count), found_count > 1 ? "s" : "");
  } else {
    printf_filtered("Pattern not found.\n");
  }
}

} // namespace

void _initialize_mem_search() {
  add_cmd("find", class_vars, find_command,
          "Search memory for a sequence of bytes.\n"
          "Usage:\nfind [/size-char] [/max-count] start-address, end-address, expr1 [, expr2 ...]\n"
          "find [/size-char] [/max-count] start-address, +length, expr1 [, expr2 ...]\n"
          "size-char is one of b,h,w,g for 8,16,32,64 bit values respectively,\n"
          "and if not specified the size is taken from the type of the expression\n"
          "in the current language.\n"
          "Note that this means for example that in the case of C-like languages\n"
          "a search for an untyped 0x42 will search for \"(int) 0x42\"\n"
          "which is typically four bytes.\n"
          "\n"
          "The address of the last match is stored as the value of \"$_\".\n"
          "Convenience variable \"$numfound\" is set to the number of matches.",
          tables().cmdlist);
}

} // namespace vesk
