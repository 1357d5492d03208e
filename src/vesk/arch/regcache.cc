/*
 * Keeps register contents by thread and architecture, so that the target is asked only for raw
 * registers whose status is still unknown. A descriptor built from the architecture lays raw
 * registers first and pseudo registers after them; a writable cache stores just the raw part,
 * while a read-only one has room for both and never calls the target itself. Reads and writes of
 * cooked registers go to the raw functions for raw numbers and to the architecture's pseudo
 * register methods for the rest. Writes go through to the target at once. The writable caches live
 * in one shared table until registers_changed_ptid drops them, after which the next request makes
 * a fresh, empty cache.
 */
#include "vesk/arch/regcache.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/dump_file.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace vesk {
namespace {

// Packs the registers without padding, in number order. With two raw registers of 8 and 4 bytes
// and one pseudo register of 4, the offsets are 0, 8 and 12, the raw size is 12 and the cooked
// size 16. As the raw part is a prefix, the same offsets serve both writable and read-only caches.
regcache_descr make_descr(veskarch &arch) {
  regcache_descr d;
  d.arch = &arch;
  d.nr_raw_registers = veskarch_num_regs(&arch);
  d.sizeof_raw_register_status = d.nr_raw_registers;
  d.nr_cooked_registers = d.nr_raw_registers + veskarch_num_pseudo_regs(&arch);
  d.sizeof_cooked_register_status = d.nr_cooked_registers;
  long offset = 0;
  for (int i = 0; i < d.nr_cooked_registers; ++i) {
    type *t = veskarch_register_type(&arch, i);
    // The functions below read registers into stack buffers of MAX_REGISTER_SIZE bytes, so a
    // longer register would overrun them.
    if (t->length > unsigned(MAX_REGISTER_SIZE))
      internal_error(__FILE__, __LINE__, "register %d is larger than MAX_REGISTER_SIZE", i);
    d.register_type.push_back(t);
    d.sizeof_register.push_back(long(t->length));
    d.register_offset.push_back(offset);
    offset += t->length;
    // The running offset just past the last raw register is the size of the raw part.
    if (i == d.nr_raw_registers - 1) d.sizeof_raw_registers = offset;
  }
  // Without raw registers the loop never meets a last one, so the size is set here.
  if (d.nr_raw_registers == 0) d.sizeof_raw_registers = 0;
  d.sizeof_cooked_registers = offset;
  return d;
}

// The key is made on the first call and shared from then on; _initialize_regcache makes that call
// at start-up.
const veskarch_data_key<regcache_descr> &descr_key() {
  static const auto key = veskarch_data_key<regcache_descr>::post(make_descr);
  return key;
}

const regcache_descr &regcache_descr_of(veskarch *arch) {
  const regcache_descr *d = descr_key().get(arch);
  vesk_assert(d != nullptr);
  return *d;
}

/// A thread's writable cache for one architecture, and when it was made.
struct thread_cache {
  // A serial number from last_made, not a clock time; a higher one means a newer cache.
  uint64_t made;
  std::unique_ptr<regcache> cache;
};

/// The writable caches of the threads, found by thread so that asking for one costs the same however many threads
/// have one, and the memo of the last thread whose architecture was asked.
struct thread_caches {
  /// Each thread's caches, oldest first. A thread has one for each architecture, but a thread given the identifier
  /// of another takes over its caches too: of two of one architecture, the newer is the one found.
  std::unordered_map<ptid_t, std::vector<thread_cache>, ptid_hash> by_thread;
  // The highest number given out so far. It is raised before use, so the first cache gets 1.
  uint64_t last_made = 0;
  ptid_t current_thread_ptid = null_ptid;
  // Null when the memo is empty; current_thread_ptid counts only while this is set.
  veskarch *current_thread_arch = nullptr;
};

// One table for the whole program, made on first use.
thread_caches &caches() {
  static thread_caches c;
  return c;
}

/// The caches of OLD_PTID become those of NEW_PTID, beside any that it has.
void thread_caches_change_ptid(ptid_t old_ptid, ptid_t new_ptid) {
  thread_caches &c = caches();
  auto found = c.by_thread.find(old_ptid);
  if (found == c.by_thread.end() || old_ptid == new_ptid) return;
  // The caches are moved out and the old entry erased before the new thread is looked up, because
  // inserting an entry may rehash the table and invalidate `found`.
  std::vector<thread_cache> moved = std::move(found->second);
  c.by_thread.erase(found);
  std::vector<thread_cache> &own = c.by_thread[new_ptid];
  for (thread_cache &held : moved) {
    // The cache carries its own thread identifier, which the raw reads and writes switch to, so it
    // has to change along with the key.
    held.cache->ptid = new_ptid;
    own.push_back(std::move(held));
  }
  // Restores the order from oldest to newest after the two lists are joined. If the new thread
  // held number 4 and takes over 2 and 5, the list becomes 2, 4, 5, and the backward search for an
  // architecture meets 5 first.
  std::ranges::sort(own, {}, &thread_cache::made);
}

// Raw numbers are the only ones a writable cache has bytes and a status for.
void check_raw(const regcache &cache, int regnum) { vesk_assert(regnum >= 0 && regnum < cache.descr.nr_raw_registers); }

void check_cooked(const regcache &cache, int regnum) {
  vesk_assert(regnum >= 0 && regnum < cache.descr.nr_cooked_registers);
}

// In a writable cache the number must be a raw one: the offset of a pseudo register lies at or
// past the end of its storage. Callers check this first.
uint8_t *register_buffer(regcache &cache, int regnum) {
  return cache.registers.data() + cache.descr.register_offset[regnum];
}

/// Makes the cache's thread the selected one while the target works on it.
class scoped_thread_switch {
public:
  // Takes a reference to the global selection, so assigning to slot_ changes the selected thread
  // itself. saved_ copies the old value before the body overwrites it.
  explicit scoped_thread_switch(ptid_t ptid) : slot_(arch_hooks().inferior_ptid()), saved_(slot_), switched_(ptid) {
    slot_ = ptid;
  }
  /// A target that lost its program meanwhile selected no thread: the thread switched from is gone too.
  ~scoped_thread_switch() {
    if (slot_ == switched_) slot_ = saved_;
  }

private:
  // Must stay declared before saved_, which is initialised by reading through it.
  ptid_t &slot_;
  ptid_t saved_, switched_;
};

// The filter is either everything (minus_one_ptid), a whole process, which matches on the process
// number alone, or one exact thread. The arguments are not interchangeable.
bool ptid_matches(ptid_t ptid, ptid_t filter) {
  if (filter == minus_one_ptid) return true;
  if (filter.is_pid()) return ptid.pid == filter.pid;
  return ptid == filter;
}

using part_reader = register_status (*)(regcache &, int, uint8_t *);
using part_writer = void (*)(regcache &, int, const uint8_t *);

// Reads or writes some bytes of a register by way of the whole register. Callers pass exactly one
// of `in` and `out`; a non-null `out` means a read. Writing 2 bytes at offset 2 of an 8-byte
// register reads all 8, replaces bytes 2 and 3 and writes all 8 back.
register_status transfer_part(regcache &cache, int regnum, int offset, int len, const uint8_t *in, uint8_t *out,
                              part_reader read, part_writer write) {
  const int size = int(cache.descr.sizeof_register[regnum]);
  vesk_assert(offset >= 0 && offset <= size);
  vesk_assert(len >= 0 && offset + len <= size);
  if (offset + len == 0) return REG_VALID;
  uint8_t scratch[MAX_REGISTER_SIZE];
  // A write that covers the whole register needs no old bytes, so it skips the read. A partial
  // write needs them, and when they are not valid it returns that status without writing anything.
  if (out != nullptr || offset > 0 || offset + len < size) {
    const register_status status = read(cache, regnum, scratch);
    if (status != REG_VALID) return status;
  }
  if (out != nullptr) {
    std::memcpy(out, scratch + offset, size_t(len));
  } else {
    std::memcpy(scratch + offset, in, size_t(len));
    write(cache, regnum, scratch);
  }
  return REG_VALID;
}

// Prints the most significant byte first whatever the byte order: the little-endian bytes 78 56 34
// 12 give 0x12345678.
std::string hex_bytes(const uint8_t *bytes, int size, orx_endian order) {
  std::string text = "0x";
  for (int i = 0; i < size; ++i) text += ::format("%02x", bytes[order == ORX_ENDIAN_LITTLE ? size - 1 - i : i]);
  return text;
}

enum regcache_dump_what {
  regcache_dump_none,
  regcache_dump_raw,
  regcache_dump_cooked,
  regcache_dump_groups,
  regcache_dump_remote
};

// The raw column shows what the cache holds now, without fetching, so a register nobody has read
// yet prints as <invalid>. The cooked column reads each register, which on a writable cache may
// fetch from the target and fill the cache as it prints.
void print_value_column(regcache &cache, int regnum, regcache_dump_what what, ui_file &file) {
  veskarch *arch = cache.descr.arch;
  uint8_t buf[MAX_REGISTER_SIZE];
  const int size = register_size(arch, regnum);
  if (what == regcache_dump_raw) {
    // Pseudo registers have no raw contents, and asking a writable cache for their status would
    // fail its range check.
    if (regnum >= veskarch_num_regs(arch)) {
      fputs_unfiltered("<cooked>", file);
      return;
    }
    const register_status status = regcache_register_status(cache, regnum);
    if (status == REG_UNKNOWN)
      fputs_unfiltered("<invalid>", file);
    else if (status == REG_UNAVAILABLE)
      fputs_unfiltered("<unavailable>", file);
    else
      fputs_unfiltered(hex_bytes(register_buffer(cache, regnum), size, veskarch_byte_order(arch)), file);
    return;
  }
  const register_status status = regcache_cooked_read(cache, regnum, buf);
  if (status == REG_UNKNOWN)
    fputs_unfiltered("<invalid>", file);
  else if (status == REG_UNAVAILABLE)
    fputs_unfiltered("<unavailable>", file);
  else
    fputs_unfiltered(hex_bytes(buf, size, veskarch_byte_order(arch)), file);
}

// Prints a heading and then one row for each raw and pseudo register, with the last column chosen
// by `what`. Footnotes get their numbers when first needed, so whichever problem shows up first
// becomes *1, and every later row with the same problem repeats that number.
void regcache_dump(regcache &cache, ui_file &file, regcache_dump_what what) {
  veskarch *arch = cache.descr.arch;
  const int num_regs = veskarch_num_regs(arch);
  vesk_assert(cache.descr.nr_cooked_registers == num_regs + veskarch_num_pseudo_regs(arch));
  int footnote_nr = 0, offset_footnote = 0, type_footnote = 0;
  long register_offset = 0;
  fprintf_unfiltered(file, " %-10s", "Name");
  fprintf_unfiltered(file, " %4s", "Nr");
  fprintf_unfiltered(file, " %4s", "Rel");
  fprintf_unfiltered(file, " %6s  ", "Offset");
  fprintf_unfiltered(file, " %5s ", "Size");
  fprintf_unfiltered(file, " %-15s", "Type");
  fputs_unfiltered(" ", file);
  switch (what) {
  case regcache_dump_raw: fputs_unfiltered("Raw value", file); break;
  case regcache_dump_cooked: fputs_unfiltered("Cooked value", file); break;
  case regcache_dump_groups: fputs_unfiltered("Groups", file); break;
  case regcache_dump_remote: fputs_unfiltered("Rmt Nr  g/G Offset", file); break;
  case regcache_dump_none: break;
  }
  fputs_unfiltered("\n", file);
  for (int regnum = 0; regnum < cache.descr.nr_cooked_registers; ++regnum) {
    const char *name = veskarch_register_name(arch, regnum);
    // A null name is left blank and an empty one is shown as '', so that the two can be told
    // apart.
    fprintf_unfiltered(file, " %-10s", name == nullptr ? "" : *name == '\0' ? "''" : name);
    fprintf_unfiltered(file, " %4d", regnum);
    // The number within its own group: with 16 raw registers, register 18 is pseudo register 2.
    fprintf_unfiltered(file, " %4d", regnum < num_regs ? regnum : regnum - num_regs);
    const long offset = cache.descr.register_offset[regnum];
    const long size = cache.descr.sizeof_register[regnum];
    fprintf_unfiltered(file, " %6ld", offset);
    const long expected =
        regnum == 0 ? 0 : cache.descr.register_offset[regnum - 1] + cache.descr.sizeof_register[regnum - 1];
    // The layout should have neither gaps nor overlaps, so each offset is compared both with the
    // end of the previous descriptor entry and with the end of the row just printed.
    if (offset != expected || offset != register_offset) {
      if (offset_footnote == 0) offset_footnote = ++footnote_nr;
      fprintf_unfiltered(file, "*%d", offset_footnote);
    } else {
      fputs_unfiltered("  ", file);
    }
    register_offset = offset + size;
    fprintf_unfiltered(file, " %5ld", size);
    const type *t = cache.descr.register_type[regnum];
    if (t->main_type->name.empty()) {
      if (type_footnote == 0) type_footnote = ++footnote_nr;
      fprintf_unfiltered(file, " %-15s", ::format("*%d", type_footnote));
    } else {
      std::string_view type_name = t->main_type->name;
      if (type_name.starts_with("builtin_type")) type_name.remove_prefix(std::strlen("builtin_type"));
      fprintf_unfiltered(file, " %-15s", type_name);
    }
    fputs_unfiltered(" ", file);
    switch (what) {
    case regcache_dump_raw:
    case regcache_dump_cooked: print_value_column(cache, regnum, what, file); break;
    case regcache_dump_groups: {
      // Empty for the first group and a comma afterwards, so the list has no leading or trailing
      // comma.
      const char *sep = "";
      for (const reggroup *g = reggroup_next(arch, nullptr); g != nullptr; g = reggroup_next(arch, g))
        if (veskarch_register_reggroup_p(arch, regnum, g)) {
          fprintf_unfiltered(file, "%s%s", sep, reggroup_name(g));
          sep = ",";
        }
      break;
    }
    case regcache_dump_remote:
      // The cell stays empty for pseudo registers, when no hook is installed, and when the hook
      // reports no remote number for the register.
      if (int pnum = 0, poffset = 0; regnum < num_regs && arch_hooks().remote_register_number_and_offset &&
                                     arch_hooks().remote_register_number_and_offset(*arch, regnum, pnum, poffset))
        fprintf_unfiltered(file, "%7d %11d", pnum, poffset);
      break;
    case regcache_dump_none: break;
    }
    fputs_unfiltered("\n", file);
  }
  if (offset_footnote != 0) fprintf_unfiltered(file, "*%d: Inconsistent register offsets.\n", offset_footnote);
  if (type_footnote != 0) fprintf_unfiltered(file, "*%d: Register type's name NULL.\n", type_footnote);
}

// The callback keeps the `command` pointer rather than a copy of the text, so the string must live
// as long as the command does; the callers pass literals. The current thread's cache is looked up
// when the command runs, not when it is registered.
void add_dump_command(const char *name, const char *command, regcache_dump_what what, const char *doc) {
  add_cmd(
      name, class_maintenance,
      [command, what](command_args args, int) {
        with_dump_file(args, command, [what](ui_file &file) { regcache_dump(get_current_regcache(), file, what); });
      },
      doc, tables().maintenanceprintlist);
}

} // namespace

