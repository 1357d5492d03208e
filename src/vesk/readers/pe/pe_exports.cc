/*
 * Reads the export table of a PE image and records each export it can place as two minimal
 * symbols, one bare and one qualified as "dll!name". read_pe_exported_syms gathers the object
 * file's sections and a sink; read_pe_exports then parses the headers, locates the export data,
 * builds a table of RVA ranges and walks the name table. An RVA inside the export data is a
 * forward, resolved through the sink's lookup; others get their address and type from the section
 * that holds them. Reads are bounds-checked and yield nothing on failure, which ends the job or
 * skips the entry.
 */
#include "vesk/readers/pe/pe_exports.h"

#include "libquarn/byte_reader.h"
#include "libquarn/bytes.h"
#include "orx/core/handle.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr std::array<std::string_view, 2> pe32plus_targets = {"pe-x86-64", "pei-x86-64"};
constexpr std::array<std::string_view, 4> pe32_targets = {"pe-i386", "pei-i386", "pe-arm-wince-little",
                                                          "pei-arm-wince-little"};

enum class pe_kind { none, pe32, pe32plus };

// Decides by the exact target name; a target in neither list gives none, and the callers then read
// no headers at all.
pe_kind kind_of(const orx &file) {
  const std::string_view name = file.xvec->name;
  if (std::ranges::find(pe32plus_targets, name) != pe32plus_targets.end()) return pe_kind::pe32plus;
  if (std::ranges::find(pe32_targets, name) != pe32_targets.end()) return pe_kind::pe32;
  return pe_kind::none;
}

// The characteristics of a section header.
constexpr uint32_t section_code = 0x20, section_initialised_data = 0x40, section_uninitialised_data = 0x80;
constexpr size_t section_header_size = 40;

/// Little-endian numbers of the file; a read past its end gives nothing.
struct pe_file_view {
  byte_view image;
  // Offsets are 64-bit so that sums of 32-bit header fields cannot wrap round to a small offset
  // that would pass the bounds check.
  std::optional<uint32_t> u16(uint64_t at) const {
    const auto field = slice(image, at, 2);
    return field ? std::optional<uint32_t>(uint32_t(load_unsigned(*field, byte_order::little))) : std::nullopt;
  }
  std::optional<uint32_t> u32(uint64_t at) const {
    const auto field = slice(image, at, 4);
    return field ? std::optional<uint32_t>(uint32_t(load_unsigned(*field, byte_order::little))) : std::nullopt;
  }
};

struct section_header {
  std::string name;
  uint32_t virtual_size = 0, virtual_address = 0, raw_size = 0, raw_pointer = 0, characteristics = 0;
};

std::optional<section_header> read_section_header(const pe_file_view &view, uint64_t at) {
  const auto bytes = slice(view.image, at, section_header_size);
  if (!bytes) return std::nullopt;
  byte_reader in(*bytes, byte_order::little);
  section_header header;
  const byte_view name = in.bytes(8);
  // A name of eight characters has no terminating zero; the search then returns the end and all
  // eight bytes are kept.
  header.name.assign(name.begin(), std::ranges::find(name, uint8_t(0)));
  header.virtual_size = in.u32();
  header.virtual_address = in.u32();
  header.raw_size = in.u32();
  header.raw_pointer = in.u32();
  // Passes over the relocation and line-number pointers and counts. The fields add up to the
  // header size: 8 + 16 + 12 + 4 = 40.
  in.skip(12);
  header.characteristics = in.u32();
  return header;
}

/// One section of the read: what to add to an RVA in it for an address, its RVA range, its kind and index.
struct read_pe_section_data {
  CORE_ADDR vma_offset = 0;
  // The default range is empty, start 1 and end 0, so a section that the image lacks never holds
  // an RVA.
  uint64_t rva_start = 1, rva_end = 0;
  minimal_symbol_type ms_type = mst_unknown;
  int index = -1;
  std::string section_name;
  bool holds(uint64_t rva) const { return rva >= rva_start && rva < rva_end; }
};

