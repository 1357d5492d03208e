/*
 * Turns the notes of a core file into process data and into sections that point at ranges of the
 * file. `read` decodes a segment note by note, and `read_note` picks a reader by the note's owner.
 * The process and thread ids persist from one note to the next, also across segments, and go into
 * the names of later sections. So the order of the notes matters: a register set is filed under
 * the thread known when it is read.
 */
#include "orx/elf/core_file/core_notes.h"

#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/numbers.h"
#include "orx/elf/backend.h"
#include "orx/elf/core_file/register_notes.h"

namespace {

namespace bsd {
constexpr size_t signal_offset = 8, command_size = 31;
}

namespace netbsd {
constexpr uint32_t process_information = 1, first_machine_note = 32, registers_to_floating_point = 2;
constexpr size_t pid_offset = 0x50, command_offset = 0x7c;
} // namespace netbsd

namespace openbsd {
// The later values count on from 20: floating point is 21, extended floating point 22 and the
// cookie 23.
enum note_type { process_information = 10, auxv = 11, registers = 20, floating_point, extended_floating_point, cookie };
constexpr size_t pid_offset = 0x20, command_offset = 0x48;
} // namespace openbsd

namespace qnx {
enum note_type { information = 7, status, registers, floating_point };
constexpr uint32_t current_thread_flag = 0x80;
} // namespace qnx

namespace win32 {
enum record_type { process = 1, thread, module };
// The signal and the register context share offset 12 because they belong to different kinds of
// record.
constexpr size_t module_base_offset = 4, id_offset = 8, signal_offset = 12, context_offset = 12, context_size = 716;
} // namespace win32

} // namespace

bool elf_core_note_reader::read(const elf_internal_phdr &segment) {
  if (segment.p_filesz == 0) return true;
  const auto bytes = orx_read_at(file_, segment.p_offset, segment.p_filesz);
  if (!bytes) return false;
  // Needed before any note is read: `descriptor` adds it to an offset within the segment. A
  // segment at 0x400 with a descriptor 0x14 bytes in gives the file position 0x414.
  segment_position_ = segment.p_offset;
  for (byte_reader in(*bytes, file_.order()); !in.at_end();) {
    const auto note = elf_internal_note::decode(in);
    // Sections and process data from the notes before the bad one stay in place.
    if (!note) return false;
    note_ = *note;
    read_note();
  }
  return true;
}

// Reports no failure when the offset is out of range, so callers check the descriptor's length
// first.
uint32_t elf_core_note_reader::word_at(size_t offset) const {
  byte_reader in(note_.descriptor, file_.order());
  in.seek(offset);
  return in.u32();
}

void elf_core_note_reader::make_section(std::string_view name, extent bytes, unsigned alignment_power) {
  // The name is copied into the file's memory because callers pass strings that `format` has just
  // built and that die with the call.
  asection &section = *orx_make_section_anyway_with_flags(file_, file_.memory.copy(name), SEC_HAS_CONTENTS);
  section.filepos = static_cast<file_ptr>(bytes.position);
  section.size = bytes.size;
  section.alignment_power = alignment_power;
}

/// Makes "name/thread"; the first such section of a current thread is also known by the name alone.
void elf_core_note_reader::make_thread_section(std::string_view name, int64_t thread, bool is_current, extent bytes) {
  make_section(format("%s/%ld", name, thread), bytes);
  // Both sections cover the same bytes. If threads 100 and 101 both count as current, ".reg"
  // stands for 100, and 101 has only ".reg/101".
  if (is_current && !orx_get_section_by_name(file_, name)) make_section(name, bytes);
}

void elf_core_note_reader::make_pseudosection(std::string_view name) {
  // Without a thread id the process id serves: pid 42 and lwpid 0 give ".reg2/42". The note that
  // holds the ids must therefore have been read already.
  make_thread_section(name, core_.lwpid != 0 ? core_.lwpid : core_.pid, true, descriptor());
}

void elf_core_note_reader::read_note() {
  const std::string_view owner = note_.name;
  // Owners are matched by prefix, since some go on with a thread or a file name. An "SPU/" owner
  // names its section itself, up to the first NUL, or less its last byte if it has none.
  if (owner.starts_with("NetBSD-CORE"))
    read_netbsd();
  else if (owner.starts_with("OpenBSD"))
    read_openbsd();
  else if (owner.starts_with("QNX"))
    read_qnx();
  else if (owner.starts_with("SPU/"))
    make_section(owner.substr(0, std::min(owner.find('\0'), owner.size() - 1)), descriptor(), 1);
  else
    read_common();
}

bool elf_core_note_reader::read_bsd_process(size_t pid_offset, size_t command_offset) {
  // The command lies behind the other fields, so once it fits, the words read below are there too.
  // For NetBSD that takes 0x7c + 31 = 155 bytes. A shorter note changes nothing.
  const auto command = slice(note_.descriptor, command_offset, bsd::command_size);
  if (!command) return false;
  core_.signal = static_cast<int>(word_at(bsd::signal_offset));
  core_.pid = static_cast<int>(word_at(pid_offset));
  core_.command = string_at(*command, 0);
  return true;
}

