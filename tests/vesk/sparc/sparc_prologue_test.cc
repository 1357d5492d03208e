// SPARC prologue analysis over hand-written and compiled code, and the places a software single-step stops at.
#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"

#include "orx/core/open.h"
#include "orx/core/section_contents.h"
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/support/orx_handles.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vesk {
namespace {

/// Memory that holds one program's code at its address.
class code_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "code"; }
  std::string_view longname() const override { return "code"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return file_stratum; }
  bool has_memory() override { return true; }
  // Serves reads out of `bytes` alone: a request without a read buffer, or one that starts outside
  // the code, gets an I/O error. A read that runs over the end is cut short and reports the
  // smaller count. With 8 bytes at 0x40000000, a read of 8 from 0x40000004 copies 4 and returns 4.
  int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                       ULONGEST length) override {
    if (readbuf == nullptr || offset < base || offset >= base + bytes.size()) return TARGET_XFER_E_IO;
    // The check above has put `offset` inside the code, so this difference is at least 1 and
    // cannot wrap around.
    const size_t count = std::min<size_t>(length, base + bytes.size() - offset);
    std::memcpy(readbuf, bytes.data() + (offset - base), count);
    return int64_t(count);
  }
  // The address of the first byte in `bytes`. While `bytes` is empty the range is empty too, so a
  // read before the first `load` fails.
  CORE_ADDR base = 0;
  std::vector<uint8_t> bytes;
};

// Programs are linked to start here, and the tables below give places as byte offsets from it, so
// an offset of 8 is the third instruction.
constexpr CORE_ADDR text_address = 0x40000000;

// Runs the analyses over real code. `load` links a source and puts its code in `code_`, which the
// prologue analysis reads through the target stack; the tests that need a code map get one from
// `loaded_map`, built from the same bytes.
class sparc_prologue : public testing::arch_test {
protected:
  static void SetUpTestSuite() {
    // Being static, the library is initialised once and lives until the process ends, however
    // often a suite is set up.
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    initialize_progspace();
  }
  // `code_` is a member, so it is constructed before this body pushes it, and the destructor's
  // body takes it off again before it is destroyed.
  sparc_prologue() { push_target(code_); }
  ~sparc_prologue() override { (void)unpush_target(code_); }

  /// The map of the code that `load` serves.
  code_map loaded_map() const {
    // Whole words only: bytes left over after the last multiple of four are not in the map.
    std::vector<uint32_t> words(code_.bytes.size() / 4);
    // SPARC instructions are big-endian, so the bytes are joined by hand, whatever the host's
    // order. The bytes 9d e3 bf a0 become 0x9de3bfa0, which is save %sp, -96, %sp.
    for (size_t k = 0; k < words.size(); ++k)
      words[k] = uint32_t(code_.bytes[4 * k]) << 24 | uint32_t(code_.bytes[4 * k + 1]) << 16 |
                 uint32_t(code_.bytes[4 * k + 2]) << 8 | code_.bytes[4 * k + 3];
    // The function is taken to begin at `text_address` and to own one unbroken range that ends
    // just after the last word.
    return sparc_code_map(text_address, {{text_address, text_address + 4 * words.size()}}, words);
  }

  /// Links `source`, whose first instruction is the function `f`, at `text_address` and serves its code.
  void load(const std::string &source) {
    // `compile` draws from the same counter, so files made by either get fresh names within the
    // test's scratch directory: a compiled case may use c1.c and then p2.
    const std::string name = ::format("p%d", ++count_);
    const std::string program = dir_ / name;
    ASSERT_TRUE(testing::assemble_and_link(dir_, name, source,
                                           ::format("-Ttext 0x%x -e f -o %s %s.o", text_address, program, dir_ / name)))
        << source;
    orx_ref file = vesk_orx_openr(program, std::nullopt);
    ASSERT_TRUE(file && orx_check_format(*file, orx_object));
    // Only the code is served. Data sections of the program, such as the one for a global
    // variable, are not readable through this target.
    for (asection &section : file->sections)
      if (section.name == ".text") {
        code_.base = section.vma;
        code_.bytes.resize(section.size);
        ASSERT_TRUE(orx_get_section_contents(section, byte_span(code_.bytes.data(), code_.bytes.size())));
      }
    // The offsets in the tables are only right if the linker really placed the code at
    // `text_address`; this also catches a program without a .text section, for the base would then
    // still be 0 or the check below would have nothing new to look at.
    ASSERT_EQ(code_.base, text_address);
    // Another program's code at the same address: what was found of the last one is forgotten, as a new program's
    // symbols have the debugger do.
    sparc_forget_code_maps();
  }