// Level 1 covers problems and summaries, level 2 adds a message for each symbol recorded.
template <class... Args> void trace(unsigned level, format_string<Args...> format, const Args &...arguments) {
  if (debug_coff_pe_read() >= level) fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

/// The export data, in which the tables and names that the directory points to must lie.
class export_data {
public:
  export_data(byte_view bytes, uint64_t rva) : bytes_(bytes), rva_(rva) {}

  /// The first RVA past the data.
  uint64_t end() const { return rva_ + bytes_.size(); }
  // Comparing with rva_ first keeps the subtraction from wrapping. With 0x100 bytes at RVA 0x5000,
  // two bytes at 0x50fe fit, but four do not.
  bool holds(uint64_t rva, uint64_t size = 1) const {
    return rva >= rva_ && range_fits(rva - rva_, size, bytes_.size());
  }
  std::optional<uint32_t> u16(uint64_t rva) const { return number(rva, 2); }
  std::optional<uint32_t> u32(uint64_t rva) const { return number(rva, 4); }
  /// A name that ends inside the data.
  std::optional<std::string_view> text(uint64_t rva) const {
    if (!holds(rva)) return std::nullopt;
    return string_at(bytes_, rva - rva_);
  }

private:
  std::optional<uint32_t> number(uint64_t rva, size_t width) const {
    if (!holds(rva, width)) return std::nullopt;
    return uint32_t(load_unsigned(bytes_.subspan(size_t(rva - rva_), width), byte_order::little));
  }
  byte_view bytes_;
  uint64_t rva_;
};

// Records the same address under both names, so that "foo" and "mylib!foo" both find it; the
// qualified form is also what forwards from other DLLs look up. An unknown section type is traced
// but does not stop the recording.
bool add_pe_exported_sym(pe_export_sink &sink, std::optional<std::string_view> sym_name, uint64_t func_rva, int ordinal,
                         const read_pe_section_data &section, std::string_view dll_name) {
  const std::string bare = sym_name ? std::string(*sym_name) : ::format("#%d", ordinal);
  const std::string qualified = ::format("%s!%s", dll_name, bare);
  if (section.ms_type == mst_unknown)
    trace(1, "Unknown section type for \"%s\" for entry \"%s\" in dll \"%s\"\n", section.section_name, bare, dll_name);
  const CORE_ADDR address = func_rva + section.vma_offset;
  sink.record(bare, address, section.ms_type, section.index);
  sink.record(qualified, address, section.ms_type, section.index);
  trace(2, "Adding exported symbol \"%s\" in dll \"%s\"\n", bare, dll_name);
  return true;
}

// Makes an alias of a symbol the sink can already find: address, type and section are the
// target's, so no section offset is added again. If the target is not known at this moment,
// nothing is recorded and false keeps it out of the forward count.
bool add_pe_forwarded_sym(pe_export_sink &sink, std::optional<std::string_view> sym_name,
                          std::string_view forward_dll_name, std::string_view forward_func_name, int ordinal,
                          std::string_view dll_name) {
  std::string forward_qualified_name = ::format("%s!%s", forward_dll_name, forward_func_name);
  std::optional<pe_export_sink::target> found = sink.lookup(forward_qualified_name);
  if (!found) {
    // The second try lowers only the DLL part, as function names are case-sensitive: "MYLIB!DoIt"
    // becomes "mylib!DoIt". The cast is needed because tolower is undefined for negative char
    // values.
    for (size_t i = 0; i < forward_dll_name.size(); ++i)
      forward_qualified_name[i] = char(std::tolower(static_cast<unsigned char>(forward_qualified_name[i])));
    found = sink.lookup(forward_qualified_name);
  }
  const std::string bare = sym_name ? std::string(*sym_name) : ::format("#%d", ordinal);
  if (!found) {
    trace(1, "Unable to find function \"%s\" in dll \"%s\", forward of \"%s\" in dll \"%s\"\n", forward_func_name,
          forward_dll_name, bare, dll_name);
    return false;
  }
  trace(2, "Adding forwarded exported symbol \"%s\" in dll \"%s\", pointing to \"%s\"\n", bare, dll_name,
        forward_qualified_name);
  sink.record(bare, found->address, found->type, found->section);
  sink.record(::format("%s!%s", dll_name, bare), found->address, found->type, found->section);
  return true;
}

struct pe_headers {
  uint64_t optional_header = 0, section_table = 0;
  uint32_t section_count = 0, export_rva = 0, export_size = 0;
};

// Offset 60 holds the position of the PE header. For a header at 0x80, the section count is at
// 0x86, the optional header's size at 0x94 and the optional header itself at 0x98, after a 4-byte
// signature and a 20-byte file header. An optional size of 0xf0 puts the section table at 0x188.
std::optional<pe_headers> read_headers(const pe_file_view &view, pe_kind kind) {
  const std::optional<uint32_t> header = view.u32(60);
  if (!header) return std::nullopt;
  const std::optional<uint32_t> sections = view.u16(uint64_t(*header) + 6);
  const std::optional<uint32_t> optional_size = view.u16(uint64_t(*header) + 20);
  if (!sections || !optional_size) return std::nullopt;
  pe_headers result;
  result.optional_header = uint64_t(*header) + 24;
  result.section_table = result.optional_header + *optional_size;
  result.section_count = *sections;
  // The directory count sits 16 bytes later in PE32+, whose four stack and heap sizes are 8 bytes
  // wide instead of 4. The export directory is the first entry, so its RVA and size follow the
  // count directly.
  const uint64_t directory = kind == pe_kind::pe32plus ? 108 : 92;
  const std::optional<uint32_t> entries = view.u32(result.optional_header + directory);
  // A count of zero means that there is no export entry to read, and the bytes after it would be
  // something else.
  if (!entries || *entries == 0) return std::nullopt;
  const std::optional<uint32_t> rva = view.u32(result.optional_header + directory + 4);
  const std::optional<uint32_t> size = view.u32(result.optional_header + directory + 8);
  if (!rva || !size) return std::nullopt;
  result.export_rva = *rva;
  result.export_size = *size;
  return result;
}

std::vector<read_pe_section_data> read_sections(const pe_file_view &view, const pe_headers &headers,
                                                std::span<const pe_object_section> objects) {
  // These three come first whether or not the image has them. read_pe_exports relies on element 0
  // being .text when it places an unnamed export that no section holds.
  std::vector<read_pe_section_data> sections(3);
  sections[0] = {.ms_type = mst_text, .section_name = ".text"};
  sections[1] = {.ms_type = mst_data, .section_name = ".data"};
  sections[2] = {.ms_type = mst_bss, .section_name = ".bss"};
  for (uint32_t i = 0; i < headers.section_count; ++i) {
    const std::optional<section_header> header =
        read_section_header(view, headers.section_table + uint64_t(i) * section_header_size);
    // A truncated section table ends the loop, and the sections read so far are still used.
    if (!header) break;
    const auto object = std::ranges::find(objects, header->name, &pe_object_section::name);
    // Headers and object sections are matched by name; -1 marks a header with no counterpart.
    const int index = object == objects.end() ? -1 : object->index;
    // 64-bit arithmetic keeps the end above the start: 0xfffff000 plus 0x2000 gives 0x100001000
    // instead of wrapping to 0x1000.
    const uint64_t start = header->virtual_address, end = start + header->virtual_size;
    const auto fixed =
        std::ranges::find(sections.begin(), sections.begin() + 3, header->name, &read_pe_section_data::section_name);
    // The three standard sections take their range and index from the header but keep their preset
    // type, whatever the characteristics say.
    if (fixed != sections.begin() + 3) {
      fixed->rva_start = start;
      fixed->rva_end = end;
      fixed->index = index;
      continue;
    }
    // The order settles mixed flags: characteristics of 0x60, code and initialised data together,
    // give mst_text.
    const minimal_symbol_type type = header->characteristics & section_code                 ? mst_text
                                     : header->characteristics & section_initialised_data   ? mst_data
                                     : header->characteristics & section_uninitialised_data ? mst_bss
                                                                                            : mst_unknown;
    sections.push_back(
        {.rva_start = start, .rva_end = end, .ms_type = type, .index = index, .section_name = header->name});
  }
  return sections;
}

} // namespace

