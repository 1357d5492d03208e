// Memory regions and the "mem" commands.

#include "vesk/target/memory_regions.h"

#include "libquarn/format.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/target/dcache.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {
namespace {

// The regions that lookups and commands share. While use_target is set, in_use mirrors the
// target's map; once a command edits the list, in_use belongs to the user and target_list keeps
// the target's version.
struct mem_state {
  /// The regions in use, sorted by lo and disjoint; and those the target supplied.
  std::vector<mem_region> in_use;
  // Empty until a fetch. It is kept apart from in_use so that "mem auto" can undo the user's
  // changes without asking the target again.
  std::optional<std::vector<mem_region>> target_list;
  bool use_target = true;
  // Says that the map was fetched, even if it turned out empty, so a target without a map is not
  // asked at each lookup.
  bool target_regions_valid = false;
  // The highest number given out so far; create_mem_region increments it before use.
  int number = 0;
  bool inaccessible_by_default = true;
  command_table set_mem_list, show_mem_list;
};

// Built on first use and kept for the life of the program, so the command lists and the setting's
// address handed out by _initialize_mem stay valid.
mem_state &state() {
  static mem_state s;
  return s;
}

// Fetches the map lazily. Readers of in_use call this first; it does nothing under manual control
// or when the map is already there.
void require_target_regions() {
  mem_state &s = state();
  if (!s.use_target || s.target_regions_valid) return;
  // Set before the fetch: should the fetch itself look up a region, that lookup returns at the
  // test above instead of starting another fetch.
  s.target_regions_valid = true;
  std::vector<mem_region> map = target_memory_map();
  s.target_list = map;
  s.in_use = std::move(map);
}

// Moves to manual control, starting from the target's regions if they have been fetched. It
// fetches nothing itself, and a second call returns at once, so the user's edits are not
// overwritten.
void require_user_regions(int from_tty) {
  mem_state &s = state();
  if (!s.use_target) return;
  s.use_target = false;
  if (!s.target_list || s.target_list->empty()) return;
  if (from_tty)
    warning("Switching to manual control of memory regions; use \"mem auto\" to fetch regions from the target "
            "again.");
  s.in_use = *s.target_list;
  // The copies keep the target's numbers, from 0; the user's regions are numbered past them, so that a number
  // names one region only.
  for (const mem_region &region : s.in_use) s.number = std::max(s.number, region.number);
}

/// Whether the region [lo, hi) overlaps N.
bool overlaps(CORE_ADDR lo, CORE_ADDR hi, const mem_region &n) {
  // The three cases are: lo falls inside N, hi falls inside N, or the new region spans N. A hi of
  // 0 is the top of the address space, so [0x1000, 0) overlaps [0x4000, 0x5000) by the last case.
  // Regions that merely touch, such as [0x1000, 0x2000) and [0x2000, 0x3000), do not overlap.
  return (lo >= n.lo && (lo < n.hi || n.hi == 0)) || (hi > n.lo && (hi <= n.hi || n.hi == 0)) ||
         (lo <= n.lo && ((hi >= n.hi && n.hi != 0) || hi == 0));
}

// Adds a region while keeping in_use sorted and disjoint. A refused region is reported by a
// message, not an error, and uses up no number.
void create_mem_region(CORE_ADDR lo, CORE_ADDR hi, const mem_attrib &attrib) {
  if (hi != 0 && lo >= hi) {
    printf_unfiltered("invalid memory region: low >= high\n");
    return;
  }
  auto &regions = state().in_use;
  // Because the list is sorted and disjoint, testing the neighbours on both sides of the insertion
  // point is enough. Disabled regions count here as well.
  const auto place = std::ranges::find_if(regions, [&](const mem_region &r) { return r.lo >= lo; });
  const size_t index = size_t(place - regions.begin());
  if ((index > 0 && overlaps(lo, hi, regions[index - 1])) ||
      (index < regions.size() && overlaps(lo, hi, regions[index]))) {
    printf_unfiltered("overlapping memory region\n");
    return;
  }
  // If the copied target regions are numbered 0 to 2, the first user region becomes 3.
  mem_region region{.lo = lo, .hi = hi, .number = ++state().number, .enabled_p = true, .attrib = attrib};
  regions.insert(regions.begin() + std::ptrdiff_t(index), region);
}

void mem_command(command_args args, int from_tty) {
  if (!args || !*args) error("Argument required (%s).", "No mem");
  mem_state &s = state();
  std::string_view text = args;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text == "auto") {
    // Returning early keeps the current list. Otherwise the stored copy is put back; if there is
    // none because it was invalidated meanwhile, the next lookup fetches the map.
    if (s.use_target) return;
    s.in_use.clear();
    if (s.target_list) s.in_use = *s.target_list;
    s.use_target = true;
    return;
  }
  // Must come before the region is added, so that the overlap test sees the target's regions and
  // the new number follows theirs.
  require_user_regions(from_tty);
  std::vector<std::string> words;
  // Words are split at blanks, so an address expression must be written without any.
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  if (words.empty()) error("no lo address");
  const CORE_ADDR lo = CORE_ADDR(evaluator().parse_and_eval_long(words[0]));
  if (words.size() < 2) error("no hi address");
  const CORE_ADDR hi = CORE_ADDR(evaluator().parse_and_eval_long(words[1]));
  mem_attrib attrib;
  // Attributes apply from left to right and a later one replaces an earlier one of its kind: "rw
  // ro" gives read-only.
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string &word = words[i];
    // A width needs both bounds on its boundary: lo 0x1002 passes for "16" but fails for "32", as
    // 0x1002 % 4 is 2. A hi of 0, the top, passes for each width.
    auto aligned = [&](CORE_ADDR alignment, int bits) {
      if (lo % alignment != 0 || hi % alignment != 0) error("region bounds not %d bit aligned", bits);
    };
    if (word == "rw")
      attrib.mode = MEM_RW;
    else if (word == "ro")
      attrib.mode = MEM_RO;
    else if (word == "wo")
      attrib.mode = MEM_WO;
    else if (word == "8")
      attrib.width = MEM_WIDTH_8;
    else if (word == "16") {
      aligned(2, 16);
      attrib.width = MEM_WIDTH_16;
    } else if (word == "32") {
      aligned(4, 32);
      attrib.width = MEM_WIDTH_32;
    } else if (word == "64") {
      aligned(8, 64);
      attrib.width = MEM_WIDTH_64;
    } else if (word == "cache")
      attrib.cache = true;
    else if (word == "nocache")
      attrib.cache = false;
    else
      error("unknown attribute: %s", word);
  }
  create_mem_region(lo, hi, attrib);
}