// A read-only cache gets room for pseudo registers too, a writable one only for raw registers,
// since it has pseudo registers computed on demand. Every register starts as REG_UNKNOWN with zero
// bytes.
regcache::regcache(veskarch *arch, address_space *aspace, bool readonly_p)
    : descr(regcache_descr_of(arch)), aspace(aspace), readonly_p(readonly_p) {
  registers.assign(size_t(readonly_p ? descr.sizeof_cooked_registers : descr.sizeof_raw_registers), 0);
  status.assign(size_t(readonly_p ? descr.sizeof_cooked_register_status : descr.sizeof_raw_register_status),
                REG_UNKNOWN);
}

type *register_type(veskarch *arch, int regnum) {
  const regcache_descr &d = regcache_descr_of(arch);
  vesk_assert(regnum >= 0 && regnum < d.nr_cooked_registers);
  return d.register_type[regnum];
}

int register_size(veskarch *arch, int regnum) {
  const regcache_descr &d = regcache_descr_of(arch);
  vesk_assert(regnum >= 0 && regnum < d.nr_cooked_registers);
  return int(d.sizeof_register[regnum]);
}

// Makes a read-only cache, the kind that regcache_save can fill.
std::unique_ptr<regcache> regcache_xmalloc(veskarch *arch, address_space *aspace) {
  return std::make_unique<regcache>(arch, aspace, true);
}

