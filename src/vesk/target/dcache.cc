// The data cache.

#include "vesk/target/dcache.h"

#include "libquarn/format.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

#include <bit>
#include <cstdlib>
#include <span>

namespace vesk {
namespace {

struct dcache_state {
  dcache_settings settings;
  /// The staging values of "stack-cache" and "code-cache", which the set hooks adopt.
  bool stack_cache_staging = true, code_cache_staging = true;
  /// By the number of the address space, which is never given again: a cache cannot outlive its space's identity.
  std::map<int, std::unique_ptr<dcache_struct>> caches;
  command_table set_dcache_list, show_dcache_list;
};

dcache_state &state() {
  static dcache_state s;
  return s;
}

/// Takes the line out of the tree and onto the free list.
void dcache_invalidate_line(dcache_struct &cache, dcache_block *block) {
  cache.tree.erase(block->addr);
  auto found = std::ranges::find_if(cache.in_use, [&](const auto &held) { return held.get() == block; });
  if (found == cache.in_use.end()) return;
  std::unique_ptr<dcache_block> spare = std::move(*found);
  cache.in_use.erase(found);
  cache.freelist.push_back(std::move(spare));
}

/// Fills the line from the target, piece by piece up to each region's end, skipping write-only regions.
bool dcache_read_line(dcache_struct &cache, dcache_block &block) {
  CORE_ADDR address = block.addr;
  size_t offset = 0;
  const size_t size = size_t(cache.line_size);
  while (offset < size) {
    const mem_region region = lookup_mem_region(address);
    size_t piece = size - offset;
    if (region.hi != 0 && region.hi - address < piece) piece = size_t(region.hi - address);
    if (region.attrib.mode != MEM_WO && !target_read_raw_memory(address, block.data.data() + offset, piece))
      return false;
    offset += piece;
    address += piece;
  }
  return true;
}

/// A block for a new line: the oldest line once the cache is full, else a spare or a new one.
dcache_block &dcache_alloc(dcache_struct &cache, CORE_ADDR line_address) {
  std::unique_ptr<dcache_block> block;
  if (cache.in_use.size() >= state().settings.size && !cache.in_use.empty()) {
    block = std::move(cache.in_use.front());
    cache.in_use.erase(cache.in_use.begin());
    cache.tree.erase(block->addr);
  } else if (!cache.freelist.empty()) {
    block = std::move(cache.freelist.back());
    cache.freelist.pop_back();
  } else {
    block = std::make_unique<dcache_block>();
    block->data.resize(size_t(cache.line_size));
  }
  block->addr = line_address;
  block->refs = 0;
  block->code = false;
  dcache_block &placed = *block;
  cache.in_use.push_back(std::move(block));
  cache.tree[line_address] = &placed;
  return placed;
}

dcache_block *dcache_hit(dcache_struct &cache, CORE_ADDR address) {
  auto found = cache.tree.find(address & ~(cache.line_size - 1));
  if (found == cache.tree.end()) return nullptr;
  ++found->second->refs;
  return found->second;
}

/// A stack read that misses fills the missing lines around it, within an aligned group of this many lines, in one
/// transfer: a backtrace walks the frames a few lines each, and one transfer for several lines costs little more than
/// one for a line.
constexpr CORE_ADDR stack_lines_read_together = 8;

/// The first line and the number of lines that one transfer fills for a stack read that misses the line at
/// LINE_ADDRESS: the lines around it that the cache does not hold, in its group and in one region that can be read,
/// and not more than the cache takes without dropping lines that it has.
std::pair<CORE_ADDR, size_t> lines_to_read_together(const dcache_struct &cache, CORE_ADDR line_address) {
  const mem_region region = lookup_mem_region(line_address);
  const size_t room = state().settings.size > cache.in_use.size() ? state().settings.size - cache.in_use.size() : 1;
  if (region.attrib.mode == MEM_WO || region.attrib.mode == MEM_NONE || room < stack_lines_read_together)
    return {line_address, 1};
  const CORE_ADDR group = stack_lines_read_together * cache.line_size;
  const CORE_ADDR group_start = line_address & ~(group - 1), group_end = group_start + group;
  const auto usable = [&](CORE_ADDR line) {
    return line >= region.lo && (region.hi == 0 || line + cache.line_size <= region.hi) && !cache.tree.contains(line);
  };
  CORE_ADDR first = line_address, end = line_address + cache.line_size;
  while (first > group_start && usable(first - cache.line_size)) first -= cache.line_size;
  while (end < group_end && end != 0 && usable(end)) end += cache.line_size;
  return {first, size_t((end - first) / cache.line_size)};
}

/// Reads as much of the bytes at ADDRESS as the target gives before a fault; how many it gave.
size_t read_raw_prefix(CORE_ADDR address, std::span<uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int64_t moved = target_xfer_partial(current_target(), TARGET_OBJECT_RAW_MEMORY, nullptr, bytes.data() + done,
                                              nullptr, address + done, bytes.size() - done);
    if (moved <= 0) break;
    done += size_t(moved);
  }
  return done;
}

/// Fills the missing line at LINE_ADDRESS, and for a stack read the missing lines around it in the same transfer.
dcache_block *dcache_fill(dcache_struct &cache, CORE_ADDR line_address, dcache_use use) {
  const auto [first, count] =
      use == dcache_use::stack ? lines_to_read_together(cache, line_address) : std::pair{line_address, size_t{1}};
  if (count > 1) {
    std::vector<uint8_t> bytes(count * size_t(cache.line_size));
    // The lines read before a fault are kept, when they reach the one wanted.
    const size_t lines = read_raw_prefix(first, bytes) / size_t(cache.line_size);
    if (first + CORE_ADDR(lines) * cache.line_size > line_address) {
      dcache_block *wanted = nullptr;
      for (size_t i = 0; i < lines; ++i) {
        dcache_block &block = dcache_alloc(cache, first + CORE_ADDR(i) * cache.line_size);
        std::copy_n(bytes.begin() + ptrdiff_t(i * size_t(cache.line_size)), cache.line_size, block.data.begin());
        if (block.addr == line_address) wanted = &block;
      }
      return wanted;
    }
  }
  dcache_block *block = &dcache_alloc(cache, line_address);
  block->code = use == dcache_use::code;
  if (dcache_read_line(cache, *block)) return block;
  dcache_invalidate_line(cache, block);
  return nullptr;
}

bool dcache_peek_byte(dcache_struct &cache, CORE_ADDR address, uint8_t &byte, dcache_use use) {
  dcache_block *block = dcache_hit(cache, address);
  if (!block) block = dcache_fill(cache, address & ~(cache.line_size - 1), use);
  if (!block) return false;
  byte = block->data[size_t(address & (cache.line_size - 1))];
  return true;
}

void dcache_poke_byte(dcache_struct &cache, CORE_ADDR address, uint8_t byte) {
  auto found = cache.tree.find(address & ~(cache.line_size - 1));
  if (found != cache.tree.end()) found->second->data[size_t(address & (cache.line_size - 1))] = byte;
}

/// The lines in ascending address order.
std::vector<const dcache_block *> lines_by_address(const dcache_struct &cache) {
  std::vector<const dcache_block *> lines;
  for (const auto &[address, block] : cache.tree) lines.push_back(block);
  return lines;
}

void info_dcache_command(command_args args, int) {
  const dcache_struct *cache = target_dcache_get();
  if (args && *args) {
    char *end = nullptr;
    const long number = std::strtol(args, &end, 10);
    if (end == args || number < 0 || *end != '\0') {
      printf_filtered("Usage: info dcache [linenumber]\n");
      return;
    }
    if (!cache) {
      printf_filtered("No data cache available.\n");
      return;
    }
    const auto lines = lines_by_address(*cache);
    if (size_t(number) >= lines.size()) {
      printf_filtered("No such cache line exists.\n");
      return;
    }
    const dcache_block &block = *lines[size_t(number)];
    printf_filtered("Line %d: address %s [%d hits]\n", int(number),
                    paddress(target_ctx().target_architecture(), block.addr), block.refs);
    for (size_t i = 0; i < block.data.size(); ++i) {
      printf_filtered("%02x ", unsigned(block.data[i]));
      if (i % 16 == 15 && i + 1 != block.data.size()) printf_filtered("\n");
    }
    printf_filtered("\n");
    return;
  }
  printf_filtered("Dcache %u lines of %u bytes each.\n", state().settings.size,
                  cache ? unsigned(cache->line_size) : state().settings.line_size);
  if (!cache || cache->ptid == null_ptid) {
    printf_filtered("No data cache available.\n");
    return;
  }
  printf_filtered("Contains data for %s\n", target_pid_to_str(cache->ptid));
  int number = 0, hits = 0;
  for (const dcache_block *block : lines_by_address(*cache)) {
    printf_filtered("Line %d: address %s [%d hits]\n", number++,
                    paddress(target_ctx().target_architecture(), block->addr), block->refs);
    hits += block->refs;
  }
  printf_filtered("Cache state: %d active lines, %d hits\n", number, hits);
}

void set_dcache_line_size(command_args, int, cmd_list_element *) {
  unsigned &size = state().settings.line_size;
  if (size < 2 || !std::has_single_bit(size)) {
    const unsigned rejected = size;
    size = 64;
    error("Invalid dcache line size: %u (must be power of 2).", rejected);
  }
  target_dcache_invalidate();
}

void set_dcache_size(command_args, int, cmd_list_element *) {
  if (state().settings.size == 0) {
    state().settings.size = 4096;
    error("Dcache size must be greater than 0.");
  }
  target_dcache_invalidate();
}

} // namespace

