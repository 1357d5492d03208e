// Save files of full recording: a core file of the program as it was at the start of the log, with one more
// section, "precord", that holds the log. All numbers in the section are big-endian.
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/target/core/core_file.h"
#include "vesk/target/core/gcore.h"
#include "vesk/target/record/record.h"
#include "vesk/target/record/record_full.h"
#include "vesk/target/record/record_full_state.h"

#include <climits>

namespace vesk {

namespace {

// The fixed part of each kind of entry: the type byte, then the signal and instruction number, the
// register number, or the length and address. These sums must agree with what
// record_full_append_entry pushes, because the section gets its size from them before any entry is
// encoded.
constexpr size_t end_entry_size = 1 + 4 + 4;
constexpr size_t reg_entry_header = 1 + 4;
constexpr size_t mem_entry_header = 1 + 4 + 8;

// Pushes the lowest bytes of the value, the most significant first: 0x1234 in 4 bytes gives 00 00
// 12 34. Bits above the bytes asked for are dropped.
void put_be(std::vector<uint8_t> &out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// Foretells how many bytes record_full_append_entry pushes: an 8-byte register takes 1 + 4 + 8 =
// 13, 4 bytes of memory take 1 + 4 + 8 + 4 = 17, and an end entry takes 9.
size_t entry_size(const record_full_entry &entry) {
  switch (entry.type) {
  case record_full_end: return end_entry_size;
  case record_full_reg: return reg_entry_header + size_t(entry.len);
  case record_full_mem: return mem_entry_header + size_t(entry.len);
  }
  return 0;
}

/// Reads the section's bytes in order, each read checked against what is left.
class section_reader {
public:
  // Keeps a view of the bytes and a reference to the name, so both must outlive the reader.
  section_reader(std::span<const uint8_t> bytes, const std::string &filename) : bytes_(bytes), filename_(filename) {}
  bool done() const { return offset_ >= bytes_.size(); }
  size_t offset() const { return offset_; }
  std::span<const uint8_t> take(size_t length) {
    // offset_ never passes the size, so the subtraction cannot wrap. Adding length to offset_
    // instead could overflow for a huge length and let it through.
    if (length > bytes_.size() - offset_)
      error("Failed to read %d bytes from core file %s ('%s').", length > size_t(INT_MAX) ? INT_MAX : int(length),
            filename_, orx_errmsg(orx_error_file_truncated));
    const std::span<const uint8_t> piece = bytes_.subspan(offset_, length);
    offset_ += length;
    return piece;
  }
  uint64_t number(int bytes) {
    uint64_t value = 0;
    // Each byte pushes the earlier ones up by 8 bits: 12 34 gives 0x12, then 0x12 << 8 | 0x34 =
    // 0x1234. Beyond 8 bytes the first ones would be shifted out.
    for (uint8_t byte : take(size_t(bytes))) value = value << 8 | byte;
    return value;
  }

private:
  std::span<const uint8_t> bytes_;
  const std::string &filename_;
  size_t offset_ = 0;
};

} // namespace

// Encodes one entry as the type byte and its fields, in the order in which
// record_full_parse_section takes them. A change to the layout has to be made here, in the parser
// and in entry_size together.
void record_full_append_entry(std::vector<uint8_t> &section, const record_full_entry &entry) {
  section.push_back(uint8_t(entry.type));
  switch (entry.type) {
  case record_full_end:
    put_be(section, uint32_t(entry.sigval), 4);
    put_be(section, uint32_t(entry.insn_num), 4);
    return;
  case record_full_reg:
    // No length is written for a register: the parser asks its callback for the size, so the value
    // here must be exactly that long or every later entry is read from the wrong place.
    put_be(section, entry.num, 4);
    section.insert(section.end(), entry.value.bytes().begin(), entry.value.bytes().end());
    return;
  case record_full_mem:
    put_be(section, uint32_t(entry.len), 4);
    put_be(section, entry.addr, 8);
    section.insert(section.end(), entry.value.bytes().begin(), entry.value.bytes().end());
    return;
  }
}

// Checks the magic, then decodes entries until the bytes run out; an entry cut short ends in an
// error from the reader. The result is built apart from the recording state, which stays as it was
// when an error is thrown. A section with nothing after the magic gives no entries and a count
// that was never raised.
record_full_section_contents record_full_parse_section(std::span<const uint8_t> section,
                                                       const std::function<int(int regnum)> &register_size,
                                                       const std::string &filename) {
  const bool debug = record_state().debug != 0;
  section_reader in(section, filename);
  const uint32_t magic = uint32_t(in.number(4));
  if (magic != RECORD_FULL_FILE_MAGIC) error("Version mis-match or file format error in core file %s.", filename);
  if (debug) record_debug_printf("  Reading 4-byte magic cookie RECORD_FULL_FILE_MAGIC (0x%s)\n", phex_nz(magic, 4));
  record_full_section_contents contents;
  while (!in.done()) {
    const uint8_t type = in.take(1)[0];
    record_full_entry entry;
    switch (type) {
    case record_full_reg: {
      const uint32_t number = uint32_t(in.number(4));
      // A number above INT_MAX could turn negative as an int, so it is refused before the callback
      // sees it. The callback answers with a negative size for a register that it does not know.
      const int size = number > uint32_t(INT_MAX) ? -1 : register_size(int(number));
      if (size < 0) error("Bad register number %u in core file %s.", number, filename);
      entry.type = record_full_reg;
      entry.num = uint16_t(number);
      entry.len = size;
      entry.value.resize(size_t(size));
      const std::span<const uint8_t> value = in.take(size_t(size));
      std::copy(value.begin(), value.end(), entry.value.data());
      if (debug) record_debug_printf("  Reading register %d (1 plus %lu plus %d bytes)\n", int(number), 4u, size);
      break;
    }
    case record_full_mem: {
      const uint32_t length = uint32_t(in.number(4));
      const uint64_t address = in.number(8);
      // The length comes from the file: the bytes must be there before anything is made for them.
      if (length > uint32_t(INT_MAX) || length > section.size() - in.offset())
        error("Failed to read %d bytes from core file %s ('%s').", length > uint32_t(INT_MAX) ? INT_MAX : int(length),
              filename, orx_errmsg(orx_error_file_truncated));
      entry.type = record_full_mem;
      entry.addr = address;
      entry.len = int(length);
      entry.value.resize(length);
      const std::span<const uint8_t> value = in.take(length);
      std::copy(value.begin(), value.end(), entry.value.data());
      if (debug)
        record_debug_printf("  Reading memory %s (1 plus %lu plus %lu plus %d bytes)\n", hex_string(LONGEST(address)),
                            4u, 8u, int(length));
      break;
    }
    case record_full_end: {
      const uint32_t signal = uint32_t(in.number(4));
      if (signal >= uint32_t(VESK_SIGNAL_LAST)) error("Bad signal number %u in core file %s.", signal, filename);
      entry.type = record_full_end;
      entry.sigval = vesk_signal(signal);
      entry.insn_num = in.number(4);
      // Counts the end entries, while the next line keeps the number of the latest: end entries
      // numbered 8, 9 and 10 give a count of 3 and a last number of 10.
      ++contents.insn_count;
      contents.last_insn_number = entry.insn_num;
      if (debug)
        record_debug_printf("  Reading record_full_end (1 + %lu + %lu bytes), offset == %s\n", 4u, 4u,
                            hex_string(LONGEST(in.offset())));
      break;
    }
    // Entries carry no common length, so one of an unknown type cannot be skipped to find the
    // next.
    default: error("Bad entry type in core file %s.", filename);
    }
    contents.entries.push_back(std::move(entry));
  }
  return contents;
}

// Expects an open core file and a log that holds just its head entry. The register sizes come from
// the architecture of the current register cache, so that must be available before the call.
void record_full_restore() {
  record_full_module &s = record_full_state();
  vesk_assert(s.log.size() == 1);
  const bool debug = record_state().debug != 0;
  if (debug) record_debug_printf("Restoring recording from core file.\n");
  orx *core = core_orx();
  vesk_assert(core != nullptr);
  asection *section = orx_get_section_by_name(*core, "null0");
  if (debug) record_debug_printf("Find precord section %s.\n", section != nullptr ? "succeeded" : "failed");
  if (section == nullptr) return;
  const std::string &filename = core->filename;
  std::optional<byte_vector> bytes = orx_malloc_and_get_section(*section);
  if (!bytes)
    error("Failed to read %d bytes from core file %s ('%s').",
          section->size > orx_size_type(INT_MAX) ? INT_MAX : int(section->size), filename, orx_errmsg());
  veskarch *arch = get_regcache_arch(get_current_regcache());
  const int registers = veskarch_num_regs(arch);
  // The whole section is parsed before the log is touched: a malformed one throws here and leaves
  // the log with its head alone.
  record_full_section_contents contents = record_full_parse_section(
      std::span<const uint8_t>(bytes->data(), bytes->size()),
      [&](int regnum) { return regnum >= 0 && regnum < registers ? register_size(arch, regnum) : -1; }, filename);
  // The entries go in after the head, and the position becomes the head, because the core file
  // shows the program at the start of the log. Their values are the ones to apply when going
  // forward.
  s.log.splice(s.log.end(), contents.entries);
  s.position = s.head();
  s.insn_num = contents.insn_count;
  s.insn_count = contents.last_insn_number;
  const unsigned max = s.settings.insn_max_num;
  // A limit of 0 or UINT_MAX is left alone. Another limit smaller than the restored log is raised
  // to fit it: with 1500 instructions and a limit of 1000, it becomes 1500.
  if (max != 0 && max != UINT_MAX && s.insn_num > max) {
    s.settings.insn_max_num = s.insn_num;
    warning("Auto increase record/replay buffer limit to %u.", s.settings.insn_max_num);
  }
  printf_filtered("Restored records from core file %s.\n", filename);
  print_stack_frame(get_selected_frame(nullptr), true, SRC_AND_LOC);
}

// Takes the live program back to the start of the log, dumps it there, replays the whole log while
// encoding it, then returns to the old position. Registers and memory really change on the way, so
// each path out has to account for where the program stands.
void record_full_target::save_record(const char *filename) {
  record_full_module &s = record_full_state();
  const bool debug = record_state().debug != 0;
  if (debug) record_debug_printf("Saving execution log to core file '%s'\n", filename);
  std::unique_ptr<orx> file = create_gcore_orx(filename);
  regcache &cache = get_current_regcache();
  // During a replay this may lie before the end of the log; the entries after it are saved all the
  // same.
  const auto current = s.position;
  std::vector<uint8_t> section;
  {
    // The walks below write registers and memory themselves. Logging those writes would add
    // entries for changes that the program never made; the guard lasts until the end of this
    // block, also when an error leaves it.
    record_full_operation_disable disable;
    // Back to the start of the log, which the core file holds.
    for (auto it = s.position;; --it) {
      // Each step swaps the entry's value with the live one. With 7 in a register and 5 in its
      // entry, going back leaves 5 in the register and 7 in the entry, ready for the way forward.
      record_full_exec_insn(cache, *it);
      if (it == s.head()) break;
    }
    // Undoes the walk back by applying the entries after the head, up to and including the current
    // one. With the position at the head it applies nothing.
    const auto forward_to_current = [&] {
      for (auto it = s.head(); it != current;) {
        ++it;
        record_full_exec_insn(cache, *it);
      }
    };
    try {
      // Starts with the 4 bytes of the magic and leaves out the head, which is not written either.
      // One 8-byte register and one end entry make 4 + 13 + 9 = 26.
      size_t size = 4;
      for (auto it = std::next(s.head()); it != s.log.end(); ++it) size += entry_size(*it);
      asection *precord = orx_make_section_anyway_with_flags(*file, "precord", SEC_HAS_CONTENTS | SEC_READONLY);
      if (precord == nullptr) error("Failed to create 'precord' section for corefile %s: %s", filename, orx_errmsg());
      if (!orx_set_section_size(*precord, size))
        error("Failed to create 'precord' section for corefile %s: %s", filename, orx_errmsg());
      precord->vma = 0;
      precord->lma = 0;
      precord->alignment_power = 0;
      // The dump has to happen now, while registers and memory are those of the start of the log:
      // a restore puts its position there.
      write_gcore_file(*file);
      if (debug)
        record_debug_printf("  Writing 4-byte magic cookie RECORD_FULL_FILE_MAGIC (0x%s)\n",
                            phex_nz(RECORD_FULL_FILE_MAGIC, 4));
      put_be(section, RECORD_FULL_FILE_MAGIC, 4);
      // Forward through the whole log, writing each entry before it is applied.
      for (auto it = s.head();;) {
        if (it != s.head()) {
          if (debug) {
            if (it->type == record_full_reg)
              record_debug_printf("  Writing register %d (1 plus %lu plus %d bytes)\n", int(it->num), 4u, it->len);
            else if (it->type == record_full_mem)
              record_debug_printf("  Writing memory %s (1 plus %lu plus %lu plus %d bytes)\n",
                                  paddress(get_regcache_arch(cache), it->addr), 4u, 8u, it->len);
            else
              record_debug_printf("  Writing record_full_end (1 + %lu + %lu bytes)\n", 4u, 4u);
          }
          // Before the swap the entry holds the value to apply going forward, which is what the
          // file needs; afterwards it holds the old one.
          record_full_append_entry(section, *it);
        }
        record_full_exec_insn(cache, *it);
        // A log with only its head stops here on the first turn, and the section is then just the
        // magic.
        if (std::next(it) == s.log.end()) break;
        ++it;
      }
      // And back to where the program was.
      for (auto it = std::prev(s.log.end()); it != current; --it) record_full_exec_insn(cache, *it);
      // The program is back in place by now, so a failure here needs no further walk: the handler
      // sees that the section is not empty and only rethrows.
      if (!orx_set_section_contents(*precord, byte_view(section.data(), section.size())))
        error("Failed to write %d bytes to core file %s ('%s').", int(section.size()), filename, orx_errmsg());
    } catch (...) {
      // Unless the log was walked already, the program is still at the start.
      if (section.empty()) forward_to_current();
      throw;
    }
  }
  close_gcore_orx(std::move(file));
  printf_filtered("Saved core file %s with execution log.\n", filename);
}

} // namespace vesk