veskarch *get_regcache_arch(const regcache &cache) { return cache.descr.arch; }
address_space *get_regcache_aspace(const regcache &cache) { return cache.aspace; }

// Fills a snapshot through `cooked_read`, which writes straight into the snapshot's own storage.
// Registers outside the save group keep REG_UNKNOWN, and the reader must settle on valid or
// unavailable for each of the others.
void regcache_save(regcache &dst, const regcache_cooked_read_ftype &cooked_read) {
  vesk_assert(dst.readonly_p);
  veskarch *arch = dst.descr.arch;
  std::fill(dst.registers.begin(), dst.registers.end(), 0);
  std::fill(dst.status.begin(), dst.status.end(), REG_UNKNOWN);
  for (int regnum = 0; regnum < dst.descr.nr_cooked_registers; ++regnum) {
    if (!veskarch_register_reggroup_p(arch, regnum, save_reggroup)) continue;
    uint8_t *buf = register_buffer(dst, regnum);
    const register_status status = cooked_read(regnum, buf);
    vesk_assert(status != REG_UNKNOWN);
    // The reader may have left bytes behind without having a value, so they are cleared to keep
    // the contents predictable.
    if (status != REG_VALID) std::memset(buf, 0, size_t(dst.descr.sizeof_register[regnum]));
    dst.status[regnum] = status;
  }
}

