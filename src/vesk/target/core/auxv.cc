/*
 * Reads, caches, searches and prints the auxiliary vector, the tag and value pairs that the
 * operating system hands a program at startup. Searches and listings take the raw bytes from a
 * per-program cache, filled on first use by reading TARGET_OBJECT_AUXV, and step through them with
 * the target's own parser. The raw transfer function at the end prefers the dynamic linker's copy
 * for an attached process and falls back to the process file system. Observers drop the cache when
 * a program appears, exits or changes its executable.
 */
#include "vesk/target/core/auxv.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include "libquarn/format.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

/// The largest block the dynamic linker's vector is read in.
constexpr ULONGEST max_block_bytes = 1024;

/// The cached vector of a program.
struct auxv_info {
  /// The bytes read, or -1 when reading failed.
  long length = 0;
  // Empty when the length is -1; otherwise it holds exactly that many bytes.
  std::vector<uint8_t> data;
};

const registry_key<inferior, auxv_info> &auxv_key() {
  static const registry_key<inferior, auxv_info> key;
  return key;
}

// Accepts null as nothing to do. After a reset the next search or listing reads the vector again.
void invalidate_auxv_cache(inferior *program) {
  if (program != nullptr) program->registry_data.reset(auxv_key());
}

// The cache belongs to the current program, and the target is consulted only on a miss. A failed
// read is cached too, as length -1, so it is not retried until an observer resets the entry. The
// reference points into the program's registry data and must not be kept across such a reset.
const auxv_info &get_auxv_inferior_data(target_ops &ops) {
  inferior &program = *current_inferior();
  if (const auxv_info *cached = program.registry_data.get(auxv_key())) return *cached;
  auxv_info info;
  if (auto data = target_read_alloc(ops, TARGET_OBJECT_AUXV, nullptr)) {
    info.length = long(data->size());
    info.data = std::move(*data);
  } else {
    info.length = -1;
  }
  return program.registry_data.set(auxv_key(), std::move(info));
}

enum class auxv_format { dec, hex, str };

struct auxv_tag {
  CORE_ADDR tag;
  const char *name;
  const char *description;
  auxv_format format;
};

constexpr auxv_format dec = auxv_format::dec, hex = auxv_format::hex, str = auxv_format::str;

// Looked up by tag, never by position, since the numbers have gaps: 25 is followed by 31, and 37
// by 2000.
constexpr auxv_tag known_tags[] = {
    {0, "AT_NULL", "End of vector", hex},
    {1, "AT_IGNORE", "Entry should be ignored", hex},
    {2, "AT_EXECFD", "File descriptor of program", dec},
    {3, "AT_PHDR", "Program headers for program", hex},
    {4, "AT_PHENT", "Size of program header entry", dec},
    {5, "AT_PHNUM", "Number of program headers", dec},
    {6, "AT_PAGESZ", "System page size", dec},
    {7, "AT_BASE", "Base address of interpreter", hex},
    {8, "AT_FLAGS", "Flags", hex},
    {9, "AT_ENTRY", "Entry point of program", hex},
    {10, "AT_NOTELF", "Program is not ELF", dec},
    {11, "AT_UID", "Real user ID", dec},
    {12, "AT_EUID", "Effective user ID", dec},
    {13, "AT_GID", "Real group ID", dec},
    {14, "AT_EGID", "Effective group ID", dec},
    {15, "AT_PLATFORM", "String identifying platform", str},
    {16, "AT_HWCAP", "Machine-dependent CPU capability hints", hex},
    {17, "AT_CLKTCK", "Frequency of times()", dec},
    {18, "AT_FPUCW", "Used FPU control word", dec},
    {19, "AT_DCACHEBSIZE", "Data cache block size", dec},
    {20, "AT_ICACHEBSIZE", "Instruction cache block size", dec},
    {21, "AT_UCACHEBSIZE", "Unified cache block size", dec},
    {22, "AT_IGNOREPPC", "Entry should be ignored", dec},
    {23, "AT_SECURE", "Boolean, was exec setuid-like?", dec},
    {24, "AT_BASE_PLATFORM", "String identifying base platform", str},
    {25, "AT_RANDOM", "Address of 16 random bytes", hex},
    {31, "AT_EXECFN", "File name of executable", str},
    {32, "AT_SYSINFO", "Special system info/entry points", hex},
    {33, "AT_SYSINFO_EHDR", "System-supplied DSO's ELF header", hex},
    {34, "AT_L1I_CACHESHAPE", "L1 Instruction cache information", hex},
    {35, "AT_L1D_CACHESHAPE", "L1 Data cache information", hex},
    {36, "AT_L2_CACHESHAPE", "L2 cache information", hex},
    {37, "AT_L3_CACHESHAPE", "L3 cache information", hex},
    {2000, "AT_SUN_UID", "Effective user ID", dec},
    {2001, "AT_SUN_RUID", "Real user ID", dec},
    {2002, "AT_SUN_GID", "Effective group ID", dec},
    {2003, "AT_SUN_RGID", "Real group ID", dec},
    {2004, "AT_SUN_LDELF", "Dynamic linker's ELF header", hex},
    {2005, "AT_SUN_LDSHDR", "Dynamic linker's section headers", hex},
    {2006, "AT_SUN_LDNAME", "String giving name of dynamic linker", str},
    {2007, "AT_SUN_LPAGESZ", "Large pagesize", dec},
    {2008, "AT_SUN_PLATFORM", "Platform name string", str},
    {2009, "AT_SUN_HWCAP", "Machine-dependent CPU capability hints", hex},
    {2010, "AT_SUN_IFLUSH", "Should flush icache?", dec},
    {2011, "AT_SUN_CPU", "CPU name string", str},
    {2012, "AT_SUN_EMUL_ENTRY", "COFF entry point address", hex},
    {2013, "AT_SUN_EMUL_EXECFD", "COFF executable file descriptor", dec},
    {2014, "AT_SUN_EXECNAME", "Canonicalized file name given to execve", str},
    {2015, "AT_SUN_MMU", "String for name of MMU module", str},
    {2016, "AT_SUN_LDDATA", "Dynamic linker's data segment address", hex},
    {2017, "AT_SUN_AUXFLAGS", "AF_SUN_ flags passed from the kernel", hex},
};

