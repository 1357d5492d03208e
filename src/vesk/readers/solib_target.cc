/*
 * Turns the target's XML library list into so_list records and later moves each library's sections
 * to where the target put them. The parser gathers a name and either segment or section bases for
 * each library, and current_sos hangs that record on so.lm. When relocate_section_addresses first
 * meets a library whose file is open, it works out the offsets of all its sections and its address
 * range, and later calls reuse them. free_so ends the record's life and relies on current_sos
 * having emptied its name.
 */
#include "vesk/readers/solib_target.h"

#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/xml/xml_support.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/section_map.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <limits>

namespace vesk {
namespace {

using library_list = std::vector<std::unique_ptr<solib_target_lm_info>>;

/// The offsets of the sections of `file`, from the section bases the target gave.
void offsets_from_section_bases(so_list &so, solib_target_lm_info &info, orx &file) {
  size_t allocated = 0;
  for (const asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC)) ++allocated;
  // Bases are matched to allocatable sections purely by order, so the counts must agree. On a
  // mismatch the offsets stay at the zeros set by the caller, and since they now exist the warning
  // is not repeated for each section.
  if (allocated != info.section_bases.size()) {
    warning("Could not relocate shared library \"%s\": wrong number of ALLOC sections", so.so_name);
    return;
  }
  CORE_ADDR low = std::numeric_limits<CORE_ADDR>::max(), high = 0;
  size_t n = 0;
  for (const asection &section : file.sections) {
    if (!section.flags.any(SEC_ALLOC)) continue;
    // The base is stored as it stands, without subtracting the section's own address. Unallocated
    // sections do not advance n and keep offset zero.
    const CORE_ADDR base = info.section_bases[n++];
    (*info.offsets)[size_t(section.index)] = base;
    if (section.size == 0) continue;
    low = std::min(low, base);
    // The end is exclusive, as every range of the list is.
    high = std::max(high, base + section.size);
  }
  // With no section of nonzero size, low would still be the largest address; this makes the range
  // an empty one at zero.
  if (high == 0) low = 0;
  so.addr_low = low;
  so.addr_high = high;
}

/// The offsets of the sections of `file`, from the segment bases the target gave.
void offsets_from_segment_bases(so_list &so, solib_target_lm_info &info, orx &file) {
  const std::unique_ptr<symfile_segment_data> data = get_symfile_segment_data(file);
  if (!data || data->segment_bases.empty()) {
    warning("Could not relocate shared library \"%s\": no segments", so.so_name);
    return;
  }
  if (!symfile_map_offsets_to_segments(file, *data, *info.offsets, info.segment_bases))
    warning("Could not relocate shared library \"%s\": bad offsets", so.so_name);
  // The range runs over the segments from the first that move as the first does.
  const CORE_ADDR delta = info.segment_bases.front() - data->segment_bases.front();
  // Suppose the file has segments at 0 and 0x2000, the second 0x500 long. Loaded at 0x10000 and
  // 0x12000, both move by 0x10000 and the range ends at 0x12500. Were the second loaded at
  // 0x50000, the loop would stop at once and the range would end with the first segment. Segments
  // for which the target gave no base count as moving with the first.
  size_t last = 0;
  for (size_t i = 1; i < data->segment_bases.size(); ++i) {
    if (i < info.segment_bases.size() && info.segment_bases[i] - data->segment_bases[i] != delta) break;
    last = i;
  }
  so.addr_low = info.segment_bases.front();
  so.addr_high = data->segment_bases[last] + data->segment_sizes[last] + delta;
}

} // namespace

