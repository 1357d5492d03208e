/*
 * Reads register names from a cursor and turns them into numbers. The privileged, hyperprivileged
 * and ancillary readers share one lookup, which takes the first table entry that the input begins
 * with, so the order of the tables decides the result. Names for call-frame information go another
 * way: they have no `%`, must be used up entirely, and land in one number space with the integer
 * registers at 0 to 31 and the floating-point registers from 32 on.
 */
#include "sorna/sparc/registers.h"

#include <span>

namespace sorna {
namespace {

struct priv_reg_entry {
  std::string_view name;
  unsigned regnum;
};

// In these tables, a name that begins another stands behind it.

constexpr priv_reg_entry priv_reg_table[] = {
    {"tpc", 0},       {"tnpc", 1},      {"tstate", 2},  {"tt", 3},  {"tick", 4},     {"tba", 5},
    {"pstate", 6},    {"tl", 7},        {"pil", 8},     {"cwp", 9}, {"cansave", 10}, {"canrestore", 11},
    {"cleanwin", 12}, {"otherwin", 13}, {"wstate", 14}, {"fq", 15}, {"gl", 16},      {"ver", 31},
};

constexpr priv_reg_entry hpriv_reg_table[] = {
    {"hpstate", 0}, {"htstate", 1},        {"hintp", 3},          {"htba", 5},
    {"hver", 6},    {"hstick_offset", 28}, {"hstick_enable", 29}, {"hstick_cmpr", 31},
};

// Some numbers have two names, such as 24 for `stick` and `sys_tick`, so a number cannot be turned
// back into one certain name.
constexpr priv_reg_entry v9a_asr_table[] = {
    {"tick_cmpr", 23},     {"sys_tick_cmpr", 25}, {"sys_tick", 24}, {"stick_cmpr", 25},  {"stick", 24},
    {"softint_clear", 21}, {"softint_set", 20},   {"softint", 22},  {"set_softint", 20}, {"pause", 27},
    {"pic", 17},           {"pcr", 16},           {"mwait", 28},    {"gsr", 19},         {"dcr", 18},
    {"cfr", 26},           {"clear_softint", 21},
};

// Were `stick` ahead of `stick_cmpr`, `%stick_cmpr` would give 24 and leave `_cmpr` in the cursor.
std::optional<unsigned> take_from(std::span<const priv_reg_entry> table, cursor &in) {
  if (!in.accept('%')) return std::nullopt;
  for (const auto &entry : table)
    if (in.accept(entry.name)) return entry.regnum;
  return std::nullopt;
}

} // namespace

std::optional<unsigned> take_register_number(cursor &in) {
  constexpr unsigned too_large = 1000;
  const std::string_view digits = in.take_while(ascii::is_digit);
  if (digits.empty()) return std::nullopt;
  unsigned number = 0;
  // Capping at each digit keeps the product at 10009 or less, so a long number cannot wrap round
  // to a valid one: 4294967296 goes 4, 42, 429, 1000 and stays there.
  for (const char digit : digits) number = std::min(number * 10 + ascii::digit_value(digit), too_large);
  return number;
}

std::optional<unsigned> take_privileged_register(cursor &in) { return take_from(priv_reg_table, in); }
std::optional<unsigned> take_hyperprivileged_register(cursor &in) { return take_from(hpriv_reg_table, in); }
std::optional<unsigned> take_named_ancillary_register(cursor &in) { return take_from(v9a_asr_table, in); }

std::optional<unsigned> sparc_regname_to_dw2regnum(std::string_view name, bool allows_v9) {
  cursor in(name);
  // `fp` is tested first because it is an integer register, number 30, though it begins with the
  // `f` of the floating-point names.
  if (name == "fp" || !in.accept('f')) {
    const auto number = take_integer_register_name(in);
    return in.at_end() ? number : std::nullopt;
  }
  const auto number = take_register_number(in);
  if (!number || !in.at_end()) return std::nullopt;
  // Above 31 only even numbers exist, and only with V9: `f34` then gives 32 + 34 = 66, while `f33`
  // and `f64` are refused.
  const bool exists = *number < register_count || (allows_v9 && *number < 2 * register_count && *number % 2 == 0);
  return exists ? std::optional(register_count + *number) : std::nullopt;
}

} // namespace sorna