dcache_settings &dcache_config() { return state().settings; }

dcache_struct::dcache_struct() : line_size(state().settings.line_size) {}

std::unique_ptr<dcache_struct> dcache_init() { return std::make_unique<dcache_struct>(); }

void dcache_invalidate(dcache_struct &cache) {
  for (auto &block : cache.in_use) cache.freelist.push_back(std::move(block));
  cache.in_use.clear();
  cache.tree.clear();
  cache.ptid = null_ptid;
  // A new line size takes effect once the cache is empty.
  if (cache.line_size != state().settings.line_size) {
    cache.freelist.clear();
    cache.line_size = state().settings.line_size;
  }
}

int dcache_xfer_memory(target_ops &layer, dcache_struct &cache, CORE_ADDR address, uint8_t *buffer, int length,
                       bool write, dcache_use use) {
  const ptid_t current = target_ctx().inferior_ptid();
  if (cache.ptid != current) {
    dcache_invalidate(cache);
    cache.ptid = current;
  }
  if (write) {
    const LONGEST written = target_write(layer, TARGET_OBJECT_RAW_MEMORY, nullptr, buffer, address, length);
    if (written <= 0) return int(written);
    for (LONGEST i = 0; i < written; ++i) dcache_poke_byte(cache, address + CORE_ADDR(i), buffer[i]);
    return int(written);
  }
  if (length <= 0) return length;
  for (int i = 0; i < length; ++i)
    if (!dcache_peek_byte(cache, address + CORE_ADDR(i), buffer[i], use)) return i;
  return length;
}

