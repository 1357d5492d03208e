/*
 * Builds call-frame sections byte by byte, reads them into a `dwarf2_fde_table` and runs the
 * unwind programs found there, checking the resulting rows as well as the complaints and errors
 * that damaged input causes. A `frame_bytes` buffer assembles the entries, `unit_of` wraps it as a
 * section, and the table takes that section through `add_section` and then `finish` before its
 * entries are examined. `run_cfa_programs` fills a fresh `dwarf2_frame_state` for one pc. A unit
 * borrows the buffer's storage, so the buffer must be complete before it is wrapped and must
 * outlive the table.
 */
#include "vesk/readers/dwarf/call_frame_info.h"

#include "formats/dwarf/frame_constants.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include "../../commands/captured_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// Big-endian call-frame bytes, written entry by entry.
class frame_bytes {
public:
  frame_bytes &u8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  frame_bytes &u16(uint16_t v) { return u8(v >> 8).u8(uint8_t(v)); }
  frame_bytes &u32(uint32_t v) { return u16(v >> 16).u16(uint16_t(v)); }
  // Unsigned LEB128: seven bits at a time from the low end, with 0x80 set on a byte when more
  // follow. The loop tests at its end so that zero still yields one byte.
  frame_bytes &uleb(uint64_t v) {
    do {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      if (v != 0) byte |= 0x80;
      u8(byte);
    } while (v != 0);
    return *this;
  }
  // Signed LEB128 may stop once the rest is pure sign and bit 0x40 of the last byte already shows
  // that sign. So -4 is the single byte 0x7c, while 64 takes 0xc0 0x00, because 0x40 alone would
  // read back as -64. The shift below has to keep the sign of `v`.
  frame_bytes &sleb(int64_t v) {
    for (bool more = true; more;) {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      more = !((v == 0 && !(byte & 0x40)) || (v == -1 && (byte & 0x40)));
      if (more) byte |= 0x80;
      u8(byte);
    }
    return *this;
  }
  // The closing zero belongs to the string, so an empty `s` still writes one byte. The CIEs with
  // an empty augmentation depend on it.
  frame_bytes &text(std::string_view s) {
    for (char c : s) u8(uint8_t(c));
    return u8(0);
  }
  frame_bytes &raw(std::initializer_list<uint8_t> list) {
    bytes.insert(bytes.end(), list);
    return *this;
  }