// At least one side must be read-only, and the two must share an architecture. A writable source
// is saved into the snapshot by reading it, which may fetch from the target; a snapshot copied
// into a writable cache is restored by writing, which reaches the target; two snapshots are copied
// directly.
void regcache_cpy(regcache &dst, regcache &src) {
  vesk_assert(&dst != &src);
  vesk_assert(src.descr.arch == dst.descr.arch);
  vesk_assert(src.readonly_p || dst.readonly_p);
  if (!src.readonly_p) {
    regcache_save(dst, [&src](int regnum, uint8_t *buf) { return regcache_cooked_read(src, regnum, buf); });
  } else if (!dst.readonly_p) {
    veskarch *arch = dst.descr.arch;
    uint8_t buf[MAX_REGISTER_SIZE];
    // Only registers in the restore group that read back as valid are written, so a raw register
    // that was unavailable when saved leaves the destination's value alone.
    for (int regnum = 0; regnum < dst.descr.nr_cooked_registers; ++regnum)
      if (veskarch_register_reggroup_p(arch, regnum, restore_reggroup) &&
          regcache_cooked_read(src, regnum, buf) == REG_VALID)
        regcache_cooked_write(dst, regnum, buf);
  } else {
    regcache_cpy_no_passthrough(dst, src);
  }
}