// A high bound of 0 is shown as the address just past the top, 0x100000000 for narrow targets,
// while a low bound of 0 is shown as 0x00000000.
std::string region_address(CORE_ADDR address, bool wide, bool high) {
  if (high && address == 0) return wide ? "0x10000000000000000" : "0x100000000";
  return wide ? ::format("0x%016lx", address) : ::format("0x%08lx", address);
}

void info_mem_command(command_args, int) {
  mem_state &s = state();
  printf_filtered("%s", s.use_target ? "Using memory regions provided by the target.\n"
                                     : "Using user-defined memory regions.\n");
  // Needed before the emptiness test: the map is fetched on demand, and without this an unfetched
  // one would be reported as no regions.
  require_target_regions();
  if (s.in_use.empty()) {
    printf_filtered("There are no memory regions defined.\n");
    return;
  }
  // Wide addresses print 16 digits instead of 8, hence the 8 extra blanks in the headings below.
  const bool wide = target_ctx().address_bits() > 32;
  printf_filtered("Num ");
  printf_filtered("Enb ");
  printf_filtered("Low Addr   ");
  if (wide) printf_filtered("        ");
  printf_filtered("High Addr  ");
  if (wide) printf_filtered("        ");
  printf_filtered("Attrs ");
  printf_filtered("\n");
  for (const mem_region &region : s.in_use) {
    printf_filtered("%-3d %-3c\t", region.number, region.enabled_p ? 'y' : 'n');
    printf_filtered("%s ", region_address(region.lo, wide, false));
    printf_filtered("%s ", region_address(region.hi, wide, true));
    switch (region.attrib.mode) {
    case MEM_RW: printf_filtered("rw "); break;
    case MEM_RO: printf_filtered("ro "); break;
    case MEM_WO: printf_filtered("wo "); break;
    case MEM_FLASH: printf_filtered("flash blocksize 0x%x ", unsigned(region.attrib.blocksize)); break;
    case MEM_NONE: break;
    }
    switch (region.attrib.width) {
    case MEM_WIDTH_8: printf_filtered("8 "); break;
    case MEM_WIDTH_16: printf_filtered("16 "); break;
    case MEM_WIDTH_32: printf_filtered("32 "); break;
    case MEM_WIDTH_64: printf_filtered("64 "); break;
    case MEM_WIDTH_UNSPECIFIED: break;
    }
    printf_filtered("%s", region.attrib.cache ? "cache " : "nocache ");
    printf_filtered("\n");
  }
}

