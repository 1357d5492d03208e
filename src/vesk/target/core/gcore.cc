/*
 * Saves the debugged process as a core file. The command creates the output file, has
 * write_gcore_file fill it and closes it, each step raising an error if it cannot go on. Filling
 * turns each reported memory region into a "load" section, gives the sections program headers and
 * then copies the memory across. The regions come from the architecture or the target;
 * objfile_find_memory_regions is a walk that can supply them from the loaded object files, the
 * stack and the heap. Both kinds of walk report through the same callback type, where a nonzero
 * answer means stop.
 */
#include "vesk/target/core/gcore.h"

#include "formats/elf/constants.h"
#include "orx/core/architecture.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/completion.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/infcall.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/scalar_conversion.h"

#include "libquarn/format.h"

#include <readline/tilde.h>

#include <algorithm>
#include <cstdio>

namespace vesk {
namespace {

/// The most memory read from the program at once.
constexpr ULONGEST max_copy_bytes = 1024 * 1024;

/// The target format of the core file: the architecture's core-file format, else the executable's.
orx_target_name default_gcore_target() {
  veskarch *arch = target_veskarch();
  if (arch != nullptr && veskarch_gcore_orx_target_p(arch)) return std::string_view(veskarch_gcore_orx_target(arch));
  if (const orx *executable = current_program_space()->eorx) return executable->xvec->name;
  return std::nullopt;
}

/// The architecture record of the core file: the program's, else the executable's.
const orx_arch_info *default_gcore_arch() {
  if (veskarch *arch = target_veskarch())
    if (const orx_arch_info *info = veskarch_orx_arch_info(arch)) return info;
  if (const orx *executable = current_program_space()->eorx) return executable->arch_info;
  error("Can't find orx architecture for corefile (need execfile).");
}

/// Whether a loaded object file holds the segment's bytes, so that they need not be saved: one of its sections,
/// with its bounds rounded outward to its alignment, contains the segment or lies inside it.
bool segment_is_in_object_file(CORE_ADDR start, unsigned long size) {
  for (const auto &file : current_program_space()->objfiles) {
    // A separate debug file accompanies another object file, and one flagged as in memory has no
    // copy on disk from which the bytes could be fetched later.
    if (file->separate_debug_objfile_backlink != nullptr || file->oorx == nullptr ||
        file->oorx->flags.any(ORX_IN_MEMORY))
      continue;
    for (const obj_section &section : file->sections) {
      // A section from 0x401010 to 0x4017f4 with alignment power 12 is widened to run from
      // 0x401000 to 0x402000, so a segment of 0x1000 bytes at 0x401000 counts as held by the file.
      const CORE_ADDR alignment = CORE_ADDR(1) << section.the_orx_section->alignment_power;
      const CORE_ADDR begin = section.addr() & ~(alignment - 1);
      const CORE_ADDR end = (section.endaddr() + alignment - 1) & ~(alignment - 1);
      if ((begin <= start && start + size <= end) || (start <= begin && end <= start + size)) return true;
    }
  }
  return false;
}

/// One "load" section for a segment; 1 ends the walk.
int gcore_create_callback(orx &file, CORE_ADDR start, unsigned long size, int read, int write, int exec, int modified) {
  const bool verbose = common().info_verbose;
  if (!read && !write && !exec && !modified) {
    if (verbose)
      fprintf_filtered(*vesk_stdout(), "Ignore segment, %s bytes at %s\n", plongest(LONGEST(size)),
                       paddress(target_veskarch(), start));
    return 0;
  }
  section_flags flags = SEC_ALLOC | SEC_HAS_CONTENTS | SEC_LOAD;
  // An unchanged read-only segment that an object file holds, such as program code, loses its
  // contents but not its place: the section and its header are still made, and gcore_copy_callback
  // passes it over. A writable or modified segment, or one that solib_keep_data_in_core claims, is
  // saved in full.
  if (!write && !modified && !solib_keep_data_in_core(start, size) && segment_is_in_object_file(start, size))
    flags &= ~(SEC_HAS_CONTENTS | SEC_LOAD);
  if (!write) flags |= SEC_READONLY;
  flags |= exec ? SEC_CODE : SEC_DATA;
  // The segments share the name "load", which make_output_phdrs and gcore_copy_callback look for,
  // so the call has to allow duplicate names.
  asection *section = orx_make_section_anyway_with_flags(file, "load", flags);
  if (section == nullptr) {
    warning("Couldn't make gcore segment: %s", orx_errmsg());
    return 1;
  }
  if (verbose)
    fprintf_filtered(*vesk_stdout(), "Save segment, %s bytes at %s\n", plongest(LONGEST(size)),
                     paddress(target_veskarch(), start));
  (void)orx_set_section_size(*section, size);
  section->vma = start;
  section->lma = 0;
  section->alignment_power = 0;
  return 0;
}

void gcore_memory_sections(orx &file) {
  const find_memory_region_ftype callback = [&file](CORE_ADDR start, unsigned long size, int read, int write, int exec,
                                                    int modified) {
    return gcore_create_callback(file, start, size, read, write, exec, modified);
  };
  // The architecture's walk is preferred; the target's is used when there is none or when it
  // returns nonzero.
  veskarch *arch = target_veskarch();
  if (arch != nullptr && veskarch_find_memory_regions_p(arch) && veskarch_find_memory_regions(arch, callback) == 0)
    return;
  if (target_find_memory_regions(callback) != 0) error("gcore: failed to get corefile memory sections from target.");
}

/// One program header for each section, with that section alone.
void make_output_phdrs(orx &file) {
  // Must run once the sections exist, since one made later would get no header. A read-only "load"
  // section with code becomes PT_LOAD with PF_R and PF_X; a writable one with data gets PF_R and
  // PF_W.
  for (asection &section : file.sections) {
    const std::string_view name = section.name;
    const uint32_t type = name.starts_with("load") ? PT_LOAD : name.starts_with("note") ? PT_NOTE : PT_NULL;
    uint32_t flags = PF_R;
    if (!section.flags.any(SEC_READONLY)) flags |= PF_W;
    if (section.flags.any(SEC_CODE)) flags |= PF_X;
    asection *const sections[] = {&section};
    (void)orx_record_phdr(file, {.type = type, .flags = flags, .sections = sections});
  }
}

/// Copies a "load" section's memory from the program.
void gcore_copy_callback(asection &section) {
  if (!std::string_view(section.name).starts_with("load") || !section.flags.any(SEC_HAS_CONTENTS)) return;
  // One buffer serves all the pieces: a section of 2.5 MiB is copied as 1 MiB, 1 MiB and 0.5 MiB.
  // A failed read or write gives up the rest of this section with a warning, and write_gcore_file
  // goes on to the next.
  std::vector<uint8_t> buffer(std::min<ULONGEST>(section.size, max_copy_bytes));
  for (ULONGEST offset = 0; offset < section.size;) {
    const ULONGEST count = std::min<ULONGEST>(section.size - offset, max_copy_bytes);
    if (!target_read_memory(CORE_ADDR(section.vma + offset), buffer.data(), count)) {
      warning("Memory read failed for corefile section, %s bytes at %s.", plongest(LONGEST(count)),
              paddress(target_veskarch(), CORE_ADDR(section.vma)));
      return;
    }
    if (!orx_set_section_contents(section, {buffer.data(), size_t(count)}, ufile_ptr(offset))) {
      warning("Failed to write corefile contents (%s).", orx_errmsg());
      return;
    }
    offset += count;
  }
}

/// The process's break, as the program's own "sbrk (0)" reports it.
std::optional<CORE_ADDR> call_target_sbrk(int increment) {
  // Runs code in the debugged process, so it needs a live one; derive_heap_segment checks that
  // first. "_sbrk" is tried when "sbrk" has no symbol, and nullopt means that neither was found or
  // the call gave no value.
  const char *name = "sbrk";
  if (!lookup_minimal_symbol(name)) {
    name = "_sbrk";
    if (!lookup_minimal_symbol(name)) return std::nullopt;
  }
  objfile *found = nullptr;
  const value_ref_ptr function = find_function_in_inferior(name, &found);
  if (!function) return std::nullopt;
  const value_ref_ptr argument = value_from_longest(get_builtin_type(target_veskarch()).builtin_int, increment);
  value *const arguments[] = {argument.get()};
  const value_ref_ptr result = call_function_by_hand(*function, arguments);
  if (!result) return std::nullopt;
  return value_as_address(*result);
}

/// The stack between the current frame and the outermost one.
int derive_stack_segment(const find_memory_region_ftype &function) {
  if (!target_has_stack() || !target_has_registers()) return 0;
  frame_info *frame = get_current_frame();
  if (frame == nullptr) return 0;
  veskarch *arch = get_frame_arch(frame);
  CORE_ADDR top = get_frame_base(frame);
  const CORE_ADDR sp = get_frame_sp(frame);
  // The stack pointer may lie further in than the frame's base, and the bytes between them must be
  // saved too.
  if (veskarch_inner_than(arch, sp, top)) top = sp;
  while (frame_info *outer = get_prev_frame(frame)) frame = outer;
  CORE_ADDR bottom = get_frame_base(frame);
  // Where the stack grows upward the innermost address is the higher one, so the two are swapped
  // to keep the size from wrapping. With sp at 0x7ffe1000 and the outermost base at 0x7ffe3000,
  // the segment starts at 0x7ffe1000 and has 0x2000 bytes.
  if (top > bottom) std::swap(top, bottom);
  return function(top, static_cast<unsigned long>(bottom - top), 1, 1, 0, 1);
}

/// The heap between the end of the executable's data and the program's break.
int derive_heap_segment(const find_memory_region_ftype &function) {
  orx *executable = current_program_space()->eorx;
  if (!target_has_execution_current() || executable == nullptr) return 0;
  // Becomes the highest end among the data sections and ".bss". With that at 0x604000 and a break
  // of 0x625000, the heap segment starts at 0x604000 and has 0x21000 bytes.
  CORE_ADDR top_of_data = 0;
  for (asection &section : executable->sections)
    if (section.flags.any(SEC_DATA) || section.name == ".bss")
      top_of_data = std::max<CORE_ADDR>(top_of_data, CORE_ADDR(section.vma + section.size));
  const std::optional<CORE_ADDR> top_of_heap = call_target_sbrk(0);
  // A break that is unknown or not above the data gives no segment, which also keeps the
  // subtraction below from wrapping.
  if (!top_of_heap || *top_of_heap == 0 || *top_of_heap == 0xffffffff || *top_of_heap <= top_of_data) return 0;
  return function(top_of_data, static_cast<unsigned long>(*top_of_heap - top_of_data), 1, 1, 0, 1);
}

std::string tilde_expanded(const char *name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name));
  return expanded ? std::string(expanded.get()) : std::string(name);
}