// Copies bytes and statuses whole, including REG_UNKNOWN entries, without consulting the target or
// the architecture. The equal architectures guarantee the same layout.
void regcache_cpy_no_passthrough(regcache &dst, const regcache &src) {
  vesk_assert(&dst != &src);
  vesk_assert(src.descr.arch == dst.descr.arch);
  vesk_assert(src.readonly_p && dst.readonly_p);
  dst.registers = src.registers;
  dst.status = src.status;
}

// The result is a read-only snapshot even when the source is writable, in which case making it may
// fetch registers.
std::unique_ptr<regcache> regcache_dup(regcache &src) {
  auto copy = regcache_xmalloc(src.descr.arch, src.aspace);
  regcache_cpy(*copy, src);
  return copy;
}

// Reports the status as it stands and never fetches: a register that has not been read yet answers
// REG_UNKNOWN. Pseudo registers may be asked about only in a read-only cache.
register_status regcache_register_status(const regcache &cache, int regnum) {
  if (cache.readonly_p)
    check_cooked(cache, regnum);
  else
    check_raw(cache, regnum);
  return cache.status[regnum];
}

// Leaves the bytes in place and forgets only that they are valid. The next raw read then fetches
// again, and the next raw write cannot be skipped as unchanged.
void regcache_invalidate(regcache &cache, int regnum) {
  vesk_assert(!cache.readonly_p);
  check_raw(cache, regnum);
  cache.status[regnum] = REG_UNKNOWN;
}

// Fetches when a writable cache does not know the register, then copies from the cache. Whenever
// the status is not REG_VALID the buffer is filled with zeros. A read-only cache is never filled
// here, so it can return REG_UNKNOWN.
register_status regcache_raw_read(regcache &cache, int regnum, uint8_t *buf) {
  vesk_assert(buf != nullptr);
  check_raw(cache, regnum);
  if (!cache.readonly_p && cache.status[regnum] == REG_UNKNOWN) {
    {
      scoped_thread_switch use(cache.ptid);
      current_target().fetch_registers(cache, regnum);
    }
    // A target that supplied nothing is taken to have no value for the register. Recording that
    // keeps later reads from asking again until the cache is invalidated or dropped.
    if (cache.status[regnum] == REG_UNKNOWN) cache.status[regnum] = REG_UNAVAILABLE;
  }
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  if (cache.status[regnum] == REG_VALID)
    std::memcpy(buf, register_buffer(cache, regnum), size);
  else
    std::memset(buf, 0, size);
  return cache.status[regnum];
}

register_status regcache_cooked_read(regcache &cache, int regnum, uint8_t *buf) {
  check_cooked(cache, regnum);
  if (regnum < cache.descr.nr_raw_registers) return regcache_raw_read(cache, regnum, buf);
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  // A snapshot answers with the pseudo register value it saved. If it saved none, the value is
  // worked out below, with the snapshot itself passed as the source of the registers.
  if (cache.readonly_p && cache.status[regnum] != REG_UNKNOWN) {
    if (cache.status[regnum] == REG_VALID)
      std::memcpy(buf, register_buffer(cache, regnum), size);
    else
      std::memset(buf, 0, size);
    return cache.status[regnum];
  }
  veskarch *arch = cache.descr.arch;
  if (veskarch_pseudo_register_read_value_p(arch)) {
    value_ref_ptr v = veskarch_pseudo_register_read_value(arch, &cache, regnum);
    // All or nothing: if any part of the value is unavailable, the whole register is reported as
    // unavailable and zeros are returned.
    if (value_entirely_available(*v)) {
      std::memcpy(buf, value_contents_raw(*v).data(), size);
      return REG_VALID;
    }
    std::memset(buf, 0, size);
    return REG_UNAVAILABLE;
  }
  return veskarch_pseudo_register_read(arch, &cache, regnum, buf);
}

value_ref_ptr regcache_cooked_read_value(regcache &cache, int regnum) {
  check_cooked(cache, regnum);
  veskarch *arch = cache.descr.arch;
  // The value is built here from plain bytes for a raw register, for one the snapshot has saved,
  // or when the architecture can only deliver bytes. Otherwise the architecture's own value is
  // returned as it is, which keeps any finer detail about which parts are available.
  if (regnum < cache.descr.nr_raw_registers || (cache.readonly_p && cache.status[regnum] != REG_UNKNOWN) ||
      !veskarch_pseudo_register_read_value_p(arch)) {
    value_ref_ptr v = allocate_value(register_type(arch, regnum));
    v->lval = lval_register;
    v->regnum = int16_t(regnum);
    // The contents are filled in by the next statement, so nothing is left to be fetched later.
    v->lazy = false;
    if (regcache_cooked_read(cache, regnum, value_contents_raw(*v).data()) == REG_UNAVAILABLE)
      mark_value_bytes_unavailable(*v, 0, register_size(arch, regnum));
    return v;
  }
  return veskarch_pseudo_register_read_value(arch, &cache, regnum);
}