  /// The assembly that the compiler makes of `c` with `options`, its one function named f.
  std::string compile(const std::string &c, const std::string &options) {
    const std::string input = dir_.write(::format("c%d.c", ++count_), c), output = input + ".s";
    const std::string command =
        ::format("%s/bin/sparc-qel-elf-pelk %s -S %s -o %s", VESK_TEST_STAGE, options, input, output);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // `read` takes a name inside the scratch directory, so the directory part is taken off the
    // path first.
    return dir_.read(std::filesystem::path(output).filename().string());
  }

  // `end` is a byte offset from `text_address`, not an address; `cache` is what the analysis
  // learned of the frame on its way there.
  struct analysis {
    CORE_ADDR end;
    sparc_frame_cache cache;
  };
  // `limit` stands for the current pc, beyond which instructions have not run and must not count.
  // The default, the top of the 32-bit address space, lets the whole prologue be seen. The cache
  // starts out fresh for each call.
  analysis analyse(CORE_ADDR limit = 0xffffffff) {
    analysis a{};
    a.end = sparc_analyze_prologue(sparc(), text_address, limit, a.cache) - text_address;
    return a;
  }

  code_layer code_;
  scratch_directory dir_;
  int count_ = 0;
};

// What an analysis should find. `end` is where `sparc_analyze_prologue` stops and `skip` is where
// `sparc32_skip_prologue` stops, both as offsets. In `saved`, bit 0 is %l0 and bit 15 is %i7, so
// 0xffff is the whole window; in `copied`, bit 0 is %i0, so 0xc0 is %i6 and %i7. `frame_offset` is
// the amount a frameless function took off the stack pointer.
struct prologue_case {
  const char *what;
  std::string source;
  CORE_ADDR end, skip;
  int frameless_p, frame_offset;
  unsigned saved, copied;
};

// Compares all six numbers with expectations that do not stop the test, so a failing case shows
// each value that differs and the cases after it still run.
void check(const prologue_case &c, CORE_ADDR end, CORE_ADDR skip, const sparc_frame_cache &cache) {
  EXPECT_EQ(end, c.end) << c.what;
  EXPECT_EQ(skip, c.skip) << c.what;
  EXPECT_EQ(cache.frameless_p, c.frameless_p) << c.what;
  EXPECT_EQ(cache.frame_offset, c.frame_offset) << c.what;
  EXPECT_EQ(cache.saved_regs_mask, c.saved) << c.what;
  EXPECT_EQ(cache.copied_regs_mask, c.copied) << c.what;
}

// `end` and `skip` part only where stores into argument slots follow. In the incoming arguments
// case the save ends the analysis at 4, and skipping goes on over the two stores at %fp+68 and
// %fp+72 to 12, but not over the one at %fp+64. In the unfinished stack check nothing is accepted,
// not even its first two instructions, so the save behind it is not reached and the function
// counts as frameless.
TEST_F(sparc_prologue, HandWrittenPrologues) {
  const prologue_case cases[] = {
      {"a save", "f:\tsave %sp, -96, %sp\n\tnop\n", 4, 4, 0, 0, 0xffff, 0xff},
      {"a stack check by one store",
       "f:\tsethi %hi(4096), %g1\n\tsub %sp, %g1, %g1\n\tst %g0, [%g1 + -4]\n"
       "\tsave %sp, -96, %sp\n",
       16, 16, 0, 0, 0xffff, 0xff},
      {"a stack check by a run of stores",
       "f:\tsethi %hi(12288), %g1\n\tsub %sp, %g1, %g1\n\tst %g0, [%g1]\n\tadd %g1, -4096, %g1\n\tst %g0, [%g1]\n"
       "\tst %g0, [%g1 + -8]\n\tsave %sp, -96, %sp\n",
       28, 28, 0, 0, 0xffff, 0xff},
      {"a probing loop without its last store",
       "f:\tsethi %hi(8192), %g1\n\tsethi %hi(4096), %g4\n\tsub %sp, %g1, %g1\n\tsub %g1, %g4, %g4\n"
       "1:\tcmp %g1, %g4\n\tbe 2f\n\tadd %g1, -4096, %g1\n\tba 1b\n\tst %g0, [%g1]\n2:\tsave %sp, -96, %sp\n",
       40, 40, 0, 0, 0xffff, 0xff},
      {"a stack check that does not finish is no stack check",
       "f:\tsethi %hi(4096), %g1\n\tsub %sp, %g1, %g1\n\tnop\n\tsave %sp, -96, %sp\n", 0, 0, 1, 0, 0, 0},
      {"stores into the save area before the save",
       "f:\tst %l0, [%sp + 0]\n\tstd %i6, [%sp + 56]\n\tsave %sp, -96, %sp\n", 12, 12, 0, 0, 0xffff, 0xff},
      {"a store to another base ends the analysis", "f:\tst %l0, [%o0]\n\tsave %sp, -96, %sp\n", 0, 0, 1, 0, 0, 0},
      {"a large frame", "f:\tsethi %hi(0x2000), %g1\n\tor %g1, 0x10, %g1\n\tsave %sp, %g1, %sp\n", 12, 12, 0, 0, 0xffff,
       0xff},
      {"a frameless stack adjustment", "f:\tadd %sp, -104, %sp\n\tnop\n", 4, 4, 1, 104, 0, 0},
      {"a frame pointer set up by hand", "f:\tsub %sp, 64, %sp\n\tadd %sp, 64, %fp\n\tor %g0, %o7, %i7\n\tnop\n", 12,
       12, 0, 0, 0, 0xc0},
      {"a leaf", "f:\tretl\n\tnop\n", 0, 0, 1, 0, 0, 0},
      {"incoming arguments stored into their slots",
       "f:\tsave %sp, -96, %sp\n\tst %i0, [%fp + 68]\n\tst %i1, [%fp + 72]\n\tst %i2, [%fp + 64]\n", 4, 12, 0, 0,
       0xffff, 0xff},
      {"a leaf's outgoing argument slots", "f:\tst %o0, [%fp + 68]\n\tnop\n", 0, 4, 1, 0, 0, 0},
  };
  for (const prologue_case &c : cases) {
    load(c.source);
    const analysis a = analyse();
    // `sparc32_skip_prologue` answers with an address, which is turned into an offset to match the
    // table.
    check(c, a.end, sparc32_skip_prologue(sparc(), text_address) - text_address, a.cache);
  }
}

