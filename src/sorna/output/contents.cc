/*
 * Streams the fragment chain of each section into the object in order, after swapping the larger
 * debug sections for a deflated form if the options ask for it. Compression goes over all sections
 * first, because it replaces the chain, the size and the name that the writing loop then works
 * from. Both steps read the bytes through the same block-wise walk, and a failed write ends the
 * run.
 */
#include "sorna/output/contents.h"

#include "orx/core/compression.h"
#include "orx/core/error.h"
#include "orx/core/section_contents.h"
#include "sorna/assembly.h"

namespace sorna {
namespace {

/// Gives `take` the bytes of a section in order, in blocks, so that a huge fill needs no huge buffer.
template <class Sink> void for_each_block(const segment &section, byte_vector &block, Sink take) {
  constexpr size_t block_size = size_t{256} * 1024;
  const auto flush = [&] {
    if (!block.empty()) take(byte_view(block));
    block.clear();
  };
  const auto add = [&](byte_view bytes) {
    // Flushing ahead of a piece that does not fit keeps the bytes in order, also when the piece is
    // larger than a block and goes straight to `take`.
    if (block.size() + bytes.size() > block_size) flush();
    if (bytes.size() > block_size) return take(bytes);
    block.insert(block.end(), bytes.begin(), bytes.end());
  };

  byte_vector run;
  for (const fragment *frag = section.first_frag; frag; frag = frag->fr_next) {
    add(frag->fixed_bytes());
    uint64_t left = frag->fill_size() - frag->fr_fix;
    if (left == 0) continue;
    const byte_view pattern = frag->pattern();
    // The run is made of whole patterns, so each copy carries on where the last one ended. With
    // 600 KiB left and a 4-byte pattern it grows to 256 KiB, goes out twice, and its first 88 KiB
    // finish the fill.
    for (run.clear(); run.size() < std::min<uint64_t>(left, block_size);)
      run.insert(run.end(), pattern.begin(), pattern.end());
    for (; left > run.size(); left -= run.size()) add(run);
    add(byte_view(run).first(left));
  }
  flush();
}

/// Whether a section holds anything that zeros cannot stand for.
bool has_initial_values(const segment &section) {
  const auto is_zero = [](byte_view bytes) { return std::ranges::all_of(bytes, std::logical_not()); };
  for (const fragment *frag = section.first_frag; frag; frag = frag->fr_next)
    if (!is_zero(frag->fixed_bytes()) || (frag->fr_offset != 0 && !is_zero(frag->pattern()))) return true;
  // A relocation supplies a value even where the bytes in the section are all zero.
  return section.has(SEC_RELOC);
}

bool is_worth_compressing(const segment &section) {
  constexpr uint64_t least_size = 32;
  return section.name.starts_with(".debug_") && section.has(SEC_HAS_CONTENTS) &&
         section.orx_section->size >= least_size;
}

/// Leaves the section as it is when the compressor fails.
void compress_debug(assembly &as, segment &section) {
  byte_vector plain, block;
  for_each_block(section, block, [&](byte_view bytes) { plain.insert(plain.end(), bytes.begin(), bytes.end()); });
  auto compressed = orx_deflate(plain);
  if (!compressed) return;

  // A single fragment that is all fixed part takes the place of the chain, so the writing loop
  // needs no special case for it.
  section.first_frag = &as.sections.detached_frag(as.notes.make<byte_vector>(std::move(*compressed)));
  section.first_frag->fr_fix = section.first_frag->storage->size();
  as_assert(as, orx_set_section_size(*section.orx_section, section.first_frag->fr_fix));
  // For example, ".debug_info" becomes ".zdebug_info".
  orx_rename_section(*section.orx_section, as.notes.copy(format(".z%s", section.name.substr(1))));
}

} // namespace

void write_contents(assembly &as) {
  if (as.options.flag_compress_debug)
    for (segment *section : as.sections.all())
      if (is_worth_compressing(*section)) compress_debug(as, *section);

  byte_vector block;
  for (const segment *section : as.sections.all()) {
    // Code is put in such a section only for its size and its labels, and is padded with more code.
    if (section->bss && !section->has(SEC_CODE) && has_initial_values(*section))
      as_warn(as, "ignoring non-zero data in section %s, which has no contents", section->name);
    if (!section->has(SEC_HAS_CONTENTS) || !section->first_frag) continue;
    uint64_t offset = 0;
    for_each_block(*section, block, [&](byte_view bytes) {
      if (!orx_set_section_contents(*section->orx_section, bytes, offset))
        as_fatal(as, "can't write %s: %s", as.options.out_file_name, orx_errmsg());
      offset += bytes.size();
    });
    // The size was settled before any byte went out, so the walk must produce exactly that many.
    as_assert(as, offset == section->orx_section->size);
  }
}

} // namespace sorna