namespace {
// Interprets the register in the architecture's byte order; the type behind `val` decides whether
// the sign is extended, so a one-byte register holding ff gives -1 as signed and 255 as unsigned.
// A register without a valid value gives 0, so callers must look at the status to tell it from a
// real zero.
template <class Read, class T> register_status read_integer(regcache &cache, int regnum, T *val, Read read) {
  uint8_t buf[MAX_REGISTER_SIZE];
  const register_status status = read(cache, regnum, buf);
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  const orx_endian order = veskarch_byte_order(cache.descr.arch);
  if (status != REG_VALID)
    *val = 0;
  else if constexpr (std::is_signed_v<T>)
    *val = extract_signed_integer(buf, size, order);
  else
    *val = extract_unsigned_integer(buf, size, order);
  return status;
}
} // namespace

register_status regcache_raw_read_signed(regcache &cache, int regnum, LONGEST *val) {
  check_raw(cache, regnum);
  return read_integer(cache, regnum, val, regcache_raw_read);
}
register_status regcache_raw_read_unsigned(regcache &cache, int regnum, ULONGEST *val) {
  check_raw(cache, regnum);
  return read_integer(cache, regnum, val, regcache_raw_read);
}
register_status regcache_cooked_read_signed(regcache &cache, int regnum, LONGEST *val) {
  check_cooked(cache, regnum);
  return read_integer(cache, regnum, val, regcache_cooked_read);
}
register_status regcache_cooked_read_unsigned(regcache &cache, int regnum, ULONGEST *val) {
  check_cooked(cache, regnum);
  return read_integer(cache, regnum, val, regcache_cooked_read);
}

// Writes through to the target and leaves the cache valid only if the target accepted the bytes.
// The cache must be writable.
void regcache_raw_write(regcache &cache, int regnum, const uint8_t *buf) {
  vesk_assert(buf != nullptr);
  vesk_assert(!cache.readonly_p);
  check_raw(cache, regnum);
  veskarch *arch = cache.descr.arch;
  // A register the architecture says cannot be stored is skipped silently; neither the cache nor
  // the target changes.
  if (veskarch_cannot_store_register(arch, regnum)) return;
  uint8_t *kept = register_buffer(cache, regnum);
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  // Saves a trip to the target when the value would not change. The status has to be checked as
  // well, because the bytes of an unknown register may be stale.
  if (cache.status[regnum] == REG_VALID && std::memcmp(kept, buf, size) == 0) return;
  scoped_thread_switch use(cache.ptid);
  target_ops &target = current_target();
  // Runs before the new bytes are recorded, so if it throws they do not appear in the cache. It is
  // also inside the thread switch, like the store itself.
  target.prepare_to_store(cache);
  // The bytes must be in the cache before store_registers is called, since that call receives only
  // the cache and the register number.
  std::memcpy(kept, buf, size);
  cache.status[regnum] = REG_VALID;
  try {
    target.store_registers(cache, regnum);
  } catch (...) {
    // The target never took the bytes: the cache must not show them as the register's value.
    cache.status[regnum] = REG_UNKNOWN;
    throw;
  }
}

// A pseudo register has no storage in a writable cache, so the architecture gets the cache and
// turns the write into whatever changes it stands for.
void regcache_cooked_write(regcache &cache, int regnum, const uint8_t *buf) {
  check_cooked(cache, regnum);
  if (regnum < cache.descr.nr_raw_registers)
    regcache_raw_write(cache, regnum, buf);
  else
    veskarch_pseudo_register_write(cache.descr.arch, &cache, regnum, buf);
}

namespace {
// Encodes `val` to the full size of the register in the architecture's byte order: writing 1 to a
// 4-byte little-endian register produces 01 00 00 00. The type of `val` selects signed or unsigned
// storing.
template <class Write, class T> void write_integer(regcache &cache, int regnum, T val, Write write) {
  uint8_t buf[MAX_REGISTER_SIZE];
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  const orx_endian order = veskarch_byte_order(cache.descr.arch);
  if constexpr (std::is_signed_v<T>)
    store_signed_integer(buf, size, order, val);
  else
    store_unsigned_integer(buf, size, order, val);
  write(cache, regnum, buf);
}
} // namespace

void regcache_raw_write_signed(regcache &cache, int regnum, LONGEST val) {
  check_raw(cache, regnum);
  write_integer(cache, regnum, val, regcache_raw_write);
}
void regcache_raw_write_unsigned(regcache &cache, int regnum, ULONGEST val) {
  check_raw(cache, regnum);
  write_integer(cache, regnum, val, regcache_raw_write);
}
void regcache_cooked_write_signed(regcache &cache, int regnum, LONGEST val) {
  check_cooked(cache, regnum);
  write_integer(cache, regnum, val, regcache_cooked_write);
}
void regcache_cooked_write_unsigned(regcache &cache, int regnum, ULONGEST val) {
  check_cooked(cache, regnum);
  write_integer(cache, regnum, val, regcache_cooked_write);
}