// With the limit at the first instruction the save has not run yet, so the function still has to
// look frameless although its code holds a save.
TEST_F(sparc_prologue, AnalysisStopsAtTheCurrentPc) {
  load("f:\tsave %sp, -96, %sp\n\tnop\n");
  const analysis at_start = analyse(text_address);
  EXPECT_EQ(at_start.end, 0u);
  EXPECT_EQ(at_start.cache.frameless_p, 1);
}

// A function's prologue is analysed once and kept: the answer for a frame still inside it, or for a cache that knows
// something of the frame already, is what the analysis gives there, whichever was asked first.
TEST_F(sparc_prologue, KeptAnalysisAnswersAsAFreshOne) {
  // The check's store is at 8, the store of %l0 at 12 and the save at 16. A limit of 8 falls
  // inside the stack check, before the store of %l0, and a full analysis ends at 20, after the
  // save.
  load("f:\tsethi %hi(4096), %g1\n\tsub %sp, %g1, %g1\n\tst %g0, [%g1 + -4]\n\tst %l0, [%sp + 0]\n"
       "\tsave %sp, -96, %sp\n\tnop\n");
  // The first round asks for the partial answer while nothing is kept, the second after a full
  // analysis has been made, so both orders are covered.
  for (int round = 0; round < 2; ++round) {
    const analysis in_check = analyse(text_address + 8);
    EXPECT_EQ(in_check.end, 8u);
    EXPECT_EQ(in_check.cache.frameless_p, 1);
    EXPECT_EQ(in_check.cache.saved_regs_mask, 0);
    const analysis past = analyse();
    EXPECT_EQ(past.end, 20u);
    EXPECT_EQ(past.cache.frameless_p, 0);
    EXPECT_EQ(past.cache.saved_regs_mask, 0xffff);
  }
  load("f:\tst %l1, [%sp + 4]\n\tadd %sp, -104, %sp\n\tnop\n");
  // %l1 goes to its own place in the save area, 4 bytes above the stack pointer, which sets bit 1.
  // There is no save here to set the other bits.
  EXPECT_EQ(analyse().cache.saved_regs_mask, 0x2);
  analysis known{};
  // The cache comes in with %i7 already marked as copied. The analysis has to add what it finds,
  // bit 1 of the saved registers and the 104 bytes, and leave that mark as it was.
  known.cache.copied_regs_mask = 0x80;
  known.end = sparc_analyze_prologue(sparc(), text_address, 0xffffffff, known.cache) - text_address;
  EXPECT_EQ(known.end, 8u);
  EXPECT_EQ(known.cache.frame_offset, 104);
  EXPECT_EQ(known.cache.saved_regs_mask, 0x2);
  EXPECT_EQ(known.cache.copied_regs_mask, 0x80);
}

