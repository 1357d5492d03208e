// Collecting the notes of a core file. Each function appends one note; `out` has the byte order of the file.
//
// Any other note is written with `elf_write_note`. None of our processors defines a layout for the process-status note,
// so there is no writer for it.
#pragma once

#include "formats/elf/note.h"

/// What Linux records of a process in a core file.
struct elf_internal_linux_prpsinfo {
  char pr_state = 0;
  char pr_sname = 0;
  char pr_zomb = 0;
  char pr_nice = 0;
  uint64_t pr_flag = 0;
  uint32_t pr_uid = 0;
  uint32_t pr_gid = 0;
  int32_t pr_pid = 0;
  int32_t pr_ppid = 0;
  int32_t pr_pgrp = 0;
  int32_t pr_sid = 0;
  std::string_view pr_fname;  ///< The program's name; 16 characters are kept.
  std::string_view pr_psargs; ///< Its command line; 80 characters are kept.
};

/// The process-information note in the layout of a 32-bit and of a 64-bit kernel.
void elfcore_write_linux_prpsinfo32(byte_writer &out, const elf_internal_linux_prpsinfo &process);
void elfcore_write_linux_prpsinfo64(byte_writer &out, const elf_internal_linux_prpsinfo &process);

/// The note for the register set that a core file's section of this name holds, such as ".reg2" for the floating-point
/// registers. False, and nothing is written, for any other name.
[[nodiscard]] bool elfcore_write_register_note(byte_writer &out, std::string_view section, byte_view registers);