unsigned &debug_coff_pe_read() {
  static unsigned level = 0;
  return level;
}

void read_pe_exports(byte_view image, bool pe32plus, std::string_view file_name,
                     std::span<const pe_object_section> objects, CORE_ADDR text_offset, pe_export_sink &sink) {
  const pe_kind kind = pe32plus ? pe_kind::pe32plus : pe_kind::pe32;
  const pe_file_view view{image};
  const std::optional<pe_headers> headers = read_headers(view, kind);
  if (!headers) return;

  // Where the export data lies in the file.
  uint64_t expptr = 0;
  bool found = false;
  for (uint32_t i = 0; i < headers->section_count && !found; ++i) {
    const std::optional<section_header> header =
        read_section_header(view, headers->section_table + uint64_t(i) * section_header_size);
    if (!header) break;
    const uint64_t vaddr = header->virtual_address;
    // Tests against the raw size, not the virtual size, because the export data must be present in
    // the file to be read.
    const bool holds = headers->export_rva >= vaddr && headers->export_rva < vaddr + header->raw_size;
    if (header->name == ".edata" || holds) {
      if (header->name == ".edata" && vaddr != headers->export_rva)
        trace(1, "Wrong value of export RVA for dll \"%s\": 0x%lx instead of 0x%lx\n", file_name,
              (unsigned long)headers->export_rva, (unsigned long)vaddr);
      else if (header->name != ".edata")
        trace(1, "Export RVA for dll \"%s\" is in section \"%s\"\n", file_name, header->name);
      // Turns the RVA into a file offset: raw pointer 0x600, section at 0x3000 and export RVA
      // 0x3040 give 0x640. The first matching section ends the search.
      expptr = uint64_t(header->raw_pointer) + (headers->export_rva - vaddr);
      found = true;
    }
  }
  if (headers->export_size == 0) return;

  std::vector<read_pe_section_data> sections = read_sections(view, *headers, objects);
  // The tables and names must lie in the export data; a damaged image gets what can be read of it.
  const std::optional<byte_view> bytes = slice(image, expptr, headers->export_size);
  if (!bytes) return;
  const export_data exports(*bytes, headers->export_rva);
  const uint64_t directory = headers->export_rva;
  // A field beyond the data reads as 0, and a name count of 0 leaves the loop below with nothing
  // to do.
  const uint32_t name_rva = exports.u32(directory + 12).value_or(0);
  // Used for the trace message only; the values in the ordinal table index the function table
  // directly, without the base.
  const uint32_t ordinal_base = exports.u32(directory + 16).value_or(0);
  // This field counts names, not functions, so exports that have no entry in the name table are
  // not visited.
  const uint32_t nexp = exports.u32(directory + 24).value_or(0);
  const uint32_t exp_funcbase = exports.u32(directory + 28).value_or(0);
  const uint32_t name_pointers = exports.u32(directory + 32).value_or(0);
  const uint32_t ordinals = exports.u32(directory + 36).value_or(0);

  for (const pe_object_section &section : objects)
    for (read_pe_section_data &entry : sections)
      if (entry.section_name == section.name) {
        // Makes RVA plus offset the object file's address: a section at vma 0x401000 and RVA
        // 0x1000 gives 0x400000, so RVA 0x1234 becomes 0x401234.
        entry.vma_offset = section.vma - entry.rva_start;
        break;
      }
  // Must follow the loop above, which overwrites vma_offset. The text offset goes to data sections
  // too, and is all that a section without a counterpart gets.
  for (read_pe_section_data &entry : sections) entry.vma_offset += text_offset;

  std::string dll_name(exports.text(name_rva).value_or(""));
  // Only the last extension goes: "my.lib.dll" becomes "my.lib". Forward strings are split at
  // their last dot too, so both sides name a DLL the same way.
  if (const size_t dot = dll_name.rfind('.'); dot != std::string::npos) dll_name.resize(dot);
  trace(1, "DLL \"%s\" has %ld export entries, base=%ld\n", dll_name, long(nexp), long(ordinal_base));

  // A count larger than the tables that the export data holds is cut to what they hold.
  const auto entries_at = [&](uint64_t rva, uint64_t width) -> uint64_t {
    return exports.holds(rva) ? (exports.end() - rva) / width : 0;
  };
  // With a count of 1000 but only 40 bytes left after the start of the name pointers, at most 10
  // entries are read, so a false count cannot make the loop run long.
  const uint64_t readable = std::min({uint64_t(nexp), entries_at(name_pointers, 4), entries_at(ordinals, 2)});
  long exported = 0, forwarded = 0;
  for (uint64_t i = 0; i < readable; ++i) {
    // Each entry is read only from inside the export data; one that points elsewhere is passed over.
    const std::optional<uint32_t> sym_rva = exports.u32(name_pointers + 4 * i);
    const std::optional<uint32_t> ordinal = exports.u16(ordinals + 2 * i);
    if (!sym_rva || !ordinal) continue;
    // Names and functions are in different orders, and the ordinal table links them: if entry 2
    // holds 5, name 2 belongs to the function RVA at exp_funcbase + 20.
    const std::optional<uint32_t> func_rva = exports.u32(exp_funcbase + uint64_t(*ordinal) * 4);
    if (!func_rva) continue;
    std::optional<std::string_view> sym_name;
    // A zero pointer means an unnamed export, which is kept; a non-zero pointer that cannot be
    // read drops the entry.
    if (*sym_rva != 0) {
      sym_name = exports.text(*sym_rva);
      if (!sym_name) continue;
    }
    // Must come before the section search: the export data usually lies within a section itself,
    // so a forward string would otherwise be recorded as a function or data address.
    if (exports.holds(*func_rva)) {
      const std::optional<std::string_view> forward = exports.text(*func_rva);
      if (!forward) continue;
      // Splits at the last dot, so "my.lib.func" gives "my.lib" and "func". Without a dot the
      // whole string serves as both parts.
      const size_t dot = forward->rfind('.');
      const std::string_view forward_dll = dot == std::string_view::npos ? *forward : forward->substr(0, dot);
      const std::string_view forward_func = dot == std::string_view::npos ? *forward : forward->substr(dot + 1);
      if (add_pe_forwarded_sym(sink, sym_name, forward_dll, forward_func, int(*ordinal), dll_name)) ++forwarded;
      continue;
    }
    const auto section = std::ranges::find_if(sections, [&](const auto &s) { return s.holds(*func_rva); });
    if (section != sections.end()) {
      if (add_pe_exported_sym(sink, sym_name, *func_rva, int(*ordinal), *section, dll_name)) ++exported;
    } else if (!sym_name) {
      // Without a section or a name, the export is recorded as text through the .text entry; a
      // named one in the same position is only traced.
      if (add_pe_exported_sym(sink, sym_name, *func_rva, int(*ordinal), sections[0], dll_name)) ++exported;
    } else {
      trace(1, "Export name \"%s\" ord. %lu, RVA 0x%lx in dll \"%s\" not handled\n", *sym_name, (unsigned long)*ordinal,
            (unsigned long)*func_rva, dll_name);
    }
  }
  trace(1, "Finished reading \"%s\", exports %ld, forwards %ld, total %ld/%ld.\n", dll_name, exported, forwarded,
        exported + forwarded, long(nexp));
}

