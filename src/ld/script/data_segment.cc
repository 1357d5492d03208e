/*
 * Drives the data segment through its phases. A first sizing goes from `none` through
 * `align_seen`, and perhaps `relro_seen`, to `end_seen`, and records addresses on the way; once
 * the phase has been set to an adjusting one or to `done`, the same calls answer with the
 * addresses that fit it.
 */
#include "ld/script/data_segment.h"

namespace ld {

using enum dataseg_phase;

std::optional<orx_vma> data_segment::align(orx_vma dot, orx_vma max_page, orx_vma common_page) {
  const orx_vma next_page = align_to(dot, max_page);
  const orx_vma same_offset = next_page + page_offset(dot, max_page);
  switch (phase) {
  case relro_adjust: return base;
  case adjust:
    // With page sizes of 0x10000 and 0x1000, a `dot` of 0x12345 gives 0x23000.
    return common_page < max_page ? next_page + ((dot + common_page - 1) & (max_page - common_page)) : next_page;
  case done: return same_offset;
  case none:
    phase = align_seen;
    min_base = dot;
    base = same_offset;
    pagesize = common_page;
    maxpagesize = max_page;
    relro_end = 0;
    return same_offset;
  default: return std::nullopt;
  }
}

std::optional<orx_vma> data_segment::mark_relro_end(orx_vma address, orx_vma offset) {
  switch (phase) {
  case align_seen:
    relro_end = address + offset;
    phase = relro_seen;
    return address;
  // An address of 0x2e10 with an offset of 0x18 and 0x1000 pages returns 0x2fe8, so that adding
  // the offset lands on 0x3000.
  case relro_adjust: relro_end = align_to(address + offset, pagesize); return relro_end - offset;
  case adjust:
  case done: return address;
  default: return std::nullopt;
  }
}

std::optional<orx_vma> data_segment::mark_end(orx_vma address) {
  switch (phase) {
  case align_seen:
  case relro_seen:
    phase = end_seen;
    end = address;
    return address;
  case relro_adjust:
  case adjust:
  case done: return address;
  default: return std::nullopt;
  }
}

} // namespace ld