void elf_core_note_reader::read_netbsd() {
  // "NetBSD-CORE@7" makes 7 the thread before any section is named, so its registers become
  // ".reg/7". A name without "@" leaves the earlier thread in force.
  if (const size_t at = note_.name.find('@'); at != std::string_view::npos)
    core_.lwpid = static_cast<int>(orx_scan_vma(note_.name.substr(at + 1), 10).value);

  // General registers are type 32 on SPARC and 33 elsewhere; floating point is two higher, 34 or
  // 35.
  const uint32_t registers = netbsd::first_machine_note + (file_.arch() == orx_arch_sparc ? 0 : 1);
  if (note_.type == netbsd::process_information) {
    if (read_bsd_process(netbsd::pid_offset, netbsd::command_offset)) make_pseudosection(".note.netbsdcore.procinfo");
  } else if (note_.type == registers) {
    make_pseudosection(".reg");
  } else if (note_.type == registers + netbsd::registers_to_floating_point) {
    make_pseudosection(".reg2");
  }
}

void elf_core_note_reader::read_openbsd() {
  switch (note_.type) {
  case openbsd::process_information: read_bsd_process(openbsd::pid_offset, openbsd::command_offset); break;
  case openbsd::registers: make_pseudosection(".reg"); break;
  case openbsd::floating_point: make_pseudosection(".reg2"); break;
  case openbsd::extended_floating_point: make_pseudosection(".reg-xfp"); break;
  case openbsd::auxv: make_section(".auxv", descriptor()); break;
  case openbsd::cookie: make_section(".wcookie", descriptor()); break;
  default: break;
  }
}

void elf_core_note_reader::read_qnx() {
  // Register notes carry no thread id of their own. Before any status note the thread is 1 while
  // `lwpid` is still 0, so ".reg/1" is made but no plain ".reg".
  const bool is_current = qnx_thread_ == core_.lwpid;
  switch (note_.type) {
  case qnx::information: make_pseudosection(".qnx_core_info"); break;
  case qnx::status: read_qnx_status(); break;
  case qnx::registers: make_thread_section(".reg", qnx_thread_, is_current, descriptor()); break;
  case qnx::floating_point: make_thread_section(".reg2", qnx_thread_, is_current, descriptor()); break;
  default: break;
  }
}

void elf_core_note_reader::read_qnx_status() {
  byte_reader in(note_.descriptor, file_.order());
  const int pid = in.s32(), thread = in.s32();
  const uint32_t flags = in.u32();
  in.u16(); // Why the thread stopped.
  const int signal = in.s16();
  // Checked before anything is stored, so a descriptor short of these 16 bytes leaves the earlier
  // state whole.
  if (!in.ok()) return;

  core_.pid = pid;
  qnx_thread_ = thread;
  if (signal > 0) core_.signal = signal;
  // A thread that took a signal or has the flag becomes the thread of interest; a later one
  // replaces it. A signal of 0 does not erase one already recorded.
  if (signal > 0 || (flags & qnx::current_thread_flag)) core_.lwpid = thread;
  make_thread_section(".qnx_core_status", thread, true, descriptor());
}

void elf_core_note_reader::read_win32() {
  // All three kinds of record need 12 + 716 = 728 bytes, which also covers each `word_at` below.
  if (note_.descriptor.size() < win32::context_offset + win32::context_size || !note_.name.starts_with("win32")) return;
  const uint32_t id = word_at(win32::id_offset);
  switch (word_at(0)) {
  case win32::process:
    core_.pid = static_cast<int>(id);
    core_.signal = static_cast<int>(word_at(win32::signal_offset));
    break;
  case win32::thread:
    // The section starts behind the 12-byte record header, so it holds the register context alone.
    make_thread_section(".reg", id, id != 0, {descriptor().position + win32::context_offset, win32::context_size});
    break;
  case win32::module: make_section(format(".module/%08lx", word_at(win32::module_base_offset)), descriptor()); break;
  default: break;
  }
}

void elf_core_note_reader::read_common() {
  switch (note_.type) {
  case NT_PRPSINFO:
  case NT_PSINFO: get_elf_backend_data(file_).elf_backend_grok_psinfo(file_, note_); break;
  case NT_AUXV: make_section(".auxv", descriptor()); break;
  case NT_WIN32PSTATUS: read_win32(); break;
  case NT_FILE: make_pseudosection(".note.linuxcore.file"); break;
  case NT_SIGINFO: make_pseudosection(".note.linuxcore.siginfo"); break;
  // Note types are numbered per owner, so the other register sets must match in both type and
  // owner. A type not in the table is passed over.
  default:
    // The floating-point note is common to all systems.
    for (const elf_register_note &known : elf_register_notes)
      if (known.type == note_.type && (known.type == NT_FPREGSET || note_.is_owned_by(known.owner)))
        make_pseudosection(known.section);
    break;
  }
}