register_status regcache_raw_read_part(regcache &cache, int regnum, int offset, int len, uint8_t *buf) {
  check_raw(cache, regnum);
  return transfer_part(cache, regnum, offset, len, nullptr, buf, regcache_raw_read, regcache_raw_write);
}
// The status from transfer_part is dropped, so a caller that must know whether a partial write had
// old bytes to build on has to read the register first.
void regcache_raw_write_part(regcache &cache, int regnum, int offset, int len, const uint8_t *buf) {
  check_raw(cache, regnum);
  transfer_part(cache, regnum, offset, len, buf, nullptr, regcache_raw_read, regcache_raw_write);
}
register_status regcache_cooked_read_part(regcache &cache, int regnum, int offset, int len, uint8_t *buf) {
  check_cooked(cache, regnum);
  return transfer_part(cache, regnum, offset, len, nullptr, buf, regcache_cooked_read, regcache_cooked_write);
}
void regcache_cooked_write_part(regcache &cache, int regnum, int offset, int len, const uint8_t *buf) {
  check_cooked(cache, regnum);
  transfer_part(cache, regnum, offset, len, buf, nullptr, regcache_cooked_read, regcache_cooked_write);
}

// Records a value in the cache without sending it to the target. An empty span means that the
// register has no value to give: its bytes become zero and its status REG_UNAVAILABLE, which stops
// further fetches. A span longer than the register is accepted and its tail ignored.
void regcache_raw_supply(regcache &cache, int regnum, std::span<const uint8_t> buf) {
  vesk_assert(!cache.readonly_p);
  check_raw(cache, regnum);
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  if (!buf.empty()) {
    vesk_assert(buf.size() >= size);
    std::memcpy(register_buffer(cache, regnum), buf.data(), size);
    cache.status[regnum] = REG_VALID;
  } else {
    std::memset(register_buffer(cache, regnum), 0, size);
    cache.status[regnum] = REG_UNAVAILABLE;
  }
}

// Copies the held bytes without fetching or looking at the status, so the caller must know that
// the register is valid if that matters.
void regcache_raw_collect(const regcache &cache, int regnum, std::span<uint8_t> buf) {
  check_raw(cache, regnum);
  const size_t size = size_t(cache.descr.sizeof_register[regnum]);
  vesk_assert(buf.size() >= size);
  std::memcpy(buf.data(), cache.registers.data() + cache.descr.register_offset[regnum], size);
}

// An architecture with its own method for reading the program counter has the last word. Otherwise
// the value comes from the program counter register, with the bits that are not part of the
// address removed.
CORE_ADDR regcache_read_pc(regcache &cache) {
  veskarch *arch = cache.descr.arch;
  if (veskarch_read_pc_p(arch)) return veskarch_read_pc(arch, &cache);
  const int pc_regnum = veskarch_pc_regnum(arch);
  // A negative number means that the architecture names no such register, leaving nothing to read.
  if (pc_regnum < 0) internal_error(__FILE__, __LINE__, "regcache_read_pc: Unable to find PC");
  ULONGEST pc = 0;
  if (regcache_cooked_read_unsigned(cache, pc_regnum, &pc) == REG_UNAVAILABLE)
    throw_error(NOT_AVAILABLE_ERROR, "PC register is not available");
  return veskarch_addr_bits_remove(arch, pc);
}

// True when the branch at `transfer` will do the opposite of what was counted on: if `taken` was
// expected and the architecture says it is not taken, the result is true. When either way is
// acceptable, or the architecture cannot tell, the answer is false.
bool transfer_goes_other_way(regcache &cache, CORE_ADDR transfer, transfer_way counted) {
  veskarch *arch = cache.descr.arch;
  if (counted == transfer_way::either || !veskarch_transfer_taken_p(arch)) return false;
  return veskarch_transfer_taken(arch, &cache, transfer) != (counted == transfer_way::taken);
}

bool current_thread_goes_other_way(CORE_ADDR stop, CORE_ADDR transfer, transfer_way counted) {
  if (counted == transfer_way::either || !target_has_registers()) return false;
  regcache &cache = get_current_regcache();
  // The registers say something about the branch only while the thread is still at `stop`, so the
  // program counter is compared first.
  return regcache_read_pc(cache) == stop && transfer_goes_other_way(cache, transfer, counted);
}

void regcache_write_pc(regcache &cache, CORE_ADDR pc) {
  veskarch *arch = cache.descr.arch;
  if (veskarch_write_pc_p(arch)) {
    veskarch_write_pc(arch, &cache, pc);
  } else {
    const int pc_regnum = veskarch_pc_regnum(arch);
    if (pc_regnum < 0) internal_error(__FILE__, __LINE__, "regcache_write_pc: Unable to update PC");
    regcache_cooked_write_unsigned(cache, pc_regnum, pc);
  }
  // Frames worked out from the old program counter no longer hold, whichever way the write was
  // made.
  arch_hooks().reinit_frame_cache();
}

