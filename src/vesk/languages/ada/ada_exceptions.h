// What the Ada exception support shares: the catchpoint kinds, the run-time hook sets, the listing of the exceptions a
// program defines, and the search for the first frame of user code above the run time.
#pragma once

#include "vesk/support/core_addr.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class compiled_regex;
class frame_info;
struct symbol;

enum ada_exception_catchpoint_kind : int {
  ada_catch_exception,
  ada_catch_exception_unhandled,
  ada_catch_assert,
};

/// One set of run-time hooks: the subprograms a catchpoint of each kind stops in, and how the name of an unhandled
/// exception is found.
struct exception_support_info {
  const char *catch_exception_sym;
  const char *catch_exception_unhandled_sym;
  const char *catch_assert_sym;
  CORE_ADDR (*unhandled_exception_name_addr)();
};
const exception_support_info &default_exception_support_info();
const exception_support_info &exception_support_info_fallback();

/// The four standard exceptions.
extern const char *const standard_exc[4];

/// One exception the program defines.
struct ada_exc_info {
  std::string name;
  CORE_ADDR addr = 0;
  friend bool operator==(const ada_exc_info &, const ada_exc_info &) = default;
};
/// By name (bytes), then by address.
bool compare_ada_exception_info(const ada_exc_info &a, const ada_exc_info &b);
/// The exceptions whose names match REGEXP (all for an empty one): the standard ones, those visible from the
/// selected frame, then the global ones.
std::vector<ada_exc_info> ada_exceptions_list(std::string_view regexp);
/// Whether a symbol's search name, decoded, matches RX (any name when null): the symbol tables to expand.
bool ada_exc_search_name_matches(std::string_view search_name, const compiled_regex *rx);
/// "info exceptions [REGEXP]".
void info_exceptions_command(const char *regexp, int from_tty);
bool ada_is_exception_sym(const symbol *sym);
bool ada_is_non_standard_exception_sym(const symbol *sym);

/// From FRAME outward, the first frame that is not run-time support code; it is selected. Null when none.
frame_info *ada_find_printable_frame(frame_info *frame);
/// Whether the frame runs code of the run time or code the compiler generated.
bool is_known_support_routine(frame_info *frame);

} // namespace vesk
