/*
 * Asks the object-file library what it supports and prints the answers, either as one line of
 * names or as a full report. For the report, `display_info` tries each target on a file in memory,
 * prints the architectures that it accepts and keeps them as a column. The columns are then cut
 * into blocks that fit the line, and each block becomes a table of architecture families against
 * targets. Families are passed around as pointers into the library's list and are matched by
 * address.
 */
#include "corvel/common/target_display.h"

#include "corvel/common/messages.h"
#include "libquarn/product.h"
#include "libquarn/terminal_width.h"
#include "orx/core/error.h"
#include "orx/core/library.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

constexpr int architecture_column_width = 14;
constexpr int default_line_width = 80;

using architecture_list = std::vector<const orx_arch_info *>;

struct target_column {
  std::string_view name;
  architecture_list accepted;
};

void list_supported(std::string_view what, std::span<const std::string_view> names, std::string_view program,
                    output_stream &out) {
  std::string line = program.empty() ? format("Supported %s:", what) : format("%s: supported %s:", program, what);
  for (const std::string_view name : names) format_to(line, " %s", name);
  out.print("%s\n", line);
}

std::string_view endian_string(orx_endian endian) {
  return endian == ORX_ENDIAN_BIG ? "big endian" : endian == ORX_ENDIAN_LITTLE ? "little endian" : "endianness unknown";
}

/// The default machine of each family, in the order of the families' numbers.
architecture_list architecture_families() {
  architecture_list families;
  // Machines that are not their family's default are left out, as are the numbers up to
  // orx_arch_obscure, which get no row.
  for (const orx_arch_info &machine : orx_archures_list())
    if (machine.the_default && machine.arch > orx_arch_obscure) families.push_back(&machine);
  std::ranges::sort(families, {}, &orx_arch_info::arch);
  return families;
}

/// Tries the format on a file in memory; nothing when that fails for another reason than that it cannot be written.
std::optional<architecture_list> accepted_architectures(orx_library &library, const orx_target &target) {
  architecture_list accepted;
  orx probe(library, target.name, target);
  if (!orx_make_writable(probe) || !orx_set_format(probe, orx_object)) {
    // A format that cannot be written still counts as tried: its empty list later gives a column
    // of dashes.
    if (orx_get_error() == orx_error_invalid_operation) return accepted;
    orx_nonfatal(target.name);
    return std::nullopt;
  }
  for (const orx_arch_info *family : architecture_families())
    if (orx_set_arch_mach(probe, family->arch, 0)) accepted.push_back(family);
  return accepted;
}

void display_info_table(std::span<const target_column> block) {
  output_stream &out = standard_output();
  out.print("\n%*s ", architecture_column_width, "");
  for (const target_column &column : block) out.print("%s ", column.name);
  out.put('\n');
  for (const orx_arch_info *family : architecture_families()) {
    out.print("%*s ", architecture_column_width, family->printable_name);
    // The name or as many dashes keeps the columns aligned: for a five-letter target the cell is
    // five wide either way.
    for (const auto &[name, accepted] : block)
      out.print("%s ", std::ranges::count(accepted, family) != 0 ? std::string(name) : std::string(name.size(), '-'));
    out.put('\n');
  }
}

void display_target_tables(std::span<const target_column> columns) {
  int64_t line_width = columns_setting();
  if (line_width == 0) line_width = default_line_width;

  while (!columns.empty()) {
    int64_t width = architecture_column_width + 2 + columns[0].name.size();
    // The first column is taken even if it is too wide, so the outer loop always advances. With
    // names of 12 letters and a line of 80, the width starts at 14 + 2 + 12 = 28 and grows by 13
    // to 41, 54 and 67; the next step gives 80, which is not below 80, so four columns fit.
    size_t count = 1;
    while (count < columns.size() && (width += columns[count].name.size() + 1) < line_width) ++count;
    display_info_table(columns.first(count));
    columns = columns.subspan(count);
  }
}

} // namespace

void list_supported_targets(const orx_library &library, std::string_view program, output_stream &out) {
  list_supported("targets", orx_target_list(library), program, out);
}

void list_supported_architectures(std::string_view program, output_stream &out) {
  list_supported("architectures", orx_arch_list(), program, out);
}

int display_info(orx_library &library) {
  output_stream &out = standard_output();
  out.print("ORX header file version %s%s\n", product::corvel_package, product::corvel_version);

  std::vector<target_column> columns;
  for (const orx_target *target : library.targets()) {
    out.print("%s\n (header %s, data %s)\n", target->name, endian_string(target->header_byteorder),
              endian_string(target->byteorder));
    const auto accepted = accepted_architectures(library, *target);
    if (!accepted) continue;
    for (const orx_arch_info *family : *accepted) out.print("  %s\n", family->printable_name);
    columns.push_back({target->name, *accepted});
  }
  // A target that failed above has no column; the tables are then left out, though the lists of
  // the other targets have been printed.
  if (columns.size() != library.targets().size()) return 1;
  display_target_tables(columns);
  return 0;
}

} // namespace corvel
