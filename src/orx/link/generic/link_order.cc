/*
 * Carries out link orders by writing fill data or relocated input sections into the output. An
 * input of a foreign format first has its canonical symbols brought up to date from the global
 * symbol table, then takes the same copying path that other callers use directly. Problems with
 * relocations reach the linker's callbacks through an observer, while failures to read or write
 * come back as false.
 */
#include "orx/link/generic/link_order.h"

#include <algorithm>

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/relocated_contents.h"
#include "orx/core/section_contents.h"
#include "orx/link/generic/symbols.h"

namespace {

/// Passes on to the linker what happens to the relocations of an input section.
class link_relocation_observer final : public relocation_observer {
public:
  link_relocation_observer(orx_link_info &info, std::vector<arelent> &kept) : info_(info), kept_(kept) {}

  // A final link has no use for the relocation once it is applied, so `kept` grows only in a
  // relocatable link.
  void applied(const asection &, const arelent &reloc) override {
    if (info_.relocatable) kept_.push_back(reloc);
  }

  void undefined_symbol(asection &section, const arelent &reloc) override {
    info_.callbacks->undefined_symbol(reloc.symbol->name, place(section, reloc), true);
  }

  void reloc_overflow(asection &section, const arelent &reloc) override {
    info_.callbacks->reloc_overflow(nullptr, reloc.symbol->name, reloc.howto->name, reloc.addend,
                                    place(section, reloc));
  }

  void reloc_dangerous(asection &section, const arelent &reloc, std::string_view message) override {
    info_.callbacks->reloc_dangerous(message, place(section, reloc));
  }

  void out_of_range(asection &section, const arelent &reloc) override { refuse(section, reloc, "goes out of range"); }
  void not_supported(asection &section, const arelent &reloc) override { refuse(section, reloc, "is not supported"); }

private:
  static link_place place(asection &section, const arelent &reloc) { return {section.owner, &section, reloc.address}; }

  // Unlike the reports above, this one allows for a relocation without a symbol or a type, and
  // prints an empty name or "unknown" instead.
  void refuse(const asection &section, const arelent &reloc, std::string_view why) const {
    info_.callbacks->einfo(link_outcome::fail,
                           format("%s: %B(%A): relocation \"%s+0x%x (type %s)\" %s\n", program_name(), info_.output_orx,
                                  section, reloc.symbol ? reloc.symbol->name : "", reloc.addend,
                                  reloc.howto ? reloc.howto->name : "unknown", why));
  }

  orx_link_info &info_;
  std::vector<arelent> &kept_;
};

// Fills `size` bytes at `offset` with `pattern`, starting at the pattern's first byte. A pattern
// at least as long as the gap is cut and written in one go.
bool write_data(asection &section, orx_vma offset, orx_size_type size, byte_view pattern) {
  if (size == 0) return true;
  if (pattern.size() >= size) return orx_set_section_contents(section, pattern.first(size), offset);

  // A large gap is written a block of whole patterns at a time.
  constexpr orx_vma block_size = 64 * 1024;
  // An empty pattern counts as one byte long, which keeps the division below from dividing by
  // zero.
  const size_t period = std::max<size_t>(pattern.size(), 1);
  // The block is a multiple of the period, so each block starts at the beginning of the pattern. A
  // period of 3 gives 65536 / 3 + 1 = 21846 repeats, or 65538 bytes; a smaller gap gets a block of
  // just its own size.
  byte_vector block(std::min(size, (block_size / period + 1) * period));
  if (!pattern.empty())
    for (size_t i = 0; i < block.size(); ++i) block[i] = pattern[i % period];
  for (orx_vma done = 0; done < size; done += block.size()) {
    // The last block is cut to what remains: a gap of 100000 bytes with that period takes 65538
    // bytes and then 34462.
    const byte_view part = byte_view(block).first(std::min<orx_vma>(block.size(), size - done));
    if (!orx_set_section_contents(section, part, offset + done)) return false;
  }
  return true;
}

/// Another format's final link does not keep the canonical symbols of its inputs up to date.
bool settle_symbols(orx_link_info &info, orx &file) {
  if (!orx_generic_link_read_symbols(file)) return false;
  // Several sections of one file come through here, but its symbols need their final values only
  // once. The file is entered in the set before the loop runs.
  if (!info.settled_inputs.insert(&file).second) return true;
  for (asymbol *symbol : file.outsymbols) {
    if (!orx_is_link_symbol(*symbol)) continue;
    // A symbol without an entry in the table keeps the value it has. Otherwise the value comes
    // from the end of the indirect and warning links.
    if (orx_link_hash_entry *const entry = orx_link_entry_of(file, info, *symbol))
      set_symbol_from_hash(*symbol, entry->real());
  }
  return true;
}

bool copy_foreign_section(orx_link_info &info, asection &input) {
  if (input.size == 0) return true;
  // Only relocations stand in the way: a section without them can be copied into a relocatable
  // output of another format.
  if (info.relocatable && input.reloc_count > 0) {
    orx_error_handler("Attempt to do relocatable link with %s input and %s output", input.owner->xvec->name,
                      info.output_orx->xvec->name);
    return orx_fail(orx_error_wrong_format);
  }
  // Stays empty, because relocations are kept only in a relocatable link, and there a section that
  // has some was refused above.
  std::vector<arelent> none;
  return settle_symbols(info, *input.owner) && orx_copy_input_section(info, input, none);
}

} // namespace

