/*
 * Builds notes for process information and register sets. The two process writers share one
 * routine and differ only in the field widths they give it. Register notes are looked up in the
 * table that the core file reader uses, so both agree on section names.
 */
#include "orx/elf/core_file/note_writers.h"

#include "orx/elf/core_file/register_notes.h"

#include <algorithm>

namespace {

constexpr size_t program_name_size = 16, command_line_size = 80;

struct prpsinfo_layout {
  size_t flag_size;
  size_t gap_size;
  size_t user_id_size;
};

void write_text_field(byte_writer &out, std::string_view text, size_t size) {
  // "sh" in a 16-byte field becomes 2 characters and 14 zeros. A text that fills the field gets no
  // terminator.
  text = text.substr(0, std::min(text.find('\0'), size));
  out.text(text);
  out.zeros(size - text.size());
}

void write_prpsinfo(byte_writer &out, const elf_internal_linux_prpsinfo &process, prpsinfo_layout layout) {
  byte_vector descriptor;
  // The descriptor is built apart from `out`, because a note's header comes first and states its
  // size.
  byte_writer fields(descriptor, out.order());
  for (const char field : {process.pr_state, process.pr_sname, process.pr_zomb, process.pr_nice}) fields.u8(field);
  fields.unsigned_of(layout.flag_size, process.pr_flag);
  fields.zeros(layout.gap_size);
  for (const uint32_t id : {process.pr_uid, process.pr_gid}) fields.unsigned_of(layout.user_id_size, id);
  for (const int32_t id : {process.pr_pid, process.pr_ppid, process.pr_pgrp, process.pr_sid}) fields.s32(id);
  write_text_field(fields, process.pr_fname, program_name_size);
  write_text_field(fields, process.pr_psargs, command_line_size);
  elf_write_note(out, "CORE", NT_PRPSINFO, descriptor);
}

} // namespace

void elfcore_write_linux_prpsinfo32(byte_writer &out, const elf_internal_linux_prpsinfo &process) {
  write_prpsinfo(out, process, {.flag_size = 4, .gap_size = 0, .user_id_size = 2});
}

void elfcore_write_linux_prpsinfo64(byte_writer &out, const elf_internal_linux_prpsinfo &process) {
  write_prpsinfo(out, process, {.flag_size = 8, .gap_size = 4, .user_id_size = 4});
}

bool elfcore_write_register_note(byte_writer &out, std::string_view section, byte_view registers) {
  // The name must match exactly: ".reg" is not in the table, nor is a thread's ".reg2/42".
  const auto *note = std::ranges::find(elf_register_notes, section, &elf_register_note::section);
  if (note == std::end(elf_register_notes)) return false;
  elf_write_note(out, note->owner, note->type, registers);
  return true;
}
