/*
 * Turns the images of run-time compiled code that the program announces into object-file records,
 * and frees them again. jit_breakpoint_re_set_internal finds the two protocol symbols and places
 * the breakpoint; jit_event_handler reads the descriptor at a hit and registers or frees a record,
 * while jit_inferior_init catches up on entries listed earlier. An image goes to the loaded JIT
 * reader first, and to the ordinary symbol reader when that does not take it. State hangs on the
 * program space (symbols and breakpoint) and on the records (the entry address that ties them to
 * the program's list); observers clear it on exit and on breakpoint deletion.
 */
#include "vesk/readers/jit/jit.h"

#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/readers/jit/jit_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <set>
#include <vector>

namespace vesk {
namespace {

constexpr std::string_view jit_break_name = "__jit_debug_register_code";
constexpr std::string_view jit_descriptor_name = "__jit_debug_descriptor";

/// What the program space knows of the program's protocol symbols and of the breakpoint on them.
struct jit_program_space_data {
  /// The record that defines both symbols; null until they are found.
  objfile *objfile = nullptr;
  /// Where the JIT-event breakpoint stands; 0 when there is none.
  CORE_ADDR cached_code_address = 0;
  // Not owned here: jit_breakpoint_deleted clears it together with cached_code_address, so the two
  // are set or unset as a pair.
  breakpoint *jit_breakpoint = nullptr;
};

// Tied to a record by jit_objfile_key. A record plays one of two parts: it defines the protocol
// symbols, or it was made from a code entry and carries that entry's address.
struct jit_objfile_data {
  /// Set only on the record that defines them.
  const minimal_symbol *register_code = nullptr, *descriptor = nullptr;
  /// The code entry the record was made from; 0 for an ordinary record.
  CORE_ADDR addr = 0;
};

registry_key<program_space, jit_program_space_data> jit_program_space_key;

void jit_objfile_data_free(objfile &record, jit_objfile_data &data) {
  // The record that held the protocol symbols goes: they are looked for again, but the breakpoint stays cached.
  if (data.register_code == nullptr || record.pspace == nullptr) return;
  // The comparison keeps a space that already points to another defining record untouched.
  if (jit_program_space_data *space = record.pspace->registry_data.get(jit_program_space_key))
    if (space->objfile == &record) space->objfile = nullptr;
}

registry_key<objfile, jit_objfile_data> jit_objfile_key(jit_objfile_data_free);

// Makes the data on first request. Clean-up and lookup paths use get instead, and take a null
// result as "nothing known".
jit_program_space_data &get_jit_program_space_data() {
  return current_program_space()->registry_data.emplace(jit_program_space_key);
}

jit_objfile_data &get_jit_objfile_data(objfile &record) { return record.registry_data.emplace(jit_objfile_key); }

/// The architectures that have the JIT unwinder already.
std::set<const veskarch *> &unwinder_registered() {
  static std::set<const veskarch *> registered;
  return registered;
}

// Only the printing depends on the setting: the arguments, such as a paddress call, are evaluated
// at the call either way.
template <class... Args> void jit_log(format_string<Args...> format, const Args &...arguments) {
  if (jit_debug()) fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

type *data_pointer_type(veskarch *arch) { return get_builtin_type(arch).builtin_data_ptr; }

/// Places the breakpoint on the registration function: 0 when one was placed now, 1 otherwise.
int jit_breakpoint_re_set_internal(veskarch *arch, jit_program_space_data &space) {
  // The symbols are looked up only while no record is known. jit_objfile_data_free resets the
  // pointer when that record goes, which brings the next call back into this branch.
  if (space.objfile == nullptr) {
    const bound_minimal_symbol reg = lookup_minimal_symbol_and_objfile(jit_break_name);
    if (!reg || reg.minsym->address() == 0) return 1;
    // The descriptor is looked for in the record that defines the function, so that the pair
    // belongs to one image. Nothing is stored before both are found with an address other than 0.
    const bound_minimal_symbol desc = lookup_minimal_symbol(jit_descriptor_name, nullptr, reg.objfile);
    if (!desc || desc.minsym->address() == 0) return 1;
    jit_objfile_data &data = get_jit_objfile_data(*reg.objfile);
    data.register_code = reg.minsym;
    data.descriptor = desc.minsym;
    space.objfile = reg.objfile;
  }
  // The address is asked for on each call and not taken from the cache, so that a symbol that has
  // moved since is noticed by the comparison below.
  const CORE_ADDR addr = get_jit_objfile_data(*space.objfile).register_code->address();
  jit_log("jit_breakpoint_re_set_internal, breakpoint_addr = %s\n", paddress(arch, addr));
  if (space.cached_code_address == addr) return 1;
  // The deletion has to come before the two assignments: jit_breakpoint_deleted clears both fields
  // for the old breakpoint and would otherwise wipe out the new values.
  if (space.jit_breakpoint != nullptr) delete_breakpoint(space.jit_breakpoint);
  space.cached_code_address = addr;
  space.jit_breakpoint = create_jit_event_breakpoint(arch, addr);
  return 0;
}

// Nothing is returned while the symbols are unknown or the memory cannot be read; callers then do
// nothing. A failed read prints a message here, whereas jit_read_code_entry raises an error.
std::optional<jit_descriptor> jit_read_descriptor(veskarch *arch, jit_program_space_data &space) {
  if (space.objfile == nullptr) return std::nullopt;
  const jit_objfile_data *data = space.objfile->registry_data.get(jit_objfile_key);
  if (data == nullptr || data->descriptor == nullptr) return std::nullopt;
  const CORE_ADDR addr = data->descriptor->address();
  jit_log("jit_read_descriptor, descriptor_addr = %s\n", paddress(arch, addr));
  // Two 4-byte numbers and two pointers: 24 bytes with 8-byte pointers, 16 with 4-byte ones.
  std::vector<uint8_t> bytes(8 + 2 * data_pointer_type(arch)->length);
  if (!target_read_memory(addr, bytes.data(), bytes.size())) {
    printf_unfiltered("Unable to read JIT descriptor from remote memory\n");
    return std::nullopt;
  }
  return jit_decode_descriptor(bytes.data(), arch);
}

jit_code_entry jit_read_code_entry(veskarch *arch, CORE_ADDR entry_addr) {
  std::vector<uint8_t> bytes(jit_code_entry_size(arch));
  if (!target_read_memory(entry_addr, bytes.data(), bytes.size()))
    error("Unable to read JIT code entry from remote memory!");
  return jit_decode_code_entry(bytes.data(), arch);
}

/// Reads the image from the target as far as it can be read, a piece at a time, so that a size the target made up
/// costs no more memory than the target actually gives; nothing when a piece cannot be read.
std::optional<std::vector<uint8_t>> read_image(const jit_code_entry &entry) {
  constexpr uint64_t piece = uint64_t{64} * 1024;
  std::vector<uint8_t> image;
  // A size of 150000 is read as 65536, 65536 and 18928 bytes. A size of 0 skips the loop and gives
  // an empty image, which is not the same as no image.
  for (uint64_t done = 0; done < entry.symfile_size;) {
    quit_if_interrupted();
    const uint64_t count = std::min(piece, entry.symfile_size - done);
    image.resize(size_t(done + count));
    if (!target_read_memory(entry.symfile_addr + done, image.data() + done, size_t(count))) return std::nullopt;
    done += count;
  }
  return image;
}

// False means that the caller has to try the ordinary reader: no JIT reader is loaded, the image
// could not be read, or the reader refused it. On success the record was made by the reader's
// object-close call-back, which also notes the entry address.
bool jit_reader_try_read_symtab(const jit_code_entry &entry, CORE_ADDR entry_addr) {
  if (!jit_reader_loaded()) return false;
  std::optional<std::vector<uint8_t>> image;
  if (catch_exception(RETURN_MASK_ALL, [&] { image = read_image(entry); }) || !image) {
    jit_log("Could not read symtab using the loaded JIT reader.\n");
    return false;
  }
  if (!jit_reader_read_image(*image, entry_addr)) {
    jit_log("Could not read symtab using the loaded JIT reader.\n");
    return false;
  }
  return true;
}

void jit_orx_try_read_symtab(const jit_code_entry &entry, CORE_ADDR entry_addr, veskarch *arch) {
  jit_log("jit_register_code, symfile_addr = %s, symfile_size = %s\n", paddress(arch, entry.symfile_addr),
          pulongest(entry.symfile_size));
  const CORE_ADDR image = entry.symfile_addr;
  const uint64_t size = entry.symfile_size;
  // The image is read from the program's memory, clipped to its length.
  const orx_read_function read = [image, size](byte_span buffer, ufile_ptr position) -> std::optional<size_t> {
    // Position and size are compared before the subtraction, which is unsigned and would wrap
    // round past the end. With a size of 100, a request for 64 bytes at position 80 gives 20, and
    // one at 100 gives 0.
    if (position >= size) return 0;
    const size_t count = size_t(std::min<uint64_t>(buffer.size(), size - position));
    if (!target_read_memory(image + position, buffer.data(), count)) return std::nullopt;
    return count;
  };
  orx_ref handle = vesk_orx_openr_iovec("<in-memory>", vesk_orx_user_format(), read);
  if (!handle) {
    printf_unfiltered("Error opening JITed symbol file, ignoring it.\n");
    return;
  }
  if (!orx_check_format(*handle, orx_object)) {
    printf_unfiltered("JITed symbol file is not an object file, ignoring it.\n");
    return;
  }
  // A mismatch only warns; the image is still read.
  if (const orx_arch_info *wanted = veskarch_orx_arch_info(arch);
      wanted != nullptr && wanted->compatible(*handle->arch_info) != wanted)
    warning("JITed object file architecture %s is not compatible with target architecture %s.",
            handle->printable_name(), wanted->printable_name);

  // Each section that is allocated or loaded is listed at the address that the image itself gives
  // it.
  section_addr_info addrs;
  for (asection &section : handle->sections)
    if (section.flags.any(SEC_ALLOC | SEC_LOAD))
      addrs.other_sections.push_back({.addr = section.vma,
                                      .name = std::string(section.name),
                                      .sectindex = vesk_orx_section_index(*handle, &section)});
  objfile *record =
      symbol_file_add_from_orx(*handle, handle->filename, 0, &addrs, OBJF_SOLIB | OBJF_NOT_FILENAME, nullptr);
  // This note is what makes the record a JIT record: jit_find_objf_with_entry_addr and the exit
  // hook recognise it by the address alone.
  if (record != nullptr) get_jit_objfile_data(*record).addr = entry_addr;
}

void jit_register_code(veskarch *arch, CORE_ADDR entry_addr, const jit_code_entry &entry) {
  jit_log("jit_register_code, symfile_addr = %s, symfile_size = %s\n", paddress(arch, entry.symfile_addr),
          pulongest(entry.symfile_size));
  if (jit_reader_try_read_symtab(entry, entry_addr)) return;
  jit_orx_try_read_symtab(entry, entry_addr, arch);
}

/// The first record of the current program space made from the entry at `entry_addr`.
objfile *jit_find_objf_with_entry_addr(CORE_ADDR entry_addr) {
  for (const auto &record : current_program_space()->objfiles)
    if (const jit_objfile_data *data = record->registry_data.get(jit_objfile_key); data && data->addr == entry_addr)
      return record.get();
  return nullptr;
}

void jit_inferior_init(veskarch *arch) {
  jit_log("jit_inferior_init\n");
  // The set lets each architecture get the unwinder once, however many programs are started with
  // it.
  if (unwinder_registered().insert(arch).second) frame_unwind_prepend_unwinder(arch, &jit_frame_unwind());
  jit_program_space_data &space = get_jit_program_space_data();
  // The breakpoint may stand already, placed when the program's symbols were read; code that the program registered
  // before the debugger came is still to be read then.
  if (jit_breakpoint_re_set_internal(arch, space) != 0 && space.jit_breakpoint == nullptr) return;
  const std::optional<jit_descriptor> descriptor = jit_read_descriptor(arch, space);
  if (!descriptor) return;
  // The entries are read by the layout of version 1, so another version ends the work before the
  // list is touched.
  if (descriptor->version != 1) {
    printf_unfiltered("Unsupported JIT protocol version %ld in descriptor (expected 1)\n", long(descriptor->version));
    return;
  }
  jit_walk_code_entries(
      descriptor->first_entry, [&](CORE_ADDR address) { return jit_read_code_entry(arch, address); },
      [&](CORE_ADDR address, const jit_code_entry &entry) {
        // Entries that already have a record are skipped, so running this again for the same list
        // does not add them twice.
        if (jit_find_objf_with_entry_addr(address) == nullptr) jit_register_code(arch, address, entry);
      });
}

// The doomed records are gathered first and freed after the walk, so that freeing one cannot
// disturb the iteration over the space's records.
void jit_inferior_exit_hook(inferior *) {
  std::vector<objfile *> doomed;
  for (const auto &record : current_program_space()->objfiles)
    if (const jit_objfile_data *data = record->registry_data.get(jit_objfile_key); data && data->addr != 0)
      doomed.push_back(record.get());
  for (objfile *record : doomed) free_objfile(record);
}

// Runs for deleted breakpoints of every type and keeps to JIT-event ones. With the cached address
// back at 0, the next re-set places a breakpoint again instead of taking the old address for a
// standing one.
void jit_breakpoint_deleted(breakpoint *b) {
  if (b->type != bp_jit_event) return;
  for (const auto &location : b->loc) {
    if (location->pspace == nullptr) continue;
    jit_program_space_data *space = location->pspace->registry_data.get(jit_program_space_key);
    if (space != nullptr && space->jit_breakpoint == b) {
      space->cached_code_address = 0;
      space->jit_breakpoint = nullptr;
    }
  }
}

} // namespace

unsigned &jit_debug() {
  static unsigned level = 0;
  return level;
}

jit_descriptor jit_decode_descriptor(const uint8_t *bytes, veskarch *arch) {
  type *pointer = data_pointer_type(arch);
  const orx_endian order = veskarch_byte_order(arch);
  // The pointers follow the two 4-byte numbers: with 4-byte pointers relevant_entry is at 8 and
  // first_entry at 12, with 8-byte ones at 8 and 16.
  const size_t ptr_size = pointer->length;
  return {.version = uint32_t(extract_unsigned_integer(bytes, 4, order)),
          .action_flag = uint32_t(extract_unsigned_integer(bytes + 4, 4, order)),
          .relevant_entry = extract_typed_address(bytes + 8, pointer),
          .first_entry = extract_typed_address(bytes + 8 + ptr_size, pointer)};
}

size_t jit_code_entry_size(veskarch *arch) {
  const size_t ptr_size = data_pointer_type(arch)->length;
  // At least 1, as the rounding below divides by it.
  const size_t align = std::max(1, veskarch_long_long_align_bit(arch) / 8);
  // With 4-byte pointers and an alignment of 8, the 12 pointer bytes are padded to 16 and the
  // entry takes 24; with an alignment of 4 it takes 20. With 8-byte pointers no padding is needed
  // up to an alignment of 8, and it takes 32.
  return (3 * ptr_size + align - 1) / align * align + 8;
}

jit_code_entry jit_decode_code_entry(const uint8_t *bytes, veskarch *arch) {
  type *pointer = data_pointer_type(arch);
  const size_t ptr_size = pointer->length;
  // The size field is the entry's last 8 bytes, so its offset follows from the padded length, not
  // from the three pointers: 16 where 4-byte pointers meet an alignment of 8.
  const size_t size_at = jit_code_entry_size(arch) - 8;
  return {.next_entry = extract_typed_address(bytes, pointer),
          .prev_entry = extract_typed_address(bytes + ptr_size, pointer),
          .symfile_addr = extract_typed_address(bytes + 2 * ptr_size, pointer),
          .symfile_size = extract_unsigned_integer(bytes + size_at, 8, veskarch_byte_order(arch))};
}

void jit_walk_code_entries(CORE_ADDR first, const std::function<jit_code_entry(CORE_ADDR)> &read,
                           const std::function<void(CORE_ADDR, const jit_code_entry &)> &visit) {
  // The list lives in the program's memory: an entry seen before means it has a loop, which ends the walk.
  std::set<CORE_ADDR> seen;
  // For a list A, B, A both entries are visited once and the second A ends the loop. The entry is
  // a local copy, so the link to the next one is the one read before the visit.
  for (CORE_ADDR address = first; address != 0 && seen.insert(address).second;) {
    quit_if_interrupted();
    const jit_code_entry entry = read(address);
    visit(address, entry);
    address = entry.next_entry;
  }
}

// Asks with get, so that a mere question does not attach data to an ordinary record.
CORE_ADDR jit_objfile_entry_address(objfile &record) {
  const jit_objfile_data *data = record.registry_data.get(jit_objfile_key);
  return data ? data->addr : 0;
}

void set_jit_objfile_entry_address(objfile &record, CORE_ADDR address) { get_jit_objfile_data(record).addr = address; }

void jit_breakpoint_re_set() { (void)jit_breakpoint_re_set_internal(target_veskarch(), get_jit_program_space_data()); }

void jit_inferior_created_hook() { jit_inferior_init(target_veskarch()); }

// The descriptor is read afresh at each hit, because the program rewrites it for each
// announcement.
void jit_event_handler(veskarch *arch) {
  const std::optional<jit_descriptor> descriptor = jit_read_descriptor(arch, get_jit_program_space_data());
  if (!descriptor) return;
  switch (descriptor->action_flag) {
  case JIT_NOACTION: break;
  case JIT_REGISTER:
    jit_register_code(arch, descriptor->relevant_entry, jit_read_code_entry(arch, descriptor->relevant_entry));
    break;
  case JIT_UNREGISTER:
    // Only the entry's address is compared and its memory is not read, so a record can be freed
    // whatever the entry holds by now.
    if (objfile *record = jit_find_objf_with_entry_addr(descriptor->relevant_entry))
      free_objfile(record);
    else
      printf_unfiltered("Unable to find JITed code entry at address: %s\n", paddress(arch, descriptor->relevant_entry));
    break;
  default: error("Unknown action_flag value in JIT descriptor!");
  }
}

void _initialize_jit() {
  command_tables &t = tables();
  add_setshow_zuinteger_cmd("jit", class_maintenance, &jit_debug(), "Set JIT debugging.", "Show JIT debugging.",
                            "When non-zero, JIT debugging is enabled.", {}, show_sentence("JIT debugging is %s.\n"),
                            t.setdebuglist, t.showdebuglist);
  // The first observer frees the JIT records when the program ends, the second forgets a
  // breakpoint that is deleted by whatever path.
  observers().inferior_exit.attach(jit_inferior_exit_hook);
  observers().breakpoint_deleted.attach(jit_breakpoint_deleted);
}

} // namespace vesk
