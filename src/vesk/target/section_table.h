// The sections that an executable or a library maps into the target's memory, one table for each program space,
// and the transfers that the tables serve.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/target/memory_region.h"

#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

class orx;
struct asection;

namespace vesk {

class objfile;
class program_space;
class target_ops;
struct so_list;

/// Whoever added a section entry: an object-file record, a shared library, or the program space's executable.
using section_owner = std::variant<std::monostate, const objfile *, const so_list *, const program_space *>;

struct target_section {
  /// [addr, endaddr) in the target's memory.
  CORE_ADDR addr = 0, endaddr = 0;
  asection *the_orx_section = nullptr;
  /// Whoever added the entry (an object-file record or the executable), so that it can remove its own.
  section_owner owner;
};

struct target_section_table {
  std::vector<target_section> sections;
};

/// One entry for each section of FILE that is allocated in memory, zero-sized ones included, in the file's order.
std::vector<target_section> build_section_table(orx &file);

/// Moves bytes between the buffer and the file of the first section (of that name, when one is given) that holds
/// OFFSET: all LENGTH bytes when they fit in it, else up to its end. 0 when no section holds the address or the
/// file could not be read or written.
int64_t section_table_xfer_memory_partial(uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset, ULONGEST length,
                                          std::span<const target_section> sections, const char *section_name);
/// The first entry of LAYER's section table that holds the address.
const target_section *target_section_by_addr(target_ops &layer, CORE_ADDR address);
/// A layer that reads FILE's contents by target address through a section table of its own, for callers that want
/// an object file's memory without the stack; it holds a reference to the file. It is neither registered nor pushed.
std::unique_ptr<target_ops> target_orx_reopen(orx &file);

/// Appends the parts of [address, address + length) that read-only sections hold.
void section_table_available_memory(std::vector<mem_range> &ranges, CORE_ADDR address, ULONGEST length,
                                    std::span<const target_section> sections);

} // namespace vesk
