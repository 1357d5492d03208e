// Reserving and filling space, aligning and moving the location counter, and copying in binary files.
#pragma once

#include "libquarn/bytes.h"
#include "sorna/directives/directive_table.h"
#include "sorna/expr/expression.h"

#include <bit>

namespace sorna {

pseudo_table space_directives();

/// `unit` is the size of what is counted; 0 is bytes.
void s_space(assembly &as, int unit);
/// An alignment given in bytes. `fill_size` is that of the fill pattern when one is required, else 0.
void s_align_bytes(assembly &as, int fill_size);

/// The power of two of an alignment that is given in bytes, where 0 asks for none.
constexpr unsigned alignment_power(uint64_t bytes) { return bytes == 0 ? 0 : std::countr_zero(bytes); }

/// `power`, or with a warning the largest that an address allows.
unsigned limit_alignment(assembly &as, uint64_t power);

/// Aligns to 2^`power`, unless that skips more than a non-zero `max` bytes. Without a `fill`, code is padded with
/// instructions that do nothing and everything else with zeros.
void do_align(assembly &as, unsigned power, byte_view fill = {}, uint32_t max = 0);
void do_org(assembly &as, const located_expression &target, int64_t fill);

} // namespace sorna