/// Runs ACTION on the region of each number of ARGS, or on every region without arguments.
template <class Action> void for_each_numbered(command_args args, Action action) {
  // The action edits in_use in place, so callers switch to manual control first. An unknown number
  // is reported and the remaining ones are still handled.
  auto &regions = state().in_use;
  if (!args || !*args) {
    for (mem_region &region : regions) action(region);
    return;
  }
  get_number_or_range_state numbers;
  init_number_or_range(numbers, args);
  while (!numbers.finished) {
    const int number = get_number_or_range(numbers);
    auto found = std::ranges::find_if(regions, [&](const mem_region &r) { return r.number == number; });
    if (found == regions.end())
      printf_unfiltered("No memory region number %d.\n", number);
    else
      action(*found);
  }
}

void enable_mem_command(command_args args, int from_tty) {
  require_user_regions(from_tty);
  // A region's attributes decide whether its memory may be cached, so bytes cached under the old
  // list are dropped.
  target_dcache_invalidate();
  for_each_numbered(args, [](mem_region &region) { region.enabled_p = true; });
}

void disable_mem_command(command_args args, int from_tty) {
  require_user_regions(from_tty);
  // lookup_mem_region passes over disabled regions, so their addresses take on the attributes of a
  // gap and cached contents may no longer be allowed.
  target_dcache_invalidate();
  for_each_numbered(args, [](mem_region &region) { region.enabled_p = false; });
}

void delete_mem_command(command_args args, int from_tty) {
  require_user_regions(from_tty);
  target_dcache_invalidate();
  hooks().dont_repeat();
  auto &regions = state().in_use;
  if (!args || !*args) {
    // Manual control stays on with an empty list, and lookup_mem_region then gives the whole
    // address space as one read/write region.
    if (query("Delete all memory regions? ")) regions.clear();
    return;
  }
  get_number_or_range_state numbers;
  init_number_or_range(numbers, args);
  while (!numbers.finished) {
    const int number = get_number_or_range(numbers);
    // Searched afresh for each number, since an erase shifts the regions behind it. The others
    // keep their numbers.
    auto found = std::ranges::find_if(regions, [&](const mem_region &r) { return r.number == number; });
    if (found == regions.end())
      printf_unfiltered("No memory region number %d.\n", number);
    else
      regions.erase(found);
  }
}

} // namespace

// Gives the enabled region that holds the address, or else a made-up region for the gap around it.
// The result is a copy, unaffected by later commands. Callers can walk the address space by
// looking up each result's hi until that is 0.
mem_region lookup_mem_region(CORE_ADDR address) {
  require_target_regions();
  mem_state &s = state();
  CORE_ADDR lo = 0, hi = 0;
  for (const mem_region &region : s.in_use) {
    if (!region.enabled_p) continue;
    if (region.lo <= address && (address < region.hi || region.hi == 0)) return region;
    // The gap is narrowed from both sides. With [0x1000, 0x2000) and [0x4000, 0x5000), address
    // 0x3000 gives [0x2000, 0x4000), while 0x6000 gives lo 0x5000 and hi 0, the top.
    if (region.hi != 0 && region.hi <= address && region.hi > lo) lo = region.hi;
    if (region.lo >= address && (hi == 0 || region.lo < hi)) hi = region.lo;
  }
  mem_region gap{.lo = lo, .hi = hi};
  // The test counts disabled regions too: with the setting on and all regions disabled, the whole
  // space is MEM_NONE. Otherwise the gap keeps the default mode, MEM_RW.
  if (s.inaccessible_by_default && !s.in_use.empty()) gap.attrib.mode = MEM_NONE;
  return gap;
}

