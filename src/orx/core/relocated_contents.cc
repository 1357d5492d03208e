#include "orx/core/relocated_contents.h"

#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"

namespace {

constexpr reloc_howto_type unused_howto = {.name = "unused"};

/// Blanks a reference to a discarded section, and leaves an entry that does nothing.
orx_reloc_status_type drop_relocation(relocation_site &site) {
  arelent &entry = site.entry;
  if (!entry.howto) return orx_reloc_notsupported;
  const orx_reloc_status_type status = orx_clear_contents(*entry.howto, site.section, site.data, entry.address);
  if (status == orx_reloc_ok)
    entry = {.symbol = orx_abs_section_ptr->symbol, .address = entry.address, .howto = &unused_howto};
  return status;
}

/// Tells the observer of any trouble; false when the section cannot be used.
bool report(orx_reloc_status_type status, const relocation_site &site, relocation_observer &observer) {
  switch (status) {
  case orx_reloc_ok: return true;
  case orx_reloc_undefined: observer.undefined_symbol(site.section, site.entry); return true;
  case orx_reloc_overflow: observer.reloc_overflow(site.section, site.entry); return true;
  case orx_reloc_dangerous: observer.reloc_dangerous(site.section, site.entry, site.error_message); return true;
  case orx_reloc_outofrange: observer.out_of_range(site.section, site.entry); break;
  default: observer.not_supported(site.section, site.entry); break;
  }
  return orx_fail(orx_error_bad_value);
}

bool relocate(asection &section, byte_span contents, std::span<asymbol *const> symbols, orx *relocatable_output,
              relocation_observer &observer) {
  const auto relocations = orx_canonicalize_reloc(section, symbols);
  if (!relocations) return false;
  // Each entry is copied, since applying it may change it and the section keeps the originals.
  for (arelent entry : *relocations) {
    relocation_site site = {
        .file = *section.owner, .entry = entry, .section = section, .data = contents, .output = relocatable_output};
    const bool discarded = entry.symbol && entry.symbol->section && discarded_section(*entry.symbol->section);
    if (!report(discarded ? drop_relocation(site) : orx_perform_relocation(site), site, observer)) return false;
    observer.applied(section, entry);
  }
  return true;
}

/// For as long as it lives, makes the debugging sections of a file, and all that no link has placed, their own output.
class standalone_layout {
public:
  explicit standalone_layout(const orx &file) {
    for (asection &section : file.sections) {
      if (section.output_section && section.flags.none(SEC_DEBUGGING)) continue;
      saved_.push_back(
          {&section, std::exchange(section.output_section, &section), std::exchange(section.output_offset, 0)});
    }
  }
  standalone_layout(const standalone_layout &) = delete;
  standalone_layout &operator=(const standalone_layout &) = delete;

  ~standalone_layout() {
    for (const saved_output_info &saved : saved_) {
      saved.section->output_section = saved.output_section;
      saved.section->output_offset = saved.output_offset;
    }
  }

private:
  struct saved_output_info {
    asection *section;
    asection *output_section;
    orx_vma output_offset;
  };

  std::vector<saved_output_info> saved_;
};

} // namespace

bool orx_generic_get_relocated_section_contents(asection &section, byte_span buffer, std::span<asymbol *const> symbols,
                                                orx *relocatable_output, relocation_observer &observer) {
  return orx_get_full_section_contents(section, buffer) &&
         relocate(section, buffer, symbols, relocatable_output, observer);
}

bool orx_section_needs_relocation(const asection &section) {
  return section.flags.any(SEC_RELOC) && (section.owner->flags & (HAS_RELOC | EXEC_P | DYNAMIC)) == HAS_RELOC;
}

bool orx_simple_get_relocated_section_contents(asection &section, byte_span buffer, std::span<asymbol *const> symbols) {
  // Read straight into the buffer: a compressed section is inflated there, and held nowhere else.
  if (!orx_get_full_section_contents(section, buffer)) return false;
  if (!orx_section_needs_relocation(section)) return true;

  std::optional<orx_symbol_table> own_symbols;
  if (symbols.empty()) {
    own_symbols = orx_canonicalize_symtab(*section.owner);
    if (!own_symbols) return false;
    symbols = *own_symbols;
  }
  const standalone_layout layout(*section.owner);
  relocation_observer silence;
  return relocate(section, buffer.first(orx_get_section_limit(section)), symbols, nullptr, silence);
}

std::optional<byte_vector> orx_simple_get_relocated_section_contents(asection &section,
                                                                     std::span<asymbol *const> symbols) {
  const std::optional<orx_size_type> size = orx_get_section_buffer_size(section);
  if (!size) return std::nullopt;
  byte_vector contents(*size);
  if (!orx_simple_get_relocated_section_contents(section, contents, symbols)) return std::nullopt;
  return contents;
}