  /// Opens an entry: its length is filled in by `end_entry`.
  size_t begin_entry() {
    // This offset serves twice: `end_entry` patches the length there, and an FDE names its CIE by
    // it.
    const size_t at = bytes.size();
    u32(0);
    return at;
  }
  void end_entry(size_t at) {
    // A length does not count its own four bytes: a CIE with an empty program takes 13 bytes and
    // stores 9.
    const uint32_t length = uint32_t(bytes.size() - at - 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(length >> (24 - 8 * i));
  }

  /// A `.debug_frame` CIE: code alignment 4, data alignment -4, return address in column 15, then `program`.
  size_t debug_cie(std::initializer_list<uint8_t> program) {
    const size_t at = begin_entry();
    // The id 0xffffffff marks a CIE in `.debug_frame`, where `.eh_frame` has 0. The fixed part is
    // 4 + 4 + 1 + 1 + 1 + 1 + 1 = 13 bytes, and tests that count offsets build on that size.
    u32(0xffffffff).u8(1).text("").uleb(4).sleb(-4).u8(15).raw(program);
    end_entry(at);
    return at;
  }
  // The CIE pointer of `.debug_frame` is an offset from the start of the section, so the result of
  // `debug_cie` goes in unchanged. The start and the range are plain 4-byte numbers because the
  // CIE has no augmentation to encode them otherwise.
  size_t debug_fde(size_t cie, uint32_t start, uint32_t range, std::initializer_list<uint8_t> program) {
    const size_t at = begin_entry();
    u32(uint32_t(cie)).u32(start).u32(range).raw(program);
    end_entry(at);
    return at;
  }

  std::vector<uint8_t> bytes;
};

// `contents` is a view of the buffer and no copy: appending to `b` afterwards could move the bytes
// away from under the unit. The file and section names are what complaints print as
// "prog:.debug_frame". `address` matters for pc-relative pointers, which are resolved against the
// section's own address.
std::unique_ptr<dwarf2_frame_unit> unit_of(const frame_bytes &b, std::string name, CORE_ADDR address = 0) {
  auto unit = std::make_unique<dwarf2_frame_unit>();
  unit->contents = byte_view(b.bytes.data(), b.bytes.size());
  unit->section_address = address;
  unit->file_name = "prog";
  unit->section_name = std::move(name);
  return unit;
}

// The names made here surface in complaints: column 3 is reported as "register r3 (#3)".
cfa_arch_view sparc_view() {
  cfa_arch_view view;
  view.register_name = [](uint64_t column) { return "r" + std::to_string(column); };
  return view;
}

/// Complaints printed while the object lives.
class complaint_log {
public:
  // Create the log before the code that is to complain. The limit is raised so that complaints get
  // printed, and the old limit is put back at destruction to leave other tests unaffected.
  complaint_log() : saved_(stop_whining()) {
    stop_whining() = 1000;
    symfile_complaints().clear(false, false);
  }
  ~complaint_log() { stop_whining() = saved_; }
  std::string take() { return out_.take(); }

private:
  captured_output out_;
  int saved_;
};

TEST(CallFrameInfo, RowsFollowTheProgramUpToThePc) {
  frame_bytes b;
  // CFA = %sp (14) + 0; the return address (15) stays in its register.
  const size_t cie = b.debug_cie({DW_CFA_def_cfa, 14, 0, DW_CFA_same_value, 15});
  // At 0x1004 the window is saved; at 0x1008 the CFA moves to %fp (30) + 64, and %o7 is saved at CFA - 8.
  b.debug_fde(cie, 0x1000, 0x20,
              {DW_CFA_advance_loc | 1, DW_CFA_GNU_window_save, DW_CFA_advance_loc | 1, DW_CFA_def_cfa, 30, 64,
               DW_CFA_offset | 15, 2});
  dwarf2_fde_table table;
  table.add_section(unit_of(b, ".debug_frame"), false);
  table.finish();
  ASSERT_EQ(table.entries().size(), 1u);
  // The range is half open: 0x1000 + 0x20 = 0x1020 is already outside, and 0x101f is the last
  // address covered.
  EXPECT_EQ(table.find(0x0fff), nullptr);
  EXPECT_EQ(table.find(0x1020), nullptr);
  const dwarf2_fde *fde = table.find(0x101f);
  ASSERT_NE(fde, nullptr);

  // The expected row at one pc, with one column for each kind of register the window save treats
  // differently: 8 is an out register, 15 the return address, 17 a local register.
  struct row {
    CORE_ADDR pc;
    uint64_t cfa_reg;
    int64_t cfa_offset;
    dwarf2_frame_reg_rule r8, r15, r17;
  };
  // An advance of 1 is scaled by the code alignment 4, so the rows start at 0x1000, 0x1004 and
  // 0x1008. The pc 0x1004 already sees the window save but not what follows the second advance.
  // Column 15 changes in each row: same value from the CIE, then a register through the window
  // save, then a stack slot through the later offset rule.
  for (const row &r :
       {row{0x1000, 14, 0, DWARF2_FRAME_REG_UNSPECIFIED, DWARF2_FRAME_REG_SAME_VALUE, DWARF2_FRAME_REG_UNSPECIFIED},
        row{0x1004, 14, 0, DWARF2_FRAME_REG_SAVED_REG, DWARF2_FRAME_REG_SAVED_REG, DWARF2_FRAME_REG_SAVED_OFFSET},
        row{0x1010, 30, 64, DWARF2_FRAME_REG_SAVED_REG, DWARF2_FRAME_REG_SAVED_OFFSET,
            DWARF2_FRAME_REG_SAVED_OFFSET}}) {
    // The state starts empty for each pc, since the programs are run from their beginning each
    // time.
    dwarf2_frame_state fs;
    run_cfa_programs(*fde, sparc_view(), r.pc, fs, 0);
    SCOPED_TRACE(r.pc);
    EXPECT_EQ(fs.regs.cfa_how, CFA_REG_OFFSET);
    EXPECT_EQ(fs.regs.cfa_reg, r.cfa_reg);
    EXPECT_EQ(fs.regs.cfa_offset, r.cfa_offset);
    // The vector grows with the columns a program mentions, so a column beyond its end has no rule
    // and counts as unspecified.
    const auto how = [&](size_t reg) {
      return reg < fs.regs.reg.size() ? fs.regs.reg[reg].how : DWARF2_FRAME_REG_UNSPECIFIED;
    };
    EXPECT_EQ(how(8), r.r8);
    EXPECT_EQ(how(15), r.r15);
    EXPECT_EQ(how(17), r.r17);
    // The operand 2 is scaled by the data alignment: 2 * -4 = -8.
    if (r.pc >= 0x1008) EXPECT_EQ(fs.regs.reg[15].offset, -8);
    if (r.pc >= 0x1004) {
      // After a window save the caller's out register 8 is found in the in register 8 + 16 = 24.
      // Register 17 is the second one stored in the save area, hence 4 bytes from its start.
      EXPECT_EQ(fs.regs.reg[8].reg, 24u);
      EXPECT_EQ(fs.regs.reg[17].offset, 4);
    }
  }
}

TEST(CallFrameInfo, EhFrameReadsRelativePointersAndCiesThatFollowTheirFdes) {
  frame_bytes b;
  // A terminator first, then an FDE whose CIE comes after it; pointers are pc-relative 4-byte numbers.
  b.u32(0);
  // The terminator takes 4 bytes, so this FDE starts at 4 and its CIE pointer sits at 8. A reader
  // that stopped at the terminator would miss the FDE altogether.
  const size_t fde = b.begin_entry();
  const size_t cie_field = b.bytes.size();
  const uint32_t cie_at = 0x20;
  // In `.eh_frame` the pointer is the distance back from its own field to the CIE. Here the CIE
  // lies ahead, so 8 - 0x20 wraps to 0xffffffe8, and subtracting that from 8 in 32 bits gives 0x20
  // again.
  b.u32(uint32_t(cie_field - cie_at));
  const CORE_ADDR section = 0x40000000;
  const size_t location_field = b.bytes.size();
  // The stored location is relative to the address of its field: 0x40001000 - 0x4000000c = 0xff4.
  // The range is a size and is stored as it is. The `uleb(0)` is the empty augmentation data that
  // a "z" CIE demands of its FDEs.
  b.u32(uint32_t(0x40001000 - (section + location_field))).u32(0x40).uleb(0).raw({DW_CFA_nop});
  b.end_entry(fde);
  while (b.bytes.size() < cie_at) b.u8(0);
  // The FDE ended at 22, and the zeros bring the CIE to the offset 0x20 that the FDE has already
  // announced. Were the FDE to outgrow 0x20, its pointer would miss the CIE.
  const size_t cie = b.begin_entry();
  // "z" announces a length of augmentation data, here 1, and "R" says that this one byte is the
  // encoding of the FDE's pointers.
  b.u32(0).u8(1).text("zR").uleb(4).sleb(-4).u8(15).uleb(1).u8(DW_EH_PE_pcrel | DW_EH_PE_sdata4);
  b.raw({DW_CFA_def_cfa, 14, 0});
  b.end_entry(cie);

  dwarf2_fde_table table;
  table.add_section(unit_of(b, ".eh_frame", section), true);
  table.finish();
  ASSERT_EQ(table.entries().size(), 1u);
  EXPECT_EQ(table.entries()[0].initial_location, 0x40001000u);
  EXPECT_EQ(table.entries()[0].address_range, 0x40u);
  EXPECT_TRUE(table.entries()[0].cie->saw_z_augmentation);
  EXPECT_NE(table.find(0x40001010), nullptr);
}

TEST(CallFrameInfo, TheTableSortsDropsLeftoversAndPrefersDebugFrame) {
  frame_bytes debug;
  const size_t cie = debug.debug_cie({});
  // The functions are entered in descending order, so the ascending result below shows that
  // `finish` sorts.
  debug.debug_fde(cie, 0x2000, 0x10, {});
  debug.debug_fde(cie, 0x1000, 0x10, {});
  // Left from discarded code: it starts at 0 and reaches into the first function.
  debug.debug_fde(cie, 0, 0x1800, {});
  // An empty range is discarded as it is read.
  debug.debug_fde(cie, 0x3000, 0, {});

  frame_bytes eh;
  const size_t eh_cie = eh.begin_entry();
  eh.u32(0).u8(1).text("").uleb(4).sleb(-4).u8(15);
  eh.end_entry(eh_cie);
  const size_t eh_fde = eh.begin_entry();
  // The size is taken before the pointer is written, so it is the pointer's own position: 17 - 0 =
  // 17 leads back to the CIE at 0.
  eh.u32(uint32_t(eh.bytes.size() - eh_cie)).u32(0x1000).u32(0x20);
  eh.end_entry(eh_fde);

  dwarf2_fde_table table;
  // The `.eh_frame` goes in first, so the preference for `.debug_frame` cannot come from the order
  // of arrival.
  table.add_section(unit_of(eh, ".eh_frame"), true);
  table.add_section(unit_of(debug, ".debug_frame"), false);
  table.finish();
  ASSERT_EQ(table.entries().size(), 2u);
  EXPECT_EQ(table.entries()[0].initial_location, 0x1000u);
  EXPECT_FALSE(table.entries()[0].eh_frame_p);
  EXPECT_EQ(table.entries()[0].address_range, 0x10u);
  EXPECT_EQ(table.entries()[1].initial_location, 0x2000u);
  // The `.eh_frame` entry for 0x1000 was 0x20 long and would have covered 0x1014. Finding nothing
  // shows that it was dropped and not merged with its shorter twin.
  EXPECT_EQ(table.find(0x1014), nullptr);
}

TEST(CallFrameInfo, PaddingLeftByAForeignAssemblerIsWorkedAround) {
  complaint_log log;
  frame_bytes b;
  // The CIE ends at 18; two bytes of padding follow that no length counts.
  const size_t cie = b.debug_cie({DW_CFA_def_cfa, 14, 0, DW_CFA_nop, DW_CFA_nop});
  ASSERT_EQ(b.bytes.size(), 18u);
  // Read at 18, the padding and the first half of the FDE's length give 0xffff0000, far past the
  // section. Rounding up to the next multiple of 4 gives 20, where the FDE really starts.
  b.u8(0xff).u8(0xff);
  b.debug_fde(cie, 0x1000, 0x10, {});
  dwarf2_fde_table table;
  table.add_section(unit_of(b, ".debug_frame"), false);
  table.finish();
  EXPECT_EQ(table.entries().size(), 1u);
  EXPECT_NE(log.take().find("Corrupt data in prog:.debug_frame; align 4 workaround apparently succeeded"),
            std::string::npos);
}

TEST(CallFrameInfo, DamagedEntriesAreComplaintsAndNothingIsReadOutsideThem) {
  complaint_log log;
  struct damage {
    const char *what;
    std::vector<uint8_t> bytes;
    const char *complaint;
  };
  frame_bytes good;
  const size_t cie = good.debug_cie({DW_CFA_def_cfa, 14, 0});
  // The intact CIE is 16 bytes long, so bytes appended by `with` begin at offset 0x10. The third
  // case relies on it: its terminator lies at 0x10, and its FDE points there.
  const std::vector<uint8_t> base = good.bytes;
  const auto with = [&](std::initializer_list<uint8_t> tail) {
    std::vector<uint8_t> v = base;
    v.insert(v.end(), tail);
    return v;
  };
  (void)cie;
  // The second case declares 6 bytes, enough for the CIE pointer and half of the location. The
  // fourth stands alone, without the good CIE, so that its version is the first thing to be
  // judged.
  const damage cases[] = {
      {"a length past the section", with({0, 0, 0, 0x40, 0, 0, 0, 0}), "Corrupt data in prog:.debug_frame"},
      {"an FDE cut inside its location", with({0, 0, 0, 6, 0, 0, 0, 0, 0x10, 0}), "Corrupt data in prog:.debug_frame"},
      {"an FDE whose CIE is a terminator", with({0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0x10, 0, 0, 0x10, 0, 0, 0, 0, 0x10}),
       "Corrupt data in prog:.debug_frame"},
      {"a CIE of version 2", {0, 0, 0, 8, 0xff, 0xff, 0xff, 0xff, 2, 0, 4, 0x7c}, "Corrupt data in prog:.debug_frame"},
  };
  for (const damage &c : cases) {
    SCOPED_TRACE(c.what);
    frame_bytes b;
    b.bytes = c.bytes;
    dwarf2_fde_table table;
    table.add_section(unit_of(b, ".debug_frame"), false);
    table.finish();
    // Damage of this kind is reported and skipped without an exception, unlike an entry of the
    // wrong kind, which raises an error.
    EXPECT_TRUE(table.entries().empty());
    EXPECT_NE(log.take().find(c.complaint), std::string::npos);
  }
}

TEST(CallFrameInfo, AnFdeWhereACieIsExpectedRefusesTheSection) {
  frame_bytes b;
  const size_t cie = b.debug_cie({});
  const size_t fde = b.debug_fde(cie, 0x1000, 0x10, {});
  // This FDE's CIE pointer names the first FDE.
  b.debug_fde(fde, 0x2000, 0x10, {});
  dwarf2_fde_table table;
  try {
    table.add_section(unit_of(b, ".debug_frame"), false);
    FAIL() << "no error";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Found an FDE when not expecting it.");
  }
  // The first FDE is well formed, yet it is absent as well: the error discards what was read from
  // the section.
  table.finish();
  EXPECT_TRUE(table.entries().empty());
  // An FDE whose CIE pointer names the FDE itself, in either section's way of pointing.
  for (const bool eh : {false, true}) {
    SCOPED_TRACE(eh ? ".eh_frame" : ".debug_frame");
    frame_bytes self;
    const size_t at = self.begin_entry();
    // Both pointers lead to offset 0, the FDE itself: `.debug_frame` stores 0 directly, and
    // `.eh_frame` stores 4, the distance back from the field at 4. The test also shows that
    // following such a pointer comes to an end.
    self.u32(eh ? 4 : uint32_t(at)).u32(0x1000).u32(0x10);
    self.end_entry(at);
    dwarf2_fde_table own;
    try {
      own.add_section(unit_of(self, eh ? ".eh_frame" : ".debug_frame"), eh);
      FAIL() << "no error";
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, "Found an FDE when not expecting it.");
    }
    own.finish();
    EXPECT_TRUE(own.entries().empty());
  }
}