// Forgets the target's map so that the next lookup under target control fetches it again. A list
// under manual control is left alone.
void invalidate_target_mem_regions() {
  mem_state &s = state();
  if (!s.target_regions_valid) return;
  s.target_regions_valid = false;
  s.target_list.reset();
  if (s.use_target) s.in_use.clear();
}

// Unlike the invalidation above, this also drops the user's regions, returns to target control and
// restarts the numbering. The inaccessible-by-default setting is kept.
void reset_mem_regions() {
  mem_state &s = state();
  s.in_use.clear();
  s.target_list.reset();
  s.use_target = true;
  s.target_regions_valid = false;
  s.number = 0;
}

// The reference is to the live list, so later commands, fetches and resets change what the caller
// sees through it.
const std::vector<mem_region> &mem_regions_in_use() {
  require_target_regions();
  return state().in_use;
}

// Returns the regions in document order, neither sorted nor numbered, or nothing when parsing
// fails.
std::optional<std::vector<mem_region>> parse_memory_map(std::string_view document) {
  std::vector<mem_region> regions;
  // Carries the name from a property's start handler to its end handler, where the body is known.
  std::string property;
  static const vesk_xml_enum memory_types[] = {{"ram", MEM_RW}, {"rom", MEM_RO}, {"flash", MEM_FLASH}};
  static const vesk_xml_attribute property_attributes[] = {{"name"}};
  static const vesk_xml_attribute memory_attributes[] = {
      {"start", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
      {"length", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
      {"type", VESK_XML_AF_NONE, vesk_xml_parse_attr_enum, memory_types}};
  // Not static like the tables above, because the handlers capture this call's regions and
  // property.
  const vesk_xml_element property_element[] = {{
      "property",
      property_attributes,
      {},
      VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        // Names are kept to 31 characters, as the document's readers always have.
        property = xml_find_attribute(attributes, "name")->text().substr(0, 31);
      },
      [&](vesk_xml_parser &parser, const vesk_xml_element &, std::string_view body) {
        // Properties nest inside a memory element, whose start handler has already added its
        // region, so the last region is the one described.
        if (property == "blocksize")
          regions.back().attrib.blocksize = int(vesk_xml_parse_ulongest(parser, body));
        else
          parser.debug(::format("Unknown property \"%s\"", property));
      },
  }};
  const vesk_xml_element memory_element[] = {{
      "memory",
      memory_attributes,
      property_element,
      VESK_XML_EF_REPEATABLE,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        const CORE_ADDR start = CORE_ADDR(xml_find_attribute(attributes, "start")->number());
        const CORE_ADDR length = CORE_ADDR(xml_find_attribute(attributes, "length")->number());
        // For a region that reaches the top of the address space the sum wraps to 0, which is what
        // hi means by the top.
        mem_region region{.lo = start, .hi = start + length};
        region.attrib.mode = mem_access_mode(xml_find_attribute(attributes, "type")->number());
        regions.push_back(region);
      },
      [&](vesk_xml_parser &parser, const vesk_xml_element &, std::string_view) {
        const mem_region &region = regions.back();
        // Tested when the element ends, because the property arrives after the region was added;
        // -1 is the default that no blocksize has replaced.
        if (region.attrib.mode == MEM_FLASH && region.attrib.blocksize == -1)
          parser.error("Flash block size is not set");
      },
  }};
  const vesk_xml_element document_element[] = {{"memory-map", {}, memory_element, VESK_XML_EF_NONE}};
  if (vesk_xml_parse_quick("target memory map", nullptr, document_element, document) != 0) return std::nullopt;
  return regions;
}