void orx_mark_ordered_inputs(orx_link_info &info) {
  for (const asection &section : info.output_orx->sections)
    for (const orx_link_order &order : info.link_orders(section))
      if (asection *const input = order.input()) input->linker_mark = true;
}

// Takes indirect and data orders only. A relocation order has to be handled by the caller, as
// `std::get` throws for it.
bool orx_default_link_order(orx_link_info &info, asection &section, const orx_link_order &order) {
  if (asection *const input = order.input()) return copy_foreign_section(info, *input);
  return write_data(section, order.offset, order.size, std::get<orx_data_link_order>(order.u).contents);
}

size_t orx_count_link_order_relocs(std::span<const orx_link_order> orders) {
  return std::ranges::count_if(orders, [](const orx_link_order &order) { return order.reloc() != nullptr; });
}

// Empty sections, ELF groups and sections without file contents or relocations are dealt with
// first, so that a full buffer is allocated only for what remains.
bool orx_copy_input_section(orx_link_info &info, asection &input, std::vector<arelent> &kept) {
  if (input.size == 0) return true;
  asection &section = *input.output_section;
  // An ELF output lists the members of its groups itself, once output has begun.
  if ((section.flags & (SEC_GROUP | SEC_LINKER_CREATED)) == SEC_GROUP &&
      section.owner->flavour() == orx_target_elf_flavour)
    return orx_set_section_contents(section, {});
  // The size of a section with contents is checked against its file before it sizes anything.
  if (input.flags.any(SEC_HAS_CONTENTS) && !orx_get_full_section_contents(input)) return false;
  // Nothing bounds the size of a section that the file holds no bytes of, so its zeros are not held all at once.
  if (input.flags.none(SEC_HAS_CONTENTS) && input.reloc_count == 0)
    return write_data(section, input.output_offset, input.size, {});

  // The buffer has room for the section both before and after a change of size, but only `size`
  // bytes are written. With a raw size of 0x40 and a size of 0x30, it holds 0x40 bytes and the
  // output gets 0x30.
  byte_vector contents(std::max(input.rawsize, input.size));
  link_relocation_observer observer(info, kept);
  // Null tells the relocation code that this is a final link.
  orx *const relocatable_output = info.relocatable ? info.output_orx : nullptr;
  // Nothing is written when relocating fails, since `&&` then skips the second call.
  return orx_generic_get_relocated_section_contents(input, contents, input.owner->outsymbols, relocatable_output,
                                                    observer) &&
         orx_set_section_contents(section, byte_view(contents).first(input.size), input.output_offset);
}

// `order` must be a relocation order, because the overflow report reads its target without a
// check.
bool orx_write_inplace_addend(orx_link_info &info, asection &section, const orx_link_order &order,
                              const reloc_howto_type &howto, orx_vma addend) {
  // The field starts out blank and is as wide as the relocation type says, so the addend is
  // combined with nothing from the section.
  byte_vector field(orx_get_reloc_size(howto));
  // An overflow is reported to the linker but does not stop the write; the result tells only
  // whether the bytes were written.
  if (orx_relocate_contents(howto, *info.output_orx, addend, field) == orx_reloc_overflow)
    info.callbacks->reloc_overflow(nullptr, order.reloc()->target_name(), howto.name, addend, {});
  return orx_set_section_contents(section, field, order.offset);
}
