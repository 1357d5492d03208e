// SystemTap probes: the kind of static probe that ELF notes of the owner "stapsdt" describe. Each note gives the
// probe's address, the address of the section ".stapsdt.base" at link time (so that a moved file's probes move with
// it), the address of the probe's semaphore, its provider and name, and the description of its arguments.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/readers/probes/stap_arguments.h"

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk {

/// One SystemTap probe.
struct stap_probe : probe {
  /// The semaphore's run-time address; 0 for none.
  CORE_ADDR sem_addr = 0;
  /// Whether the argument text has been read into `args` (perhaps with an error part-way).
  bool args_parsed = false;
  /// The argument description inside the note, until it is parsed.
  const char *args_text = nullptr;
  std::vector<stap_probe_arg> args;
};

/// One note's descriptor, read: the link-time addresses and the texts inside it.
struct stap_note {
  CORE_ADDR pc = 0, base = 0, semaphore = 0;
  std::string_view provider, name;
  /// Zero-terminated inside the descriptor.
  const char *arguments = nullptr;
};
/// Why a descriptor could not be read: no terminator of the provider, or an argument text that does not end at the
/// descriptor's last byte.
enum class stap_note_fault { corrupt_name, corrupt_argument };

/// Reads one descriptor whose addresses are ADDRESS_SIZE bytes long in ORDER.
std::variant<stap_note, stap_note_fault> read_stap_note(byte_view descriptor, unsigned address_size, byte_order order);

/// The kind's operations.
const probe_ops &stap_probe_ops();

void _initialize_stap_probe();

} // namespace vesk
