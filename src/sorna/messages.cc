/*
 * Words diagnostics, writes them to standard error and counts warnings and errors. The free
 * functions format the text and hand it to the assembly's `message_log`, which adds the position
 * and the kind word, prints the result and passes what it counts on to the listing, if there is
 * one. The fatal paths report in the same way and then end the process with status 1.
 */
#include "sorna/messages.h"

#include "libquarn/output_stream.h"
#include "libquarn/product.h"
#include "sorna/assembly.h"
#include "sorna/listing/listing.h"

namespace sorna {
namespace {

constexpr size_t max_message_size = 1999;

std::string prefix_for(source_position where) {
  if (!where.has_file()) return {};
  return where.line != 0 ? format("%s:%u: ", where.file, where.line) : format("%s: ", where.file);
}

std::string_view kind_word(message_kind kind) {
  switch (kind) {
  case message_kind::warning: return "Warning: ";
  case message_kind::error: return "Error: ";
  case message_kind::fatal: return "Fatal error: ";
  case message_kind::remark: break;
  }
  return {};
}

} // namespace

void message_log::report(assembly &as, message_kind kind, source_position where, std::string_view text) {
  // A suppressed warning returns before anything else, so it neither counts nor brings out the
  // heading.
  if (kind == message_kind::warning && as.options.flag_no_warnings) return;
  const source_position now = as.input.as_where();
  if (!std::exchange(identified_, true)) standard_error().print("%sAssembler messages:\n", prefix_for({now.file}));

  const bool is_counted = kind == message_kind::warning || kind == message_kind::error;
  // The limit cuts the text of warnings and errors, not their kind word; remarks and fatal errors
  // keep their full length.
  const std::string message = format("%s%s", kind_word(kind), is_counted ? text.substr(0, max_message_size) : text);
  standard_error().print("%s%s\n", prefix_for(where.has_file() ? where : now), message);
  if (!is_counted) return;
  ++(kind == message_kind::warning ? warning_count_ : error_count_);
  if (as.options.listing) as.listing->listing_message(message);
}

void message_log::print_version_id(const assembly &as) {
  if (std::exchange(version_printed_, true)) return;
  standard_error().print("%s assembler version %s (%s) using ORX version %s%s\n", product::maker,
                         product::corvel_version, as.configuration.triple, product::corvel_package,
                         product::corvel_version);
}

void report(assembly &as, message_kind kind, source_position where, std::string_view format,
            std::span<const format_argument> arguments) {
  std::string text;
  vformat_to(text, format, arguments);
  as.messages.report(as, kind, where, text);
}

void report_fatal(assembly &as, std::string_view format, std::span<const format_argument> arguments) {
  report(as, message_kind::fatal, {}, format, arguments);
  xexit(1);
}

void as_abort(assembly &as, code_location location) {
  as_tsktsk(as, "Internal error, aborting at %s line %d in %s\nPlease report this bug.", location.file, location.line,
            location.function);
  xexit(1);
}

void assertion_failed(assembly &as, code_location location) {
  as_tsktsk(as, "Internal error!\nAssertion failure in %s at %s line %d.\nPlease report this bug.", location.function,
            location.file, location.line);
  xexit(1);
}

std::string value_out_of_range(std::string_view prefix, int64_t value, value_range range) {
  constexpr int64_t decimal_limit = 1024;
  // The lowest set bit of the maximum is the step: for -128 to 124 it is 4, so 6 is within the
  // range yet is reported as not a multiple of 4.
  if (value >= range.min && value <= range.max)
    return format("%s out of domain (%d is not a multiple of %d)", prefix, value, range.max & -range.max);
  // Decimal is used if the value and both bounds lie within -1023 to 1023; -1 against 0 to 4095 is
  // shown in hexadecimal because of the 4095.
  const auto is_small = [](int64_t number) { return number > -decimal_limit && number < decimal_limit; };
  if (is_small(value) && is_small(range.min) && is_small(range.max))
    return format("%s out of range (%d is not between %d and %d)", prefix, value, range.min, range.max);
  return format("%s out of range (0x%016x is not between 0x%016x and 0x%016x)", prefix, value, range.min, range.max);
}

} // namespace sorna
