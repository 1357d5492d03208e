// Call-frame information: the `.eh_frame` and `.debug_frame` sections of an object file read into a sorted table of
// frame description entries, the search for the entry that covers a pc, and the call-frame programs run up to a pc
// to give the register rules and the canonical frame address there.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/support/core_addr.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

class frame_info;
class objfile;
class value_ref_ptr;
class veskarch;

/// How the caller's copy of a register is found.
enum dwarf2_frame_reg_rule : uint8_t {
  DWARF2_FRAME_REG_UNSPECIFIED,
  DWARF2_FRAME_REG_UNDEFINED,
  DWARF2_FRAME_REG_SAVED_OFFSET,
  DWARF2_FRAME_REG_SAVED_REG,
  DWARF2_FRAME_REG_SAVED_EXP,
  DWARF2_FRAME_REG_SAME_VALUE,
  DWARF2_FRAME_REG_SAVED_VAL_OFFSET,
  DWARF2_FRAME_REG_SAVED_VAL_EXP,
  DWARF2_FRAME_REG_FN,
  DWARF2_FRAME_REG_RA,
  DWARF2_FRAME_REG_RA_OFFSET,
  DWARF2_FRAME_REG_CFA,
  DWARF2_FRAME_REG_CFA_OFFSET,
};

/// One register's rule.
struct dwarf2_frame_state_reg {
  dwarf2_frame_reg_rule how = DWARF2_FRAME_REG_UNSPECIFIED;
  /// For the offset rules.
  int64_t offset = 0;
  /// For a register saved in another register: its column.
  uint64_t reg = 0;
  /// For the expression rules.
  byte_view exp;
  /// For a rule that a function computes: the caller's register `regnum` of `this_frame`.
  std::function<value_ref_ptr(frame_info *this_frame, int regnum)> fn;
};

enum dwarf2_cfa_how : uint8_t { CFA_UNSET, CFA_REG_OFFSET, CFA_EXP };

/// A row of the table: a rule for every column, and the rule of the canonical frame address.
struct dwarf2_frame_state_reg_info {
  std::vector<dwarf2_frame_state_reg> reg;
  int64_t cfa_offset = 0;
  uint64_t cfa_reg = 0;
  dwarf2_cfa_how cfa_how = CFA_UNSET;
  byte_view cfa_exp;
};

/// One run of call-frame programs.
struct dwarf2_frame_state {
  dwarf2_frame_state_reg_info regs;
  /// The rows that DW_CFA_remember_state pushed.
  std::vector<dwarf2_frame_state_reg_info> remembered;
  /// The location reached so far.
  CORE_ADDR pc = 0;
  /// The row after the CIE's instructions, which DW_CFA_restore goes back to; none while they run.
  std::optional<dwarf2_frame_state_reg_info> initial;
  int64_t data_align = 0;
  uint64_t code_align = 0;
  uint64_t retaddr_column = 0;
  bool armcc_cfa_offsets_sf = false;
  bool armcc_cfa_offsets_reversed = false;
};

/// One section of call-frame information, and what its encoded pointers are relative to.
struct dwarf2_frame_unit {
  byte_view contents;
  /// The section's address, for pc-relative pointers.
  CORE_ADDR section_address = 0;
  std::string file_name, section_name;
  /// The addresses of `.got` and `.text`, for data- and text-relative pointers.
  CORE_ADDR dbase = 0, tbase = 0;
  bool big_endian = true;
  /// The architecture's DWARF address size and pointer size, in bytes.
  uint8_t addr_size = 4, ptr_size = 4;
  /// Whether the object file sign-extends addresses.
  bool sign_extend_vma = false;
};

struct dwarf2_cie {
  const dwarf2_frame_unit *unit = nullptr;
  uint64_t cie_pointer = 0;
  uint64_t code_alignment_factor = 0;
  int64_t data_alignment_factor = 0;
  uint64_t return_address_register = 0;
  /// Offsets of the initial instructions and of the entry's end in the section.
  uint64_t initial_instructions = 0, end = 0;
  std::string augmentation;
  uint8_t encoding = 0;
  uint8_t addr_size = 4, ptr_size = 4;
  bool saw_z_augmentation = false;
  bool signal_frame = false;
  uint8_t version = 1;
  uint8_t segment_size = 0;
};

struct dwarf2_fde {
  const dwarf2_cie *cie = nullptr;
  CORE_ADDR initial_location = 0, address_range = 0;
  /// Offsets of the instructions and of the entry's end in the section.
  uint64_t instructions = 0, end = 0;
  bool eh_frame_p = false;
};

/// The call-frame information of one object file.
class dwarf2_fde_table {
public:
  /// Reads one section's entries, after those read before. A section that cannot be read is an error, and
  /// leaves the table with the entries it had before the section.
  void add_section(std::unique_ptr<dwarf2_frame_unit> unit, bool eh_frame_p);
  /// Sorts the entries and drops those left over from code removed at link time; call once, after the sections.
  void finish();
  /// The entry whose range holds `pc` (an unrelocated address).
  const dwarf2_fde *find(CORE_ADDR pc) const;
  const std::vector<dwarf2_fde> &entries() const { return fdes_; }

private:
  friend class frame_entry_decoder;
  std::vector<std::unique_ptr<dwarf2_frame_unit>> units_;
  /// Of the section being read, by offset; the entries point into `cie_store_`, which outlives them.
  std::map<uint64_t, dwarf2_cie *> cies_;
  std::deque<dwarf2_cie> cie_store_;
  std::vector<dwarf2_fde> fdes_;
};

/// What running a program needs of the architecture.
struct cfa_arch_view {
  /// The debugger's number of a column (the architecture's adjustment; identity by default).
  std::function<uint64_t(uint64_t column, bool eh_frame_p)> adjust_regnum;
  /// The name of a column's register, for complaints.
  std::function<std::string(uint64_t column)> register_name;
  /// The size of register 0, the step of DW_CFA_GNU_window_save.
  unsigned register0_size = 4;
};
cfa_arch_view cfa_arch_view_of(veskarch *arch);

/// Reads a pointer of `encoding` at `position` of the unit's section; `function_base` serves the function-relative
/// form. The number of bytes read is stored in `bytes_read`. Nothing when the pointer runs past `limit`; an encoding
/// that cannot apply is an error.
std::optional<CORE_ADDR> read_encoded_value(const dwarf2_frame_unit &unit, uint8_t encoding, int ptr_len,
                                            uint64_t position, uint64_t limit, uint64_t &bytes_read,
                                            CORE_ADDR function_base);

/// Runs the instructions at [start, end) of the FDE's section until they pass `pc`; the offset after the last one
/// run. A damaged instruction is a complaint and ends the program.
uint64_t execute_cfa_program(const dwarf2_fde &fde, uint64_t start, uint64_t end, const cfa_arch_view &arch,
                             CORE_ADDR pc, dwarf2_frame_state &fs, CORE_ADDR text_offset);
/// Sets up `fs` from the FDE's CIE and runs the CIE's instructions and then the FDE's up to `pc`.
void run_cfa_programs(const dwarf2_fde &fde, const cfa_arch_view &arch, CORE_ADDR pc, dwarf2_frame_state &fs,
                      CORE_ADDR text_offset);

/// Builds the table of `record` from its sections, once.
const dwarf2_fde_table &dwarf2_frame_table(objfile &record);
/// The entry covering `pc` in any object file of the current program space; on success `pc` becomes the start of
/// its function and `text_offset` the file's text offset.
const dwarf2_fde *dwarf2_frame_find_fde(CORE_ADDR &pc, CORE_ADDR *text_offset);

} // namespace vesk
