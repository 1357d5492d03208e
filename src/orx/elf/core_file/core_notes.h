// The notes of a core file, which become its process data and the sections that stand for its registers.
#pragma once

#include "formats/elf/note.h"
#include "orx/elf/file_data.h"

/// Reads the note segments of one core file, in order.
class elf_core_note_reader {
public:
  explicit elf_core_note_reader(orx &core) : file_(core), core_(elf_tdata(core).core) {}

  /// False when the segment is not all there, or a note in it is cut short. A descriptor that is too short for its
  /// kind is skipped.
  [[nodiscard]] bool read(const elf_internal_phdr &segment);

private:
  /// The bytes of the file that a section stands for.
  struct extent {
    ufile_ptr position;
    orx_size_type size;
  };

  void read_note();
  void read_netbsd();
  void read_openbsd();
  void read_qnx();
  void read_qnx_status();
  void read_win32();
  void read_common();
  bool read_bsd_process(size_t pid_offset, size_t command_offset);

  extent descriptor() const { return {segment_position_ + note_.descriptor_offset, note_.descriptor.size()}; }
  uint32_t word_at(size_t offset) const;
  void make_section(std::string_view name, extent bytes, unsigned alignment_power = elf_log_file_align);
  void make_thread_section(std::string_view name, int64_t thread, bool is_current, extent bytes);
  void make_pseudosection(std::string_view name);

  orx &file_;
  elf_core_data &core_;
  ufile_ptr segment_position_ = 0;
  elf_internal_note note_;
  int64_t qnx_thread_ = 1; ///< Register notes belong to the thread of the status note before them.
};