void dcache_invalidate_data(dcache_struct &cache) {
  std::vector<std::unique_ptr<dcache_block>> kept;
  for (auto &block : cache.in_use) {
    if (block->code) {
      kept.push_back(std::move(block));
    } else {
      cache.tree.erase(block->addr);
      cache.freelist.push_back(std::move(block));
    }
  }
  cache.in_use = std::move(kept);
}

void dcache_update(dcache_struct &cache, CORE_ADDR address, const uint8_t *buffer, int length) {
  for (int i = 0; i < length; ++i) dcache_poke_byte(cache, address + CORE_ADDR(i), buffer[i]);
}

namespace {

int current_space_key() {
  address_space *space = target_ctx().current_address_space();
  return space ? target_ctx().address_space_number(*space) : 0;
}

} // namespace

dcache_struct *target_dcache_get() {
  auto &caches = state().caches;
  auto found = caches.find(current_space_key());
  return found == caches.end() ? nullptr : found->second.get();
}

dcache_struct &target_dcache_get_or_init() {
  auto &held = state().caches[current_space_key()];
  if (!held) held = dcache_init();
  return *held;
}

bool target_dcache_init_p() { return target_dcache_get() != nullptr; }

void target_dcache_invalidate() {
  if (dcache_struct *cache = target_dcache_get()) dcache_invalidate(*cache);
}