void gcore_command(command_args args, int) {
  if (!target_has_execution_current()) error("You can't do that without a process to debug.");
  const std::string name =
      args != nullptr && *args != '\0' ? tilde_expanded(args) : ::format("core.%d", ptid_get_pid(inferior_ptid()));
  if (common().info_verbose) fprintf_filtered(*vesk_stdout(), "Opening corefile '%s' for output.\n", name);
  // A file dropped before it is closed leaves nothing behind.
  std::unique_ptr<orx> file = create_gcore_orx(name);
  write_gcore_file(*file);
  close_gcore_orx(std::move(file));
  fprintf_filtered(*vesk_stdout(), "Saved corefile %s\n", name);
}

} // namespace

std::unique_ptr<orx> create_gcore_orx(const std::string &filename) {
  // Has to come before orx_openw, which opens the same name for output.
  refuse_to_overwrite_input(filename);
  std::unique_ptr<orx> file = orx_openw(vesk_orx_library(), filename, default_gcore_target());
  if (!file) error("Failed to open '%s' for output.", filename);
  const orx_arch_info *arch = default_gcore_arch();
  if (!orx_set_format(*file, orx_core) || !orx_set_arch_mach(*file, arch->arch, 0))
    error("Failed to open '%s' for output.", filename);
  return file;
}

