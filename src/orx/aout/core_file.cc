/*
 * Recognises a SunOS core file by its magic number and header length, and presents it as four
 * sections: stack, data and two sets of registers. The length picks a row of `layouts`, and that
 * row's positions guide the rest of the reading. What is learnt goes into `internal_sunos_core`,
 * which the comparison with an executable reads back, so a core must be recognised before it is
 * compared.
 */
#include "orx/aout/core_file.h"

#include <algorithm>

#include "orx/aout/file_data.h"
#include "orx/core/error.h"

namespace {

constexpr uint32_t core_magic = 0x080456;
constexpr uint32_t word_size = 4;
constexpr uint32_t registers_position = 8;
constexpr uint32_t command_size = 17;
constexpr unsigned alignment_power = 2;

enum class core_kind { sparc, solaris, sun3 };

/// The length of the header tells its layout. The program's own header follows the registers.
struct core_layout {
  core_kind kind;
  uint32_t length;
  uint32_t registers_size;
  uint32_t signal_position; ///< The sizes of text, data and stack follow, and the command's name.
  uint32_t floating_point_position;
};

constexpr core_layout layouts[] = {{core_kind::sparc, 432, 76, 116, 152},
                                   {core_kind::solaris, 456, 76, 136, 176},
                                   {core_kind::sun3, 826, 72, 112, 152}};

constexpr uint32_t solaris_data_address_position = 128;
constexpr uint32_t stack_pointer_position = registers_position + 17 * word_size;

uint32_t word_at(byte_view header, uint32_t position) { return load_unsigned(header.subspan(position, word_size)); }

/// The header does not say where the stack ends; on SPARC that depends on the model, which the stack pointer betrays.
orx_vma stack_top(const core_layout &layout, byte_view header) {
  constexpr orx_vma sun3_top = 0x0e000000, low_top = 0xf0000000, high_top = 0xf8000000;
  if (layout.kind == core_kind::sun3) return sun3_top;
  return word_at(header, stack_pointer_position) < low_top ? low_top : high_top;
}

bool add_section(orx &file, std::string_view name, section_flags flags, orx_vma address, ufile_ptr position,
                 orx_size_type size) {
  asection *const section = orx_make_section_anyway_with_flags(file, name, SEC_HAS_CONTENTS | flags);
  if (!section) return false;
  section->vma = address;
  section->filepos = position;
  section->size = size;
  section->alignment_power = alignment_power;
  return true;
}

} // namespace

bool sunos4_core_file_p(orx &file) {
  byte_reader in(file.image);
  if (in.u32() != core_magic) return orx_fail(orx_error_wrong_format);
  const uint32_t length = in.u32();
  const auto *const layout = std::ranges::find(layouts, length, &core_layout::length);
  // A file shorter than its claimed length gives no header here. The reads through `*header` rely
  // on this, and on each row of `layouts` keeping its positions inside its own length.
  const auto header = slice(file.image, 0, length);
  if (layout == std::end(layouts) || !header) return orx_fail(orx_error_wrong_format);

  auto &core = file.make_data<internal_sunos_core>();
  in.skip(layout->registers_size);
  // The program's header is read from where the registers end, so the skip must come first. For
  // SPARC that is 8 + 76 = 84, and its 32 bytes end at 116, where the signal stands.
  if (layout->kind != core_kind::solaris) core.c_aouthdr = internal_exec::decode(in);
  in.seek(layout->signal_position);
  core.c_signo = in.s32();
  in.skip(word_size);
  const orx_size_type data_size = in.u32(), stack_size = in.u32();
  core.c_cmdname = string_at(in.bytes(command_size), 0).value_or("");
  core.c_ucode = word_at(*header, length - word_size);

  const orx_vma data_address =
      core.c_aouthdr ? core.c_aouthdr->data_address() : word_at(*header, solaris_data_address_position);
  const section_flags memory = SEC_ALLOC | SEC_LOAD;
  // The stack is stored behind the data, so `data_size` also places it in the file. Its address is
  // the top less its size: 0x2000 bytes below 0xf0000000 begin at 0xefffe000.
  return add_section(file, ".stack", memory, stack_top(*layout, *header) - stack_size, length + data_size,
                     stack_size) &&
         add_section(file, ".data", memory, data_address, length, data_size) &&
         add_section(file, ".reg", SEC_NO_FLAGS, 0, registers_position, layout->registers_size) &&
         add_section(file, ".reg2", SEC_NO_FLAGS, 0, layout->floating_point_position,
                     length - word_size - layout->floating_point_position);
}

bool sunos4_core_file_matches_executable_p(const orx &core, const orx &executable) {
  if (core.xvec != executable.xvec) return orx_fail(orx_error_system_call);
  const auto &recorded = core.data<internal_sunos_core>().c_aouthdr;
  // A core without a recorded header matches any executable of the same target. Otherwise all
  // header fields must be equal, sizes and entry point included.
  return !recorded || *recorded == aout_data(executable).header;
}