std::optional<library_list> solib_target_parse_libraries(std::string_view text) {
  library_list libraries;
  const auto address = [&libraries](bool sections) {
    return [&libraries, sections](vesk_xml_parser &parser, const vesk_xml_element &,
                                  const std::vector<vesk_xml_value> &attributes) {
      solib_target_lm_info &last = *libraries.back();
      // The list that this element does not fill must still be empty, so a library mixing the two
      // kinds is refused at the first element of the second kind.
      if (!(sections ? last.segment_bases : last.section_bases).empty())
        parser.error("Library list with both segments and sections");
      (sections ? last.section_bases : last.segment_bases)
          .push_back(CORE_ADDR(xml_find_attribute(attributes, "address")->number()));
    };
  };
  static const vesk_xml_attribute address_attributes[] = {{"address", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest}};
  static const vesk_xml_attribute library_attributes[] = {{"name"}};
  static const vesk_xml_attribute list_attributes[] = {{"version"}};
  // Unlike the attribute tables these cannot be static, because their handlers hold a reference to
  // this call's own list.
  const vesk_xml_element library_children[] = {
      {"segment", address_attributes, {}, VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL, address(false)},
      {"section", address_attributes, {}, VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL, address(true)},
  };
  const vesk_xml_element list_children[] = {{
      "library",
      library_attributes,
      library_children,
      VESK_XML_EF_REPEATABLE | VESK_XML_EF_OPTIONAL,
      [&](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        libraries.push_back(std::make_unique<solib_target_lm_info>());
        libraries.back()->name = xml_find_attribute(attributes, "name")->text();
      },
      [&](vesk_xml_parser &parser, const vesk_xml_element &, std::string_view) {
        // Runs when a library element closes, so the last record is the one whose children were
        // just read.
        const solib_target_lm_info &last = *libraries.back();
        if (last.segment_bases.empty() && last.section_bases.empty())
          parser.error("No segment or section bases defined");
      },
  }};
  const vesk_xml_element document[] = {{
      "library-list",
      list_attributes,
      list_children,
      VESK_XML_EF_NONE,
      [](vesk_xml_parser &parser, const vesk_xml_element &, const std::vector<vesk_xml_value> &attributes) {
        const std::string &version = xml_find_attribute(attributes, "version")->text();
        if (version != "1.0") parser.error(::format("Library list has unsupported version \"%s\"", version));
      },
  }};
  // A failed parse drops the libraries gathered before the error too; a partial list is never
  // returned.
  if (vesk_xml_parse_quick("target library list", "library-list.dtd", document, text) != 0) return std::nullopt;
  return libraries;
}

std::vector<std::unique_ptr<so_list>> solib_target_ops::current_sos() const {
  std::vector<std::unique_ptr<so_list>> list;
  const std::optional<std::string> text = target_read_stralloc(current_target(), TARGET_OBJECT_LIBRARIES, nullptr);
  if (!text) return list;
  std::optional<library_list> libraries = solib_target_parse_libraries(*text);
  if (!libraries) return list;
  for (std::unique_ptr<solib_target_lm_info> &info : *libraries) {
    auto so = std::make_unique<so_list>();
    so->so_original_name = so->so_name = info->name.substr(0, so_name_max_path_size);
    // The so_list owns the name from here on, and free_so asserts that this copy is empty.
    info->name.clear();
    so->lm = std::move(info);
    list.push_back(std::move(so));
  }
  return list;
}

void solib_target_ops::relocate_section_addresses(so_list &so, target_section &section) const {
  auto *info = dynamic_cast<solib_target_lm_info *>(so.lm.get());
  if (info == nullptr || !so.aorx) return;
  orx &file = *so.aorx;
  if (!info->offsets) {
    // The zeros go in before the helpers run, since they write through this vector and may give up
    // early.
    info->offsets.emplace(file.sections.size(), 0);
    if (!info->section_bases.empty())
      offsets_from_section_bases(so, *info, file);
    else if (!info->segment_bases.empty())
      offsets_from_segment_bases(so, *info, file);
  }
  const size_t index = size_t(section.the_orx_section->index);
  if (index >= info->offsets->size()) return;
  // The offset is added to what is there, so each target_section must pass through here just once,
  // starting from its address in the file.
  section.addr += (*info->offsets)[index];
  section.endaddr += (*info->offsets)[index];
}

void solib_target_ops::free_so(so_list &so) const {
  if (auto *info = dynamic_cast<solib_target_lm_info *>(so.lm.get())) vesk_assert(info->name.empty());
  so.lm.reset();
}

bool solib_target_ops::in_dynsym_resolve_code(CORE_ADDR pc) const {
  const obj_section *section = find_pc_section(pc);
  return section != nullptr && section->the_orx_section != nullptr && section->the_orx_section->name == ".plt";
}

void _initialize_solib_target() {
  // Static because the slot keeps only a pointer to it.
  static const solib_target_ops ops;
  if (current_target_so_ops() == nullptr) current_target_so_ops() = &ops;
}

} // namespace vesk