constexpr auxv_tag unknown_tag = {0, "???", "", hex};

const auxv_tag &describe(CORE_ADDR tag) {
  const auto *found = std::ranges::find(known_tags, tag, &auxv_tag::tag);
  return found != std::end(known_tags) ? *found : unknown_tag;
}

/// The vector through the dynamic linker's `_dl_auxv`, which points at it; -1 when that cannot be read.
int64_t ld_so_xfer_auxv(uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset, ULONGEST length) {
  veskarch *arch = target_veskarch();
  type *pointer_type = get_builtin_type(arch).builtin_data_ptr;
  const size_t pointer_size = pointer_type->length;
  const size_t pair_size = 2 * pointer_size;
  const orx_endian order = veskarch_byte_order(arch);

  const bound_minimal_symbol symbol = lookup_minimal_symbol("_dl_auxv");
  // The size check makes sure that the symbol is one pointer wide before its contents are taken
  // for an address.
  if (!symbol || symbol.minsym->size != pointer_size) return TARGET_XFER_E_IO;
  std::vector<uint8_t> word(pointer_size);
  if (!target_read_memory(symbol.address(), word.data(), pointer_size)) return TARGET_XFER_E_IO;
  const CORE_ADDR vector = extract_typed_address(word.data(), pointer_type);
  // A null pointer means there is no vector to follow. Like the failures above, this returns
  // TARGET_XFER_E_IO, which makes memory_xfer_auxv try the process file system.
  if (vector == 0) return TARGET_XFER_E_IO;
  const CORE_ADDR start = vector + offset;

  // A write does not look for the end marker: either the whole length is written or the transfer
  // fails.
  if (writebuf != nullptr) return target_write_memory(start, writebuf, length) ? int64_t(length) : TARGET_XFER_E_IO;

  // Past the end marker there is nothing more to deliver.
  if (offset >= pair_size) {
    // Looks at the tag of the pair just before the requested offset. With 8-byte pointers a pair
    // is 16 bytes, so a read at offset 64 checks the tag at 48; if that is 0, the previous read
    // ended with the marker and 0 reports the end. This relies on offsets that fall on pair
    // boundaries.
    if (!target_read_memory(start - pair_size, word.data(), pointer_size)) return TARGET_XFER_E_IO;
    if (extract_unsigned_integer(word.data(), pointer_size, order) == 0) return 0;
  }

  ULONGEST delivered = 0;
  const ULONGEST whole_block = max_block_bytes - max_block_bytes % pair_size;
  while (true) {
    ULONGEST block = std::min(whole_block, length - delivered);
    // Only whole pairs are read. If 100 bytes are asked for with 16-byte pairs, the first block is
    // 96 bytes; the 4 left over round down to 0 and end the loop.
    block -= block % pair_size;
    if (block == 0) break;
    uint8_t *into = readbuf + delivered;
    if (!target_read_memory(start + delivered, into, block)) {
      // A block may run past the vector into unreadable memory, so one pair is tried alone before
      // giving up. If that fails as well, the pairs already delivered are still returned.
      block = pair_size;
      if (!target_read_memory(start + delivered, into, block)) return int64_t(delivered);
    }
    for (ULONGEST at = 0; at < block; at += pair_size) {
      // Counted before the tag is tested, so the end marker is part of the result. Bytes of the
      // block behind the marker may be in the buffer but are not counted.
      delivered += pair_size;
      if (extract_unsigned_integer(into + at, pointer_size, order) == 0) return int64_t(delivered);
    }
  }
  return int64_t(delivered);
}

