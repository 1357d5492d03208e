/*
 * Reads a debugging section, relocating it into memory of its file when symbols are given and the
 * section needs it. A section presented in compressed form is switched to decompression for the
 * read alone and then put back.
 */
#include "orx/lines/section_reading.h"

#include "orx/core/compression.h"
#include "orx/core/handle.h"
#include "orx/core/relocated_contents.h"
#include "orx/core/section_contents.h"

namespace {

std::optional<byte_view> read_as_presented(asection &section, std::span<asymbol *const> symbols) {
  // Without symbols there is nothing to relocate against, so the contents are returned
  // unrelocated.
  if (symbols.empty() || !orx_section_needs_relocation(section)) return orx_get_full_section_contents(section);
  const std::optional<orx_size_type> size = orx_get_section_buffer_size(section);
  if (!size) return std::nullopt;
  const byte_span relocated = section.owner->memory.make_array<uint8_t>(*size);
  if (!orx_simple_get_relocated_section_contents(section, relocated, symbols)) return std::nullopt;
  return relocated;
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
  // This runs after a failure too. Copying the whole object back undoes whatever fields the setup
  // and the read changed in it.
  section = stored;
  return bytes;
}
