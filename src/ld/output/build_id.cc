/*
 * Reserves a .note.gnu.build-id section in the first suitable ELF input, and fills it only after
 * the output's contents are written, because a digest needs them in place. add_build_id fixes the
 * section's size from the style and leaves a callback; write_build_id then puts the note header
 * and the identifier straight into the output file at the section's final position. Both steps
 * must arrive at the same identifier length for a style.
 */
#include "ld/output/build_id.h"

#include "ld/linker.h"
#include "libquarn/ascii.h"
#include "libquarn/byte_writer.h"
#include "libquarn/digest.h"
#include "libquarn/file_descriptor.h"
#include "orx/core/file_io.h"
#include "orx/elf/write/writer.h"

namespace ld {
namespace {

using namespace std::string_view_literals;

// The literal's suffix keeps the embedded null in the count, so size() is 4 and the header below
// comes to 3 * 4 + 4 = 16 bytes.
constexpr std::string_view note_owner = "GNU\0"sv;
constexpr size_t note_header_size = 3 * sizeof(uint32_t) + note_owner.size();
constexpr size_t uuid_size = 16;

/// The bytes of a style such as "0x01:02-03"; none when it is not of that form.
byte_vector literal_bytes(std::string_view style) {
  if (!style.starts_with("0x")) return {};
  byte_vector bytes;
  for (style.remove_prefix(2); !style.empty();) {
    if (style[0] == ':' || style[0] == '-') {
      style.remove_prefix(1);
      continue;
    }
    // A lone or non-hex digit spoils the whole style, so "0x012" gives no bytes rather than one.
    if (style.size() < 2 || !ascii::is_xdigit(style[0]) || !ascii::is_xdigit(style[1])) return {};
    bytes.push_back(static_cast<uint8_t>(ascii::hex_value(style[0]) << 4 | ascii::hex_value(style[1])));
    style.remove_prefix(2);
  }
  return bytes;
}

/// 0 for an unknown style.
size_t compute_build_id_size(std::string_view style) {
  if (style == "md5") return sizeof(md5_ctx::digest);
  if (style == "sha1") return sizeof(sha1_ctx::digest);
  return style == "uuid" ? uuid_size : literal_bytes(style).size();
}

template <class Context> byte_vector digest_of(orx &output) {
  Context context;
  orx_elf32_checksum_contents(output, [&context](byte_view bytes) { context.process_bytes(bytes); });
  const auto digest = context.finish();
  return {digest.begin(), digest.end()};
}

std::optional<byte_vector> generate_build_id(orx &output, std::string_view style) {
  if (style == "md5") return digest_of<md5_ctx>(output);
  if (style == "sha1") return digest_of<sha1_ctx>(output);
  if (style != "uuid") return literal_bytes(style);
  byte_vector random(uuid_size);
  const file_descriptor source = file_descriptor::open_for_reading("/dev/urandom");
  // A short read counts as a failure too, so an identifier is never partly random and partly zero.
  if (!source || read_some(source.get(), random) != random.size()) return orx_fail(orx_error_system_call);
  return random;
}

bool write_build_id(linker &link, orx &output, const asection &note, std::string_view style) {
  // A discarded note has no place in the file; returning true keeps this a warning instead of a
  // failed write.
  if (!note.output_section || orx_is_abs_section(note.output_section)) {
    link.report.einfo("%P: warning: .note.gnu.build-id section discarded, --build-id ignored.\n");
    return true;
  }
  const elf_internal_shdr &header = elf_section_data(*note.output_section).this_hdr;
  if (header.sh_type == SHT_NOBITS) return true;

  byte_vector start;
  byte_writer out(start, output.header_order());
  out.u32(note_owner.size());
  out.u32(static_cast<uint32_t>(note.size - note_header_size));
  out.u32(NT_GNU_BUILD_ID);
  out.bytes(as_byte_view(note_owner));

  // The digest is that of the file in which the identifier is still zero.
  const ufile_ptr position = header.sh_offset + note.output_offset;
  if (!orx_write_at(output, position, start)) return false;
  const std::optional<byte_vector> identifier = generate_build_id(output, style);
  return identifier && orx_write_at(output, position + note_header_size, *identifier);
}

} // namespace

void add_build_id(linker &link, std::string_view style) {
  const auto owner = std::ranges::find_if(link.tree.file_chain, [](const lang_input_statement_type *input) {
    return orx_is_elf(*input->the_orx) && !input->just_syms;
  });
  if (owner == link.tree.file_chain.end()) return;
  const size_t size = compute_build_id_size(style);
  if (size == 0) return link.report.einfo("%P: warning: unrecognized --build-id style ignored.\n");

  orx &file = *(*owner)->the_orx;
  constexpr section_flags flags = SEC_ALLOC | SEC_LOAD | SEC_IN_MEMORY | SEC_LINKER_CREATED | SEC_READONLY | SEC_DATA;
  asection *note = orx_make_section_with_flags(file, ".note.gnu.build-id", flags);
  if (!note) return link.report.einfo("%P: warning: Cannot create .note.gnu.build-id section, --build-id ignored.\n");
  note->alignment_power = 2;
  // Fixed before the identifier exists, so generate_build_id must later return exactly this many
  // bytes after the header. For "uuid" that is 16 + 16 = 32.
  note->size = note_header_size + size;
  note->contents = file.memory.make_array<uint8_t>(note->size);
  elf_section_data(*note).this_hdr.sh_type = SHT_NOTE;
  // The callback runs after this function has returned, so the style is copied into a string of
  // its own, while link and note must still exist by then.
  elf_output(link.output_orx()).after_write_object_contents = [&link, note, style = std::string(style)](orx &output) {
    return write_build_id(link, output, *note, style);
  };
}

} // namespace ld