void target_dcache_invalidate_data() {
  if (dcache_struct *cache = target_dcache_get()) dcache_invalidate_data(*cache);
}

void target_dcache_forget(const address_space *space) {
  state().caches.erase(space ? target_ctx().address_space_number(const_cast<address_space &>(*space)) : 0);
}

bool stack_cache_enabled_p() { return state().settings.stack_cache_enabled; }
bool code_cache_enabled_p() { return state().settings.code_cache_enabled; }

void _initialize_dcache() {
  dcache_state &s = state();
  command_tables &t = tables();
  add_setshow_boolean_cmd(
      "stack-cache", class_support, &s.stack_cache_staging, "Set cache use for stack access.",
      "Show cache use for stack access.",
      "When on, use the target memory cache for all stack access, regardless of any\nconfigured memory regions.  This "
      "improves remote performance significantly.\nBy default, caching for stack access is on.",
      [](command_args, int, cmd_list_element *) {
        dcache_state &s = state();
        if (s.stack_cache_staging != s.settings.stack_cache_enabled) target_dcache_invalidate();
        s.settings.stack_cache_enabled = s.stack_cache_staging;
      },
      show_sentence("Cache use for stack accesses is %s.\n"), t.setlist, t.showlist);
  add_setshow_boolean_cmd(
      "code-cache", class_support, &s.code_cache_staging, "Set cache use for code segment access.",
      "Show cache use for code segment access.",
      "When on, use the target memory cache for all code segment accesses,\nregardless of any configured memory "
      "regions.  This improves remote\nperformance significantly.  By default, caching for code segment\naccess is "
      "on.",
      [](command_args, int, cmd_list_element *) {
        dcache_state &s = state();
        if (s.code_cache_staging != s.settings.code_cache_enabled) target_dcache_invalidate();
        s.settings.code_cache_enabled = s.code_cache_staging;
      },
      show_sentence("Cache use for code accesses is %s.\n"), t.setlist, t.showlist);
  add_prefix_cmd(
      "dcache", class_obscure,
      [](command_args, int) {
        printf_unfiltered("\"set dcache\" must be followed by the name of a subcommand.\n");
        help_list(state().set_dcache_list, "set dcache ", all_commands, *vesk_stdout());
      },
      "Use this command to set number of lines in dcache and line-size.", s.set_dcache_list, "set dcache ", 0,
      t.setlist);
  add_prefix_cmd(
      "dcache", class_obscure,
      [](command_args, int from_tty) { cmd_show_list(state().show_dcache_list, from_tty, ""); }, "Show dcachesettings.",
      s.show_dcache_list, "show dcache ", 0, t.showlist);
  add_setshow_zuinteger_cmd("line-size", class_obscure, &s.settings.line_size,
                            "Set dcache line size in bytes (must be power of 2).", "Show dcache line size.", {},
                            set_dcache_line_size, {}, s.set_dcache_list, s.show_dcache_list);
  add_setshow_zuinteger_cmd("size", class_obscure, &s.settings.size, "Set number of dcache lines.",
                            "Show number of dcache lines.", {}, set_dcache_size, {}, s.set_dcache_list,
                            s.show_dcache_list);
  add_info("dcache", info_dcache_command,
           "Print information on the dcache performance.\nWith no arguments, this command prints the cache "
           "configuration and a\nsummary of each line in the cache.  Use \"info dcache <lineno> to dump\"\nthe "
           "contents of a given line.");
  add_setshow_boolean_cmd("remotecache", class_support, &s.settings.remotecache, "Set cache use for remote targets.",
                          "Show cache use for remote targets.",
                          "This used to enable the data cache for remote targets.  The cache\nfunctionality is now "
                          "controlled by the memory region system and the\n\"stack-cache\" flag; \"remotecache\" now "
                          "does nothing and\nexists only for compatibility reasons.",
                          {}, show_sentence("Deprecated remotecache flag is %s.\n"), t.setlist, t.showlist);
}

} // namespace vesk
