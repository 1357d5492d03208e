#include "libquarn/htab.h"

#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace {

/// The largest prime below each power of two from 8 up.
constexpr uint32_t primes[] = {7,         13,        31,        61,         127,        251,       509,      1021,
                               2039,      4093,      8191,      16381,      32749,      65521,     131071,   262139,
                               524287,    1048573,   2097143,   4194301,    8388593,    16777213,  33554393, 67108859,
                               134217689, 268435399, 536870909, 1073741789, 2147483647, 4294967291};

constexpr uint32_t ceiling_log2(uint32_t value) { return std::bit_width(value - 1); }

/// The low 32 bits of the 33-bit multiplier that stands for a division by `divisor`.
constexpr uint32_t reciprocal(uint32_t divisor) {
  const uint64_t power = uint64_t{1} << ceiling_log2(divisor);
  return static_cast<uint32_t>((((power - divisor) << 32) + power) / divisor);
}

constexpr auto prime_tab = [] {
  std::array<prime_ent, std::size(primes)> table = {};
  std::ranges::transform(primes, table.begin(), [](uint32_t prime) {
    return prime_ent{prime, reciprocal(prime), reciprocal(prime - 2), ceiling_log2(prime) - 1};
  });
  return table;
}();

constexpr bool reduces_exactly(const prime_ent &row) {
  const std::array<uint32_t, 6> hashes = {0, row.prime - 3, row.prime - 1, row.prime, 0x80000000, 0xffffffff};
  return std::ranges::all_of(hashes, [&](uint32_t hash) {
    return row.htab_mod(hash) == hash % row.prime && row.htab_mod_m2(hash) == 1 + hash % (row.prime - 2);
  });
}
static_assert(std::ranges::all_of(prime_tab, reduces_exactly));
static_assert(prime_tab.front().inv == 0x24924925 && prime_tab.front().inv_m2 == 0x9999999b &&
              prime_tab.front().shift == 2);
static_assert(prime_tab.back().inv == 0x6 && prime_tab.back().inv_m2 == 0x8 && prime_tab.back().shift == 31);

} // namespace

const prime_ent &higher_prime(size_t count) {
  const auto row = std::ranges::lower_bound(prime_tab, count, std::less<>(), &prime_ent::prime);
  if (row == prime_tab.end()) {
    standard_error().print("Cannot find prime bigger than %lu\n", count);
    xexit(EXIT_FAILURE);
  }
  return *row;
}