// Sorts the ranges and merges, in place, those that overlap or touch. {0x10, length 0x10}, {0x20,
// length 8} and {0x40, length 4} become {0x10, length 0x18} and {0x40, length 4}.
void normalize_mem_ranges(std::vector<mem_range> &ranges) {
  if (ranges.empty()) return;
  std::ranges::sort(ranges, [](const mem_range &a, const mem_range &b) { return a.start < b.start; });
  size_t current = 0;
  for (size_t i = 1; i < ranges.size(); ++i) {
    mem_range &a = ranges[current];
    const mem_range &b = ranges[i];
    if (b.start <= a.start + CORE_ADDR(a.length)) {
      // The maximum keeps a range from shrinking when the next one lies wholly inside it.
      a.length = std::max(a.length, int(b.start + CORE_ADDR(b.length) - a.start));
    } else {
      // current stays below i, so no range is overwritten before it has been read.
      ranges[++current] = b;
    }
  }
  ranges.resize(current + 1);
}

// The ends are exclusive: ranges that only touch do not overlap, as 0x100 with length 0x10 and
// 0x110 give h and l both 0x110.
bool mem_ranges_overlap(CORE_ADDR start1, int length1, CORE_ADDR start2, int length2) {
  const CORE_ADDR h = std::max(start1, start2);
  const CORE_ADDR l = std::min(start1 + CORE_ADDR(length1), start2 + CORE_ADDR(length2));
  return h < l;
}

// Registers the commands and the setting on lists held in the shared state.
void _initialize_mem() {
  mem_state &s = state();
  command_tables &t = tables();
  add_com("mem", class_vars, mem_command,
          "Define attributes for memory region or reset memory region handling to\ntarget-based.\nUsage: mem "
          "auto\n       mem <lo addr> <hi addr> [<mode> <width> <cache>],\nwhere <mode>  may be rw (read/write), ro "
          "(read-only) or wo (write-only),\n      <width> may be 8, 16, 32, or 64, and\n      <cache> may be cache or "
          "nocache");
  add_cmd("mem", class_vars, enable_mem_command,
          "Enable memory region.\nArguments are the code numbers of the memory regions to enable.\nUsage: enable mem "
          "<code number>...\nDo \"info mem\" to see current list of code numbers.",
          t.enablelist);
  add_cmd("mem", class_vars, disable_mem_command,
          "Disable memory region.\nArguments are the code numbers of the memory regions to disable.\nUsage: disable "
          "mem <code number>...\nDo \"info mem\" to see current list of code numbers.",
          t.disablelist);
  add_cmd("mem", class_vars, delete_mem_command,
          "Delete memory region.\nArguments are the code numbers of the memory regions to delete.\nUsage: delete mem "
          "<code number>...\nDo \"info mem\" to see current list of code numbers.",
          t.deletelist);
  add_info("mem", info_mem_command, "Memory region attributes");
  add_prefix_cmd(
      "mem", class_vars,
      [](command_args, int) {
        printf_unfiltered("\"set mem\" must be followed by the name of a mem subcommand.\n");
        help_list(state().set_mem_list, "set mem ", all_commands, *vesk_stdout());
      },
      "Memory regions settings", s.set_mem_list, "set mem ", 0, t.setlist);
  add_prefix_cmd(
      "mem", class_vars, [](command_args, int from_tty) { cmd_show_list(state().show_mem_list, from_tty, ""); },
      "Memory regions settings", s.show_mem_list, "show mem  ", 0, t.showlist);
  // The setting writes straight into the shared state, so the next lookup of a gap follows the new
  // value.
  add_setshow_boolean_cmd(
      "inaccessible-by-default", no_class, &s.inaccessible_by_default, "Set handling of unknown memory regions.",
      "Show handling of unknown memory regions.",
      "If on, and some memory map is defined, debugger will emit errors on\naccesses to memory not defined in the "
      "memory map. If off, accesses to all\nmemory addresses will be allowed.",
      {},
      [](ui_file &file, int, cmd_list_element *, std::string_view) {
        fprintf_filtered(file, "%s",
                         state().inaccessible_by_default ? "Unknown memory addresses will be treated as inaccessible.\n"
                                                         : "Unknown memory addresses will be treated as RAM.\n");
      },
      s.set_mem_list, s.show_mem_list);
}

} // namespace vesk