TEST(CallFrameInfo, ProgramsThatMisbehaveAreComplainedOf) {
  complaint_log log;
  struct program_case {
    const char *what;
    std::vector<uint8_t> cie, fde;
    const char *complaint;
  };
  // A restore in the CIE has no initial rules to go back to, as they are still being set up. The
  // huge column is 0x7f + (0x7f << 7) + (0x3f << 14) = 1048575. The last program has one byte of a
  // two-byte operand.
  const program_case cases[] = {
      {"restore_state without remember",
       {DW_CFA_def_cfa, 14, 0},
       {DW_CFA_restore_state},
       "bad CFI data; mismatched DW_CFA_restore_state at 0x1000"},
      {"restore in the CIE", {DW_CFA_restore | 3}, {}, "DW_CFA_restore in the initial instructions"},
      {"restore of an unspecified register",
       {DW_CFA_def_cfa, 14, 0},
       {DW_CFA_offset | 3, 1, DW_CFA_restore | 3},
       "incomplete CFI data; DW_CFA_restore unspecified\nregister r3 (#3) at 0x1000"},
      {"an unknown instruction",
       {DW_CFA_def_cfa, 14, 0},
       {0x3c, DW_CFA_offset | 3, 1},
       "unknown call-frame instruction 0x3c"},
      {"a huge register column",
       {DW_CFA_def_cfa, 14, 0},
       {DW_CFA_offset_extended, 0xff, 0xff, 0x3f, 1},
       "register column out of range"},
      {"an operand cut short",
       {DW_CFA_def_cfa, 14, 0},
       {DW_CFA_advance_loc2, 0x01},
       "truncated call-frame instruction"},
  };
  for (const program_case &c : cases) {
    SCOPED_TRACE(c.what);
    frame_bytes b;
    const size_t cie = b.begin_entry();
    b.u32(0xffffffff).u8(1).text("").uleb(4).sleb(-4).u8(15);
    b.bytes.insert(b.bytes.end(), c.cie.begin(), c.cie.end());
    b.end_entry(cie);
    const size_t fde = b.begin_entry();
    b.u32(uint32_t(cie)).u32(0x1000).u32(0x10);
    b.bytes.insert(b.bytes.end(), c.fde.begin(), c.fde.end());
    b.end_entry(fde);
    dwarf2_fde_table table;
    table.add_section(unit_of(b, ".debug_frame"), false);
    table.finish();
    // A bad program does not cost the entry its place in the table, since the header fields are
    // sound.
    ASSERT_EQ(table.entries().size(), 1u);
    dwarf2_frame_state fs;
    run_cfa_programs(table.entries()[0], sparc_view(), 0x100c, fs, 0);
    EXPECT_NE(log.take().find(c.complaint), std::string::npos);
    // The bound keeps a column taken from the file from deciding how much memory the row uses.
    EXPECT_LE(fs.regs.reg.size(), 1024u);
  }
}