/// The vector from the process file system.
int64_t procfs_xfer_auxv(uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset, ULONGEST length) {
  const std::string name = ::format("/proc/%d/auxv", ptid_get_pid(inferior_ptid()));
  const int fd = ::open(name.c_str(), (writebuf != nullptr ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return TARGET_XFER_E_IO;
  int64_t result = TARGET_XFER_E_IO;
  // A failed seek leaves the result at TARGET_XFER_E_IO. Otherwise the count of the system call is
  // passed on, which may be short, or 0 at the end of the file.
  if (offset == 0 || ::lseek(fd, off_t(offset), SEEK_SET) == off_t(offset))
    result = writebuf != nullptr ? ::write(fd, writebuf, length) : ::read(fd, readbuf, length);
  ::close(fd);
  return result;
}

void info_auxv_command(command_args, int) {
  if (!target_has_stack()) error("The program has no auxiliary information now.");
  const int entries = fprint_target_auxv(*vesk_stdout(), current_target());
  // A negative count stands for a vector that could not be read, zero for one without entries; the
  // two get different messages.
  if (entries < 0) error("No auxiliary vector found, or failed reading it.");
  if (entries == 0) error("Auxiliary vector is empty.");
}

} // namespace

// The callers in this file take 1 as an entry, with the cursor moved past it, 0 as the end of the
// data and a negative result as malformed data.
int target_auxv_parse(target_ops &ops, const uint8_t *&cursor, const uint8_t *end, CORE_ADDR &type, CORE_ADDR &value) {
  return ops.auxv_parse(cursor, end, type, value);
}

// Returns 1 when the tag is found, 0 when it is absent or the vector is empty, and -1 when reading
// or parsing failed. The output value is written only in the first case, and the first matching
// entry wins.
int target_auxv_search(target_ops &ops, CORE_ADDR tag, CORE_ADDR &value) {
  const auxv_info &info = get_auxv_inferior_data(ops);
  if (info.length <= 0) return int(info.length);
  const uint8_t *cursor = info.data.data(), *end = cursor + info.data.size();
  CORE_ADDR type = 0, found = 0;
  while (true) switch (target_auxv_parse(ops, cursor, end, type, found)) {
    case 1:
      if (type == tag) {
        value = found;
        return 1;
      }
      // Leaves only the switch; the surrounding loop goes on to the next entry.
      break;
    case 0: return 0;
    default: return -1;
    }
}

int fprint_target_auxv(ui_file &file, target_ops &ops) {
  const auxv_info &info = get_auxv_inferior_data(ops);
  if (info.length <= 0) return int(info.length);
  veskarch *arch = target_veskarch();
  const uint8_t *cursor = info.data.data(), *end = cursor + info.data.size();
  CORE_ADDR type = 0, value = 0;
  int entries = 0;
  // A parse error ends the listing just as the end of the data does, and the entries printed so
  // far are still counted.
  while (target_auxv_parse(ops, cursor, end, type, value) > 0) {
    const auxv_tag &tag = describe(type);
    fprintf_filtered(file, "%-4s %-20s %-30s ", plongest(LONGEST(type)), tag.name, tag.description);
    switch (tag.format) {
    case auxv_format::dec: fprintf_filtered(file, "%s\n", pulongest(value)); break;
    case auxv_format::hex: fprintf_filtered(file, "%s\n", paddress(arch, value)); break;
    case auxv_format::str: {
      const value_print_options options = get_user_print_options();
      // The value is the address of a string in the program's memory. The address itself is shown
      // first only if the user's print options ask for addresses.
      if (options.addressprint) fprintf_filtered(file, "%s ", paddress(arch, value));
      val_print_string(get_builtin_type(arch).builtin_char, {}, value, -1, file, options);
      fprintf_filtered(file, "\n");
      break;
    }
    }
    ++entries;
    // The end marker is printed and counted before the loop stops, so a vector holding nothing
    // else yields 1 and is not reported as empty.
    if (type == 0) break;
  }
  return entries;
}

int64_t memory_xfer_auxv(target_ops &, target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf,
                         ULONGEST offset, ULONGEST length) {
  vesk_assert(object == TARGET_OBJECT_AUXV);
  vesk_assert(readbuf != nullptr || writebuf != nullptr);
  // Only TARGET_XFER_E_IO falls through to the process file system. A result of 0 from the
  // linker's copy is a genuine end and has to be returned, or a read past the end would be
  // answered from the other source.
  if (current_inferior()->attach_flag)
    if (const int64_t result = ld_so_xfer_auxv(readbuf, writebuf, offset, length); result != TARGET_XFER_E_IO)
      return result;
  return procfs_xfer_auxv(readbuf, writebuf, offset, length);
}

void _initialize_auxv() {
  (void)auxv_key();
  add_info("auxv", info_auxv_command,
           "Display the inferior's auxiliary vector.\nThis is information provided by the operating system at "
           "program startup.");
  auto &o = observers();
  // The attachments are static so that they outlast this function.
  [[maybe_unused]] static auto on_exit = o.inferior_exit.attach(invalidate_auxv_cache);
  [[maybe_unused]] static auto on_appeared = o.inferior_appeared.attach(invalidate_auxv_cache);
  [[maybe_unused]] static auto on_executable = o.executable_changed.attach([] {
    // This notification names no program, so the current one is meant, and there may be none.
    if (current_inferior() != nullptr) invalidate_auxv_cache(current_inferior());
  });
}

} // namespace vesk
