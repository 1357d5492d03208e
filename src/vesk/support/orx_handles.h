// Shared object-file handles. The executable target, the symbol records, a shared library's entry and the DWARF
// reader often need one file at once: each holds a reference, and the handle is closed when the last one goes. Files
// opened by name are shared through a cache keyed by name and modification time, so opening an unchanged file again
// gives the same handle. Each handle also carries the debugger's data: its count, a registry, its archive, the
// handles it includes, a cached CRC and cached section contents.
#pragma once

#include "libquarn/configuration.h"
#include "libquarn/file_identity.h"
#include "orx/core/handle.h"
#include "orx/core/library.h"
#include "orx/core/open.h"
#include "vesk/support/file_stamp.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/registry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

class ui_out;

/// The object-file library that the debugger opens its files with: made on first use for the configuration that
/// start-up names, so that a session that opens no file does not pay for it.
orx_library &vesk_orx_library();
void set_vesk_orx_configuration(const target_configuration &configuration);
/// Uses a library of the caller's instead.
void set_vesk_orx_library(orx_library &library);

/// The debugger's data of one handle, in the handle's arena and reached through its user slot.
struct vesk_orx_data {
  int refc = 1;
  /// The state of the file at the first reference: its time to the nanosecond, its size and which file it is.
  file_stamp mtime;
  bool relocation_computed = false, needs_relocations = false, crc_computed = false;
  uint32_t crc = 0;
  /// The file it reads, held as an input so that no command writes over it.
  std::optional<held_file> input;
  /// The archive this handle is a member of, holding one reference.
  orx *archive_orx = nullptr;
  /// Handles this one includes (a supplementary or split debugging file), each holding one reference.
  std::vector<orx *> included_orxs;
  registry_fields<orx> registry_data;
};

/// The debugger's data of a referenced handle; null for one never referenced.
vesk_orx_data *vesk_orx_data_of(const orx &file);

/// Adds a reference; null is ignored. The first one gives the handle its data and makes it decompress compressed
/// sections.
void vesk_orx_ref(orx *file);
/// Drops a reference; the last one releases the handle: its inclusions, its registry, its cached contents, the handle
/// itself, and then its archive's reference.
void vesk_orx_unref(orx *file);

/// A counted reference to a handle.
class orx_ref {
public:
  orx_ref() = default;
  /// Takes a new reference to `file`.
  explicit orx_ref(orx *file) : file_(file) { vesk_orx_ref(file_); }
  orx_ref(const orx_ref &other) : orx_ref(other.file_) {}
  orx_ref(orx_ref &&other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
  orx_ref &operator=(orx_ref other) noexcept {
    std::swap(file_, other.file_);
    return *this;
  }
  ~orx_ref() { vesk_orx_unref(file_); }

  /// The handle, keeping its reference for the caller to drop with `vesk_orx_unref`.
  orx *release() { return std::exchange(file_, nullptr); }
  /// A reference that was already counted for the caller.
  static orx_ref adopt(orx *file) {
    orx_ref ref;
    ref.file_ = file;
    return ref;
  }

  orx *get() const { return file_; }
  orx &operator*() const { return *file_; }
  orx *operator->() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }

private:
  orx *file_ = nullptr;
};

// Opening. Each gives a reference for the caller, or nothing with the library's error set.

/// The object-file format that the user set for executables, core files and symbol files ("set davezuzozuza");
/// nothing for automatic detection.
std::optional<std::string> &vesk_orx_user_format();

/// The shared open: a descriptor of -1 opens the file here. A handle of the same name and modification time is
/// shared; otherwise the file is opened and entered in the cache.
orx_ref vesk_orx_open(std::string_view name, orx_target_name target, int fd = -1);
/// These never share: each call gives a fresh handle.
orx_ref vesk_orx_openr(std::string_view name, orx_target_name target);
orx_ref vesk_orx_openw(std::string_view name, orx_target_name target);
orx_ref vesk_orx_fopen(std::string_view name, orx_target_name target, orx_direction direction, int fd = -1);
orx_ref vesk_orx_fdopenr(std::string_view name, orx_target_name target, int fd);
orx_ref vesk_orx_openr_iovec(std::string_view name, orx_target_name target, const orx_read_function &read);
/// The archive's next member, which then holds a reference to the archive.
orx_ref vesk_orx_openr_next_archived_file(orx &archive, const orx *previous);

/// Adds a reference to `child`, and to `parent` when the child has no archive yet.
void vesk_orx_mark_parent(orx *child, orx *parent);
/// `includee` lives at least as long as `includer`.
void vesk_orx_record_inclusion(orx *includer, orx *includee);

/// The whole contents of a section without relocations, read once and cached with the handle; the error "Can't read
/// data for section 'S' in file 'F'" when they cannot be read.
byte_view vesk_orx_map_section(asection &section);
/// The file's CRC-32 as debug links use it, computed once; nothing, after a warning, when the file cannot be read.
std::optional<uint32_t> vesk_orx_crc(orx &file);
/// Whether any section has relocations; computed once.
bool vesk_orx_requires_relocations(orx &file);

/// The section's index; the four standard sections follow the file's own (common, undefined, absolute, indirect);
/// -1 for null.
int vesk_orx_section_index(const orx &file, const asection *section);
/// The size of a table with an entry for every index `vesk_orx_section_index` gives.
int vesk_orx_count_sections(const orx &file);

/// The registry of a referenced handle.
registry_fields<orx> &orx_registry(orx &file);

/// Every handle that has the debugger's data, in no particular order.
std::vector<orx *> all_orxs();

/// The table of "maintenance info orxs".
void print_orx_table(ui_out &out);

} // namespace vesk