TEST(CallFrameInfo, ExpressionRulesAndRememberedRows) {
  frame_bytes b;
  const size_t cie = b.debug_cie({DW_CFA_def_cfa, 14, 0});
  // The CFA by an expression (DW_OP_breg14 0x60); a later offset keeps it an expression. A remembered row comes
  // back after the epilogue's changes.
  b.debug_fde(cie, 0x1000, 0x20,
              {DW_CFA_def_cfa_expression, 2, 0x7e, 0x60, DW_CFA_def_cfa_offset, 8, DW_CFA_remember_state,
               DW_CFA_advance_loc | 1, DW_CFA_offset | 15, 2, DW_CFA_advance_loc | 1, DW_CFA_restore_state});
  dwarf2_fde_table table;
  table.add_section(unit_of(b, ".debug_frame"), false);
  table.finish();
  const dwarf2_fde &fde = table.entries().at(0);
  dwarf2_frame_state at_body;
  run_cfa_programs(fde, sparc_view(), 0x1004, at_body, 0);
  EXPECT_EQ(at_body.regs.cfa_how, CFA_EXP);
  // The two bytes are the operations alone; the length in front of them is not kept.
  EXPECT_EQ(at_body.regs.cfa_exp.size(), 2u);
  EXPECT_EQ(at_body.regs.cfa_exp[0], 0x7e);
  EXPECT_EQ(at_body.regs.reg.at(15).how, DWARF2_FRAME_REG_SAVED_OFFSET);
  dwarf2_frame_state after;
  run_cfa_programs(fde, sparc_view(), 0x1008, after, 0);
  // The advance of 1 twice brings the restore into effect at 0x1008. Column 15 had no rule when
  // the row was remembered, so it may be unspecified or lie beyond the end of the vector; both
  // mean the same.
  EXPECT_TRUE(after.regs.reg.size() <= 15 || after.regs.reg[15].how == DWARF2_FRAME_REG_UNSPECIFIED);
}

} // namespace
} // namespace vesk
