// Code that a program compiles while it runs: the program announces each object image through the descriptor
// "__jit_debug_descriptor" and a call of "__jit_debug_register_code", where the debugger keeps a breakpoint of its
// own; each announcement makes or frees one object-file record for the image.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vesk {

class veskarch;
class objfile;

/// The program's descriptor, as read from its memory.
struct jit_descriptor {
  uint32_t version = 0;
  uint32_t action_flag = 0;
  CORE_ADDR relevant_entry = 0;
  CORE_ADDR first_entry = 0;
};

/// One code entry of the program's list.
struct jit_code_entry {
  CORE_ADDR next_entry = 0;
  CORE_ADDR prev_entry = 0;
  CORE_ADDR symfile_addr = 0;
  uint64_t symfile_size = 0;
};

enum jit_actions : uint32_t { JIT_NOACTION = 0, JIT_REGISTER = 1, JIT_UNREGISTER = 2 };

/// The descriptor decoded from its bytes in the target's order: 8 + 2P bytes for pointers of P bytes.
jit_descriptor jit_decode_descriptor(const uint8_t *bytes, veskarch *arch);
/// A code entry's length for the architecture: three pointers, padded to the alignment of a long long, and the size.
size_t jit_code_entry_size(veskarch *arch);
jit_code_entry jit_decode_code_entry(const uint8_t *bytes, veskarch *arch);

/// Walks the program's list of code entries from `first`, reading each with `read` and giving it to `visit`. The
/// list is the program's, so an entry seen before ends the walk, and an interrupt stops it.
void jit_walk_code_entries(CORE_ADDR first, const std::function<jit_code_entry(CORE_ADDR)> &read,
                           const std::function<void(CORE_ADDR, const jit_code_entry &)> &visit);

/// Places or moves the JIT-event breakpoint of the current program space; run whenever breakpoints are re-set.
void jit_breakpoint_re_set();
/// Handles a hit of the JIT-event breakpoint, with the architecture of the current frame.
void jit_event_handler(veskarch *arch);
/// Sets up after the program executed a new image: the unwinder, the breakpoint and the entries already listed.
void jit_inferior_created_hook();
/// The entry address a record was made from; 0 for every ordinary record.
CORE_ADDR jit_objfile_entry_address(objfile &record);
void set_jit_objfile_entry_address(objfile &record, CORE_ADDR address);

/// "set debug jit".
unsigned &jit_debug();

/// Registers the setting, the observers and the record keys.
void _initialize_jit();

} // namespace vesk