// The order matters. Notes are made first, so a target without them fails before any memory is
// walked; the memory sections follow, then the headers for all of them, and contents come last,
// when the sizes are set. Failing to write the notes is only a warning.
void write_gcore_file(orx &file) {
  veskarch *arch = target_veskarch();
  std::vector<uint8_t> notes = arch != nullptr && veskarch_make_corefile_notes_p(arch)
                                   ? veskarch_make_corefile_notes(arch, file)
                                   : target_make_corefile_notes(file);
  if (notes.empty()) error("Target does not support core file generation.");

  asection *note_section =
      orx_make_section_anyway_with_flags(file, "note0", SEC_HAS_CONTENTS | SEC_READONLY | SEC_ALLOC);
  if (note_section == nullptr) error("Failed to create 'note' section for corefile: %s", orx_errmsg());
  note_section->vma = 0;
  note_section->alignment_power = 0;
  (void)orx_set_section_size(*note_section, notes.size());

  gcore_memory_sections(file);
  make_output_phdrs(file);
  for (asection &section : file.sections) gcore_copy_callback(section);
  if (!orx_set_section_contents(*note_section, notes)) warning("writing note section (%s)", orx_errmsg());
}

void close_gcore_orx(std::unique_ptr<orx> file) {
  // Copied first, because the file object is handed over to orx_close and the error message still
  // needs its name.
  const std::string name = file->filename;
  if (!orx_close(std::move(file))) error("Failed to write corefile '%s': %s", name, orx_errmsg());
}

int objfile_find_memory_regions(const find_memory_region_ftype &function) {
  for (const auto &file : current_program_space()->objfiles) {
    if (file->separate_debug_objfile_backlink != nullptr) continue;
    for (const obj_section &section : file->sections) {
      const asection &s = *section.the_orx_section;
      if (!s.flags.any(SEC_ALLOC | SEC_LOAD)) continue;
      // The last argument marks the section as modified, so gcore_create_callback keeps the
      // contents even of read-only ones. A nonzero answer stops the walk and becomes the result.
      if (const int result = function(section.addr(), static_cast<unsigned long>(s.size), 1, !s.flags.any(SEC_READONLY),
                                      s.flags.any(SEC_CODE), 1))
        return result;
    }
  }
  // What the stack and the heap answer does not end the walk.
  derive_stack_segment(function);
  derive_heap_segment(function);
  return 0;
}

void _initialize_gcore() {
  cmd_list_element *c =
      add_com("generate-core-file", class_files, gcore_command,
              "Save a core file with the current state of the debugged process.\nArgument is optional filename.  "
              "Default filename is 'core.<process_id>'.");
  set_cmd_completer(c, filename_completer);
  add_com_alias("gcore", "generate-core-file", class_files, true);
  // Gives the exec layer the walk over object files as its way to list memory regions.
  exec_set_find_memory_regions(objfile_find_memory_regions);
}

} // namespace vesk
