#include "orx/lines/section_reading.h"

#include "orx/core/compression.h"
#include "orx/core/handle.h"
#include "orx/core/relocated_contents.h"
#include "orx/core/section_contents.h"

namespace {

std::optional<byte_view> read_as_presented(asection &section, std::span<asymbol *const> symbols) {
  if (symbols.empty() || !orx_section_needs_relocation(section)) return orx_get_full_section_contents(section);
  const auto relocated = orx_simple_get_relocated_section_contents(section, symbols);
  if (!relocated) return std::nullopt;
  return section.owner->memory.copy_array(byte_view(*relocated));
}

bool is_presented_compressed(asection &section) {
  return section.name.starts_with(".zdebug") && section.compress_status == COMPRESS_SECTION_NONE &&
         orx_is_section_compressed(section);
}

} // namespace

std::optional<byte_view> read_debugging_section(asection &section, std::span<asymbol *const> symbols) {
  if (!is_presented_compressed(section)) return read_as_presented(section, symbols);

  // The program asked to see the section as it is stored, so it must look like that again afterwards.
  const asection stored = section;
  std::optional<byte_view> bytes;
  if (orx_init_section_decompress_status(section)) bytes = read_as_presented(section, symbols);
  section = stored;
  return bytes;
}