TEST_F(sparc_prologue, CompiledPrologues) {
  const std::string leaf = "int f(int a, int b) { return a + b; }\n";
  // `callee` is only declared before `f` and defined after it, because `f` must be the first code
  // in the section. The attribute keeps the call from being inlined away.
  const std::string caller = "__attribute__((noinline)) int callee(int);\nint f(int x) { return callee(x) + 1; }\n"
                             "volatile int g;\n__attribute__((noinline)) int callee(int x) { return x + g; }\n";
  const std::string structure =
      "struct big { int a[6]; };\nstruct big f(int v) { struct big b; b.a[0] = v; b.a[5] = v; return b; }\n";
  // The buffer needs more than the 4096 bytes that a save's immediate operand can take off, so the
  // size is made in %g1 first. The sethi gives 4096, and the xor with -1000 turns that into -5096:
  // room for 5000 bytes and 96 more. Two instructions and the one that moves the stack pointer end
  // at 12.
  const std::string big_frame = "int f(int n) { volatile char buf[5000]; buf[n] = 1; return buf[0]; }\n";
  const struct {
    const char *what;
    // A reference to one of the strings above, which outlive the table.
    const std::string &c;
    const char *options;
    prologue_case expected;
  } cases[] = {
      // save %sp, -104, %sp; then the arguments go to locals at negative offsets, which are not their slots.
      {"leaf -O0", leaf, "-O0", {"", "", 4, 4, 0, 0, 0xffff, 0xff}},
      // retl with the add in its delay slot.
      {"leaf -O2", leaf, "-O2", {"", "", 0, 0, 1, 0, 0, 0}},
      {"leaf with a frame pointer", leaf, "-O2 -fno-omit-frame-pointer", {"", "", 4, 4, 0, 0, 0xffff, 0xff}},
      // add %sp, -104, %sp
      {"leaf -O0 without a frame pointer", leaf, "-O0 -fomit-frame-pointer", {"", "", 4, 4, 1, 104, 0, 0}},
      {"caller -O2", caller, "-O2", {"", "", 4, 4, 0, 0, 0xffff, 0xff}},
      // ld [%sp+64], %o1: a load ends the analysis at once.
      {"structure -O2", structure, "-O2", {"", "", 0, 0, 1, 0, 0, 0}},
      {"structure -O0", structure, "-O0", {"", "", 4, 4, 0, 0, 0xffff, 0xff}},
      // sethi 4, %g1; xor %g1, -1000, %g1; save %sp, %g1, %sp
      {"large frame -O0", big_frame, "-O0", {"", "", 12, 12, 0, 0, 0xffff, 0xff}},
      // sethi 4, %g1; xor %g1, -1000, %g1; add %sp, %g1, %sp
      {"large frame -O2", big_frame, "-O2", {"", "", 12, 12, 1, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    load(compile(c.c, c.options));
    prologue_case expected = c.expected;
    // The rows leave the name in `expected` empty; it is filled in on a copy so that a failure
    // says which case it was.
    expected.what = c.what;
    const analysis a = analyse();
    check(expected, a.end, sparc32_skip_prologue(sparc(), text_address) - text_address, a.cache);
  }
}

// `regnum` names a register as seen at `reference`, and `kept` is the register that holds the same
// value at `at`, or nothing if the value may be gone. With the save at 0, what is %o1 at 0 is %i1
// at 8, and asked the other way round %i1 at 8 is %o1 at 0.
TEST_F(sparc_prologue, RegistersKeptBetweenTwoPlaces) {
  // Double registers are numbered by pairs, so one past the first is the pair %f2 and %f3. A write
  // to %f3 therefore ends it, while one to %f5 does not.
  constexpr int o1 = SPARC_O0_REGNUM + 1, i1 = SPARC_I0_REGNUM + 1, d2 = SPARC32_D0_REGNUM + 1;
  const std::string save = "f:\tsave %sp, -96, %sp\n\tnop\n\tnop\n";
  // The call is at 8 and its delay slot at 12. Between 0 and 4 nothing writes %o1, yet the slot
  // that follows does, and that is enough to lose it. From 16 on the slot is behind, and %o1 is
  // kept.
  const std::string call = "f:\tnop\n\tnop\n\tcall f\n\tmov %o2, %o1\n\tnop\n";
  const struct {
    const char *what;
    const std::string source;
    CORE_ADDR at, reference;
    int regnum;
    std::optional<int> kept;
  } cases[] = {
      {"the place itself", save, 8, 8, o1, o1},
      {"an out register passed on by the save is its in register after it", save, 8, 0, o1, i1},
      {"an in register after the save is its out register before it", save, 0, 8, i1, o1},
      {"an in register named before the save is its out register", save, 8, 0, i1, i1},
      {"a local register of the caller's window is out of sight after the save", save, 4, 0, SPARC_L0_REGNUM,
       std::nullopt},
      {"a global register goes through the save", save, 8, 0, SPARC_G1_REGNUM, SPARC_G1_REGNUM},
      {"a register written between", "f:\tnop\n\tmov 5, %o1\n\tnop\n", 8, 0, o1, std::nullopt},
      {"a register written between, looking ahead", "f:\tnop\n\tmov 5, %o1\n\tnop\n", 0, 8, o1, std::nullopt},
      {"another register written between", "f:\tnop\n\tmov 5, %o2\n\tnop\n", 8, 0, o1, o1},
      {"a branch between", "f:\tcmp %o0, 0\n\tbe 1f\n\tnop\n1:\tnop\n", 12, 0, o1, std::nullopt},
      {"the delay slot of the first call after the later place writes the register", call, 0, 4, o1, std::nullopt},
      {"that delay slot writes another register", call, 0, 4, SPARC_O0_REGNUM + 3, SPARC_O0_REGNUM + 3},
      {"the slot lies behind the earlier place", call, 16, 16, o1, o1},
      {"a double register goes on while neither half is written", "f:\tnop\n\tfmovs %f4, %f5\n\tnop\n", 8, 0, d2, d2},
      {"a double register whose second half is written", "f:\tnop\n\tfmovs %f4, %f3\n\tnop\n", 8, 0, d2, std::nullopt},
      {"%g0 holds no value", save, 8, 0, SPARC_G0_REGNUM, std::nullopt},
  };
  for (const auto &c : cases) {
    load(c.source);
    const code_map code = loaded_map();
    EXPECT_EQ(sparc_register_kept(code, text_address + c.at, text_address + c.reference, c.regnum), c.kept) << c.what;
  }
}

// The answer is a register's value at the end of a way, told as a register at the way's start plus
// a constant; a register of -1 means the constant stands alone. Adding 12 to %l1 and taking 4 away
// gives %l1 plus 8. A load or a sum of two registers has no such form and gives nothing. A later
// write to the source does no harm, since the sum speaks of its value at the start.
TEST_F(sparc_prologue, RegistersFilledAlongAWay) {
  constexpr int g2 = SPARC_G1_REGNUM + 1, g4 = SPARC_G1_REGNUM + 3, l1 = SPARC_L0_REGNUM + 1, f3 = SPARC_F0_REGNUM + 3;
  const struct {
    const char *what;
    const std::string source;
    CORE_ADDR reference;
    int regnum;
    std::optional<register_sum> filled;
  } cases[] = {
      {"a move", "f:\tmov %l1, %g4\n\tnop\n", 4, g4, register_sum{l1, 0}},
      {"an add of nothing", "f:\tadd %l1, 0, %g4\n\tnop\n", 4, g4, register_sum{l1, 0}},
      {"two moves one after the other", "f:\tmov %l1, %g2\n\tmov %g2, %g4\n\tnop\n", 8, g4, register_sum{l1, 0}},
      {"the source written after the move", "f:\tmov %l1, %g4\n\tmov 5, %l1\n\tnop\n", 8, g4, register_sum{l1, 0}},
      {"the source written before the move", "f:\tadd %l1, %l1, %l1\n\tmov %l1, %g4\n\tnop\n", 8, g4, std::nullopt},
      {"a register nothing writes", "f:\tmov %l1, %g4\n\tnop\n", 4, g2, register_sum{g2, 0}},
      {"a constant added and taken away", "f:\tadd %l1, 12, %g4\n\tsub %g4, 4, %g4\n\tnop\n", 8, g4,
       register_sum{l1, 8}},
      {"an address made of its two halves", "f:\tsethi %hi(0x40002bf8), %g4\n\tor %g4, %lo(0x40002bf8), %g4\n\tnop\n",
       8, g4, register_sum{-1, 0x40002bf8}},
      {"a constant", "f:\tclr %g4\n\tnop\n", 4, g4, register_sum{-1, 0}},
      {"a sum of two registers", "f:\tadd %l1, %g2, %g4\n\tnop\n", 4, g4, std::nullopt},
      {"a value loaded", "f:\tld [%l1], %g4\n\tnop\n", 4, g4, std::nullopt},
      {"a floating-point register nothing writes", "f:\tmov %l1, %g4\n\tnop\n", 4, f3, register_sum{f3, 0}},
      {"a floating-point register loaded", "f:\tld [%l1], %f3\n\tnop\n", 4, f3, std::nullopt},
      {"a branch to the place, with the move in its delay slot", "f:\tba 1f\n\tmov %l1, %g4\n1:\tnop\n", 8, g4,
       register_sum{l1, 0}},
  };
  for (const auto &c : cases) {
    load(c.source);
    const code_map code = loaded_map();
    // The way lists the places passed from the function's start to the reference. It includes
    // delay slots, which is how the move behind the ba is seen.
    const std::optional<std::vector<code_place>> way = code.way_to(text_address, text_address + c.reference);
    // The way is dereferenced next, so a missing one has to stop the test here.
    ASSERT_TRUE(way.has_value()) << c.what;
    EXPECT_EQ(sparc_register_filled_along(code, *way, c.regnum), c.filled) << c.what;
  }
}

// The answer is the address just past the delay slot, if straight code from `at` leads to a
// transfer whose slot writes one of the asked registers. With the call at 4 and its slot at 8,
// that is 12. For a double register, a write to either half is enough.
TEST_F(sparc_prologue, RegistersFilledInTheFirstDelaySlot) {
  // The one is widened before the shift, so the shift is done in the type of the set and not in
  // int.
  const auto bit = [](int regnum) { return register_set(1) << regnum; };
  constexpr int i0 = SPARC_I0_REGNUM, i3 = SPARC_I0_REGNUM + 3;
  const std::string call = "f:\tsave %sp, -96, %sp\n\tcall f\n\tmov %i0, %i3\n\tnop\n";
  const struct {
    const char *what;
    const std::string source;
    CORE_ADDR at;
    register_set registers;
    std::optional<CORE_ADDR> past;
  } cases[] = {
      {"the slot of the call right after the save", call, 4, bit(i3), 12},
      {"the slot reads the register and writes another", call, 4, bit(i0), std::nullopt},
      {"the save before the call is no straight code", call, 0, bit(i3), std::nullopt},
      {"straight code up to a branch", "f:\tnop\n\tnop\n\tba f\n\tmov 1, %o1\n", 0, bit(SPARC_O0_REGNUM + 1), 16},
      {"a slot that writes nothing", "f:\tnop\n\tba f\n\tnop\n", 0, ~register_set(0), std::nullopt},
      {"half of a double register", "f:\tnop\n\tba f\n\tld [%sp + 64], %f1\n", 0,
       bit(SPARC_F0_REGNUM) | bit(SPARC_F0_REGNUM + 1), 12},
  };
  for (const auto &c : cases) {
    load(c.source);
    const code_map code = loaded_map();
    const std::optional<CORE_ADDR> past = sparc_filled_in_delay_slot(code, text_address + c.at, c.registers);
    // Expected offsets become addresses only where there is one; an empty expectation must stay
    // empty rather than turn into `text_address`.
    EXPECT_EQ(past, c.past ? std::optional<CORE_ADDR>(text_address + *c.past) : std::nullopt) << c.what;
  }
}

// The expected store gives the address past the slot, the register stored and the size in bytes.
// The branch is at 8 and the store at 12, so the first is 16. The asked word must match in both
// base register and offset: -400 does not find the store at -404.
TEST_F(sparc_prologue, FrameWordsStoredInTheFirstDelaySlot) {
  const std::string test = "f:\tsave %sp, -496, %sp\n\tcmp %i0, 0\n\tbe 1f\n\tst %i0, [%fp + -404]\n1:\tnop\n";
  // Here %i0 is overwritten at 4. Asked from there, the register does not yet hold what will be
  // stored, so the store is reported with register -1 and size 0. Asked from 8, the write is over
  // and %i0 is named again.
  const std::string rewritten = "f:\tsave %sp, -496, %sp\n\tmov 5, %i0\n\tbe 1f\n\tst %i0, [%fp + -404]\n1:\tnop\n";
  const struct {
    const char *what;
    const std::string source;
    CORE_ADDR at;
    int regnum;
    int64_t offset;
    std::optional<delay_slot_store> store;
  } cases[] = {
      {"the store in the slot of the first branch", test, 4, SPARC_FP_REGNUM, -404,
       delay_slot_store{16, SPARC_I0_REGNUM, 4}},
      {"at the branch", test, 8, SPARC_FP_REGNUM, -404, delay_slot_store{16, SPARC_I0_REGNUM, 4}},
      {"at the slot itself, not yet run", test, 12, SPARC_FP_REGNUM, -404, delay_slot_store{16, SPARC_I0_REGNUM, 4}},
      {"another word of the frame", test, 4, SPARC_FP_REGNUM, -400, std::nullopt},
      {"the same offset from another register", test, 4, SPARC_SP_REGNUM, -404, std::nullopt},
      {"the save before the branch is no straight code", test, 0, SPARC_FP_REGNUM, -404, std::nullopt},
      {"the stored register written on the way", rewritten, 4, SPARC_FP_REGNUM, -404, delay_slot_store{16, -1, 0}},
      {"the stored register written on the way, past the write", rewritten, 8, SPARC_FP_REGNUM, -404,
       delay_slot_store{16, SPARC_I0_REGNUM, 4}},
      {"a load in the slot", "f:\tcmp %o0, 0\n\tbe 1f\n\tld [%sp + 92], %o1\n1:\tnop\n", 0, SPARC_SP_REGNUM, 92,
       std::nullopt},
      {"a byte stored in the slot of a call", "f:\tcall f\n\tstb %o0, [%sp + 95]\n\tnop\n", 0, SPARC_SP_REGNUM, 95,
       delay_slot_store{8, SPARC_O0_REGNUM, 1}},
      {"a doubleword stored in the slot", "f:\tba 1f\n\tstd %i0, [%fp + -8]\n1:\tnop\n", 0, SPARC_FP_REGNUM, -8,
       delay_slot_store{8, SPARC_I0_REGNUM, 8}},
  };
  for (const auto &c : cases) {
    load(c.source);
    const code_map code = loaded_map();
    const std::optional<delay_slot_store> store =
        sparc_stored_in_delay_slot(code, text_address + c.at, c.regnum, c.offset);
    std::optional<delay_slot_store> expected = c.store;
    // The table holds the end of the slot as an offset; the function answers with an address.
    if (expected) expected->past += text_address;
    EXPECT_EQ(store, expected) << c.what;
  }
}

// The expected load gives the base register, the index register or -1, the constant offset, the
// size in bytes and whether the value is sign-extended. The ldsh at %o1 plus -6 thus reads 2
// signed bytes with no index.
TEST_F(sparc_prologue, RegistersLoadedInTheFirstDelaySlot) {
  const std::string test = "f:\tcmp %l1, 1\n\tbg 1f\n\tldub [%i0 + %l0], %l2\n1:\tnop\n";
  // The add at 0 changes %l0, which is part of the loaded address. From 0 the address cannot be
  // told from the registers as they stand, so there is no answer; from 4 there is.
  const std::string moved = "f:\tadd %l0, 1, %l0\n\tbg 1f\n\tld [%i0 + %l0], %l2\n1:\tnop\n";
  const struct {
    const char *what;
    const std::string source;
    CORE_ADDR at;
    int regnum;
    std::optional<delay_slot_load> load;
  } cases[] = {
      {"a byte at the sum of two registers", test, 0, SPARC_L0_REGNUM + 2,
       delay_slot_load{SPARC_I0_REGNUM, SPARC_L0_REGNUM, 0, 1, false}},
      {"at the slot itself, not yet run", test, 8, SPARC_L0_REGNUM + 2,
       delay_slot_load{SPARC_I0_REGNUM, SPARC_L0_REGNUM, 0, 1, false}},
      {"a register the slot leaves alone", test, 0, SPARC_L0_REGNUM, std::nullopt},
      {"a signed half at a register and a constant", "f:\tcmp %o0, 0\n\tbe 1f\n\tldsh [%o1 + -6], %o2\n1:\tnop\n", 0,
       SPARC_O0_REGNUM + 2, delay_slot_load{SPARC_O0_REGNUM + 1, -1, -6, 2, true}},
      {"a register of the address written on the way", moved, 0, SPARC_L0_REGNUM + 2, std::nullopt},
      {"past that write", moved, 4, SPARC_L0_REGNUM + 2,
       delay_slot_load{SPARC_I0_REGNUM, SPARC_L0_REGNUM, 0, 4, false}},
      {"an annulled slot, which one way skips", "f:\tbe,a 1f\n\tld [%i0], %l2\n1:\tnop\n", 0, SPARC_L0_REGNUM + 2,
       std::nullopt},
      {"a move in the slot", "f:\tbe 1f\n\tmov %l3, %l2\n1:\tnop\n", 0, SPARC_L0_REGNUM + 2, std::nullopt},
  };
  for (const auto &c : cases) {
    load(c.source);
    const code_map code = loaded_map();
    EXPECT_EQ(sparc_loaded_in_delay_slot(code, text_address + c.at, c.regnum), c.load) << c.what;
  }
}

// `next` and `after` are the places to stop at, with 0 for none. An untaken branch that may annul
// its slot goes on at 0x1008, so bne,a needs both 0x1004 and 0x1008, while a plain bne runs its
// slot either way and needs only 0x1004. The displacement counts words: 4 in ba,a leads to 0x1010,
// and the slot at 0x1004 gets no stop because it is skipped.
TEST(sparc_single_step, EachBranchKindHasItsSuccessors) {
  constexpr CORE_ADDR pc = 0x1000, npc = 0x1004;
  const struct {
    const char *what;
    uint32_t word;
    // `trap_target` is an input, where the handler of a trap returns to, or 0 if that is not
    // known. If it equals the next pc, `after` stays 0, so the same place is not used twice.
    CORE_ADDR trap_target, next, after;
  } cases[] = {
      {"nop", 0x01000000, 0, npc, 0},
      {"ba,a skips its delay slot", 0x30800004, 0, 0, pc + 16},
      {"ba runs its delay slot", 0x10800004, 0, npc, pc + 16},
      {"bne,a may skip its delay slot", 0x32800004, 0, npc, npc + 4},
      {"bne", 0x12800004, 0, npc, 0},
      {"bn", 0x00800004, 0, npc, npc + 4},
      {"bn,a", 0x20800004, 0, 0, npc + 4},
      {"ba to the next pc places one breakpoint", 0x10800001, 0, npc, 0},
      {"ba,pt %icc backwards", 0x304ffffe, 0, 0, pc - 8},
      {"fba", 0x11800004, 0, npc, pc + 16},
      {"fbne,a", 0x23800004, 0, npc, npc + 4},
      {"brz,a", 0x22c00004, 0, npc, npc + 4},
      {"brz", 0x02c00004, 0, npc, 0},
      {"compare and branch backwards", 0x10d81fc0, 0, npc, pc - 8},
      {"ta 5 with no known handler", 0x91d02005, 0, npc, 0},
      {"ta 5 with a known handler", 0x91d02005, 0x2000, npc, 0x2000},
      {"a trap handler that returns to the next pc", 0x91d02005, npc, npc, 0},
  };
  for (const auto &c : cases) {
    const sparc_step_targets t = sparc_step_successors(pc, npc, c.word, c.trap_target);
    EXPECT_EQ(t.next, c.next) << c.what;
    EXPECT_EQ(t.after, c.after) << c.what;
  }
}

TEST(sparc_single_step, ABranchIsTakenWhereItsConditionHolds) {
  // The integer condition codes as they lie in the PSR. Signed comparisons need two of them: bl is
  // taken when exactly one of negative and overflow is set, so `n` alone takes it and `n | v` does
  // not.
  constexpr uint32_t n = 1u << 23, z = 1u << 22, v = 1u << 21, c = 1u << 20;
  // The floating-point condition is a two-bit number in the FSR, not a set of flags. Equal is 0,
  // so the zero `fsr` in the integer rows would read as equal to a floating-point branch.
  // Unordered satisfies fbne, fbu and fbule but not fbo.
  constexpr uint32_t equal = 0, less = 1u << 10, greater = 2u << 10, unordered = 3u << 10;
  const struct {
    const char *what;
    uint32_t word, psr, fsr;
    bool taken;
  } cases[] = {
      {"be, zero", 0x02800004, z, 0, true},
      {"be, not zero", 0x02800004, 0, 0, false},
      {"bne, zero", 0x12800004, z, 0, false},
      {"bne,a, not zero", 0x32800004, 0, 0, true},
      {"bl, negative without overflow", 0x06800004, n, 0, true},
      {"bl, negative with overflow", 0x06800004, n | v, 0, false},
      {"bge, negative with overflow", 0x16800004, n | v, 0, true},
      {"ble, zero", 0x04800004, z, 0, true},
      {"bg, zero", 0x14800004, z, 0, false},
      {"bg, positive", 0x14800004, 0, 0, true},
      {"bleu, carry", 0x08800004, c, 0, true},
      {"bgu, carry", 0x18800004, c, 0, false},
      {"bgu, neither carry nor zero", 0x18800004, 0, 0, true},
      {"bcs, carry", 0x0a800004, c, 0, true},
      {"bcc, carry", 0x1a800004, c, 0, false},
      {"bneg, negative", 0x0c800004, n, 0, true},
      {"bpos, negative", 0x1c800004, n, 0, false},
      {"bvs, overflow", 0x0e800004, v, 0, true},
      {"bvc, overflow", 0x1e800004, v, 0, false},
      {"ba", 0x10800004, 0, 0, true},
      {"bn", 0x00800004, n | z | v | c, 0, false},
      {"fbe, equal", 0x13800004, 0, equal, true},
      {"fbe, less", 0x13800004, 0, less, false},
      {"fbne, unordered", 0x03800004, 0, unordered, true},
      {"fbl, less", 0x09800004, 0, less, true},
      {"fbl, greater", 0x09800004, 0, greater, false},
      {"fbg, greater", 0x0d800004, 0, greater, true},
      {"fbu, unordered", 0x0f800004, 0, unordered, true},
      {"fbge, equal", 0x17800004, 0, equal, true},
      {"fbge, less", 0x17800004, 0, less, false},
      {"fbule, unordered", 0x1d800004, 0, unordered, true},
      {"fbule, greater", 0x1d800004, 0, greater, false},
      {"fbo, unordered", 0x1f800004, 0, unordered, false},
      {"fbo, less", 0x1f800004, 0, less, true},
      {"a call always goes", 0x40000010, 0, 0, true},
      {"an instruction that is no branch", 0x01000000, 0, 0, true},
  };
  // The rows go by `k` because `c` is the carry bit in this test. The last two rows fix the answer
  // for words without a condition: both a call and an instruction that is no branch count as
  // taken.
  for (const auto &k : cases) EXPECT_EQ(sparc_transfer_taken(k.word, k.psr, k.fsr), k.taken) << k.what;
}

} // namespace
} // namespace vesk