void read_pe_exported_syms(minimal_symbol_reader &reader, objfile &record) {
  orx &file = *record.oorx;
  const pe_kind kind = kind_of(file);
  if (kind == pe_kind::none) return;
  // The headers hold RVAs while these sections hold the addresses and indices that symbols need;
  // read_pe_exports joins the two by name.
  std::vector<pe_object_section> objects;
  for (const asection &section : file.sections)
    objects.push_back({.name = section.name, .vma = section.vma, .index = vesk_orx_section_index(file, &section)});
  class minimal_symbol_sink final : public pe_export_sink {
  public:
    explicit minimal_symbol_sink(minimal_symbol_reader &reader) : reader_(reader) {}
    void record(std::string_view name, CORE_ADDR address, minimal_symbol_type type, int section) override {
      reader_.record_full(name, true, address, type, section);
    }
    // Searches the minimal symbols already known, so a forward resolves only if the DLL it points
    // to has been read before this one.
    std::optional<target> lookup(std::string_view qualified_name) override {
      const bound_minimal_symbol found = lookup_minimal_symbol_and_objfile(qualified_name);
      if (!found) return std::nullopt;
      return target{found.minsym->address(), found.minsym->type, found.minsym->ginfo.section};
    }

  private:
    minimal_symbol_reader &reader_;
  } sink(reader);
  // A record without a text section has a negative index, which must not reach section_offset.
  const CORE_ADDR text_offset = record.sect_index_text >= 0 ? record.section_offset(record.sect_index_text) : 0;
  read_pe_exports(file.image, kind == pe_kind::pe32plus, file.filename, objects, text_offset, sink);
}