// Finds the thread's cache for the architecture, or makes an empty writable one. `aspace` is used
// only when a cache is made; an existing one keeps its own. The reference stays good when the list
// grows or moves to another thread, as the caches are held by pointer, but not after
// registers_changed_ptid drops the cache.
regcache &get_thread_arch_aspace_regcache(veskarch *arch, address_space *aspace, ptid_t ptid) {
  thread_caches &c = caches();
  auto found = c.by_thread.find(ptid);
  if (found != c.by_thread.end())
    for (auto held = found->second.rbegin(); held != found->second.rend(); ++held)
      if (held->cache->descr.arch == arch) return *held->cache;
  auto made = std::make_unique<regcache>(arch, aspace, false);
  made->ptid = ptid;
  // Nothing has been inserted since the lookup, so `found` is still valid and a second search is
  // needed only for a thread without an entry.
  std::vector<thread_cache> &own = found != c.by_thread.end() ? found->second : c.by_thread[ptid];
  own.push_back({++c.last_made, std::move(made)});
  return *own.back().cache;
}

regcache &get_thread_arch_regcache(veskarch *arch, ptid_t ptid) {
  // The null thread has no address space to ask for.
  address_space *aspace = ptid == null_ptid ? nullptr : arch_hooks().thread_address_space(ptid);
  return get_thread_arch_aspace_regcache(arch, aspace, ptid);
}

// Remembers the architecture of the last thread asked about, so repeated requests for the same
// thread skip the hook.
regcache &get_thread_regcache(ptid_t ptid) {
  thread_caches &c = caches();
  if (c.current_thread_arch == nullptr || c.current_thread_ptid != ptid) {
    c.current_thread_ptid = ptid;
    c.current_thread_arch = arch_hooks().thread_architecture(ptid);
  }
  return get_thread_arch_regcache(c.current_thread_arch, ptid);
}

regcache &get_current_regcache() { return get_thread_regcache(arch_hooks().inferior_ptid()); }

// Drops the caches of the thread, process or everything that `ptid` stands for. References
// obtained earlier to those caches are dangling afterwards, so callers must ask for the cache
// again.
void registers_changed_ptid(ptid_t ptid) {
  thread_caches &c = caches();
  // A pattern can match many keys, so the whole table is walked; a single thread is erased by its
  // key directly.
  if (ptid == minus_one_ptid || ptid.is_pid())
    std::erase_if(c.by_thread, [ptid](const auto &own) { return ptid_matches(own.first, ptid); });
  else
    c.by_thread.erase(ptid);
  // The memo goes too, since the thread may have a different architecture the next time it is
  // asked about.
  if (ptid_matches(c.current_thread_ptid, ptid)) {
    c.current_thread_ptid = null_ptid;
    c.current_thread_arch = nullptr;
  }
  // Frames are rebuilt only if the selected thread is among those that changed.
  if (ptid_matches(arch_hooks().inferior_ptid(), ptid)) arch_hooks().reinit_frame_cache();
}

void registers_changed() { registers_changed_ptid(minus_one_ptid); }

void _initialize_regcache() {
  descr_key();
  // A change of target drops every thread's cache, since the values came from the previous one.
  observers().target_changed.attach([](target_ops *) { registers_changed(); });
  observers().thread_ptid_changed.attach(
      [](ptid_t old_ptid, ptid_t new_ptid) { thread_caches_change_ptid(old_ptid, new_ptid); });
  add_com(
      "flushregs", class_maintenance,
      [](command_args, int from_tty) {
        registers_changed();
        if (from_tty) fputs_unfiltered("Register cache flushed.\n", *vesk_stdout());
      },
      "Force vesk to flush its register cache (maintainer command)");
  add_dump_command("registers", "maintenance print registers", regcache_dump_none,
                   "Print the internal register configuration.\nTakes an optional file parameter.");
  add_dump_command("raw-registers", "maintenance print raw-registers", regcache_dump_raw,
                   "Print the internal register configuration including raw values.\nTakes an optional file "
                   "parameter.");
  add_dump_command("cooked-registers", "maintenance print cooked-registers", regcache_dump_cooked,
                   "Print the internal register configuration including cooked values.\nTakes an optional file "
                   "parameter.");
  add_dump_command("register-groups", "maintenance print register-groups", regcache_dump_groups,
                   "Print the internal register configuration including each register's group.\nTakes an optional "
                   "file parameter.");
  add_dump_command("remote-registers", "maintenance print remote-registers", regcache_dump_remote,
                   "Print the internal register configuration including each register's\nremote register number "
                   "and buffer offset in the g/G packets.\nTakes an optional file parameter.");
}

} // namespace vesk