// Returns the RVA of .text. A null file, another format, damaged headers and an image without
// .text all give 0x1000, so callers cannot tell the fallback from a real value.
CORE_ADDR pe_text_section_offset(orx *file) {
  constexpr CORE_ADDR fallback = 0x1000;
  if (!file) return fallback;
  const pe_kind kind = kind_of(*file);
  if (kind == pe_kind::none) return fallback;
  const pe_file_view view{file->image};
  const std::optional<uint32_t> header = view.u32(60);
  if (!header) return fallback;
  const std::optional<uint32_t> sections = view.u16(uint64_t(*header) + 6);
  const std::optional<uint32_t> optional_size = view.u16(uint64_t(*header) + 20);
  if (!sections || !optional_size) return fallback;
  // Same layout arithmetic as read_headers, done apart because that function fails on an image
  // without data directories, whose .text can still be found here.
  const uint64_t table = uint64_t(*header) + 24 + *optional_size;
  for (uint32_t i = 0; i < *sections; ++i) {
    const std::optional<section_header> section = read_section_header(view, table + uint64_t(i) * section_header_size);
    if (!section) break;
    if (section->name == ".text") return section->virtual_address;
  }
  return fallback;
}

void _initialize_coff_pe_read() {
  command_tables &t = tables();
  // The command writes straight to the static that trace() checks on each call, so a new level
  // takes effect at once.
  add_setshow_zuinteger_cmd("coff-pe-read", class_maintenance, &debug_coff_pe_read(), "Set coff PE read debugging.",
                            "Show coff PE read debugging.",
                            "When set, debugging messages for coff reading of exported symbols are displayed.", {},
                            show_sentence("Coff PE read debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
}

} // namespace vesk
