// SystemTap probes read from the notes of linked programs, and the probe locations that name them.
#include "vesk/readers/probes/probe.h"

#include "../linked_program.h"
#include "vesk/readers/probes/stap_probe.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/section_map.h"

#include <utility>

namespace vesk {
namespace {

/// One note of the owner "stapsdt": its descriptor holds the probe's, the base section's and the semaphore's
/// addresses, then BODY (the texts, as assembly).
std::string note(int number, std::string_view pc, std::string_view base, std::string_view semaphore,
                 std::string_view body) {
  // The sizes come first: 8 for the owner with its terminator, then the descriptor's as a
  // difference of labels, then the note type 3. The end label stands before the final alignment,
  // so padding is not counted and a stray byte in BODY shows up in the size. NUMBER goes into the
  // labels and must differ between the notes of one program.
  return ::format("\t.section .note.stapsdt,\"\",@note\n\t.balign 4\n\t.word 8, .Lend%d-.Lstart%d, 3\n"
                  "\t.ascii \"stapsdt\\0\"\n.Lstart%d:\t.word %s, %s, %s\n%s\n.Lend%d:\t.balign 4\n",
                  number, number, number, pc, base, semaphore, body, number);
}

std::string texts(std::string_view provider, std::string_view name, std::string_view arguments) {
  // An empty argument text still takes one zero byte, which differs from leaving the text out.
  return ::format("\t.asciz \"%s\"\n\t.asciz \"%s\"\n\t.asciz \"%s\"", provider, name, arguments);
}

constexpr std::string_view program_text = R"(	.text
	.global	start
start:	nop
tick:	nop
tock:	retl
	 nop
	.data
sem:	.half 0
)";
// The notes give this label's address as their base; the reader compares it with where the section
// really is.
constexpr std::string_view base_section = "\t.section .stapsdt.base,\"a\",@progbits\nbase:\t.byte 0\n";

class stap_probes : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    linked_program_test::SetUpTestSuite();
    // The list of probe kinds is global, so the static guards against pushing the same kinds again
    // if the suite is set up more than once in a process.
    [[maybe_unused]] static const bool registered = [] {
      all_probe_ops().push_back(&stap_probe_ops());
      all_probe_ops().push_back(&probe_ops_any());
      return true;
    }();
  }
  stap_probes() {
    // The limit is global: it is raised so that complaints reach err, where the tests look for
    // them, and the destructor puts the old value back. Clearing the counts keeps complaints of
    // earlier tests from using it up.
    saved_whining_ = std::exchange(stop_whining(), 10);
    symfile_complaints().clear(false, false);
  }
  ~stap_probes() override { stop_whining() = saved_whining_; }

  objfile &load(const std::string &source) {
    // The program is called "prog" each time; the expected messages and the location
    // "prog:demo:tick" depend on that name.
    const std::string path = testing::link_program(dir_, "prog", source);
    EXPECT_FALSE(path.empty());
    objfile *record = symbol_file_add(path, 0, nullptr, 0);
    EXPECT_NE(record, nullptr);
    return *record;
  }
  static CORE_ADDR address_of(const char *name) {
    const bound_minimal_symbol found = lookup_minimal_symbol(name);
    EXPECT_NE(found.minsym, nullptr) << name;
    // A missing symbol fails the test but gives 0, so the caller goes on without following a null
    // pointer.
    return found.minsym ? found.minsym->address() : 0;
  }
  objfile &two_probes() {
    // One probe with a semaphore and an argument, one with neither, so that both forms pass
    // through the tests that load this program.
    return load(std::string(program_text) + std::string(base_section) +
                note(1, "tick", "base", "sem", texts("demo", "tick", "-4@%o0")) +
                note(2, "tock", "base", "0", texts("demo", "tock", "")));
  }
  /// The error that parsing the location TEXT raises, or empty.
  static std::string location_error(const char *text) {
    // TEXT is this function's own copy, so the parser may move it without changing the caller's
    // pointer.
    const auto caught = catch_exception(RETURN_MASK_ERROR, [&] { (void)parse_probes(&text, nullptr); });
    return caught ? caught->message : std::string();
  }

private:
  int saved_whining_ = 0;
};

TEST_F(stap_probes, EachNoteIsAProbeTheLastNoteFirst) {
  objfile &record = two_probes();
  const auto &probes = objfile_probes(record);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->name, "tock");
  EXPECT_EQ(probes[0]->address, address_of("tock"));
  EXPECT_EQ(probes[1]->provider, "demo");
  EXPECT_EQ(probes[1]->name, "tick");
  EXPECT_EQ(probes[1]->address, address_of("tick"));
  // The cast to a reference throws if the probe is of another kind, so it also checks the kind.
  const auto &tick = dynamic_cast<const stap_probe &>(*probes[1]);
  EXPECT_EQ(tick.sem_addr, address_of("sem"));
  EXPECT_STREQ(tick.args_text, "-4@%o0");
  // A semaphore of 0 in the note means there is none.
  EXPECT_EQ(dynamic_cast<const stap_probe &>(*probes[0]).sem_addr, 0u);
  // The list is read once and kept.
  EXPECT_EQ(&objfile_probes(record), &probes);
  EXPECT_EQ(find_probe_by_pc(address_of("tick")), probes[1].get());
  // The match is by exact address: "start" is one instruction before "tick" and has no probe.
  EXPECT_EQ(find_probe_by_pc(address_of("start")), nullptr);
  EXPECT_EQ(find_probes_in_objfile(record, "demo", "tick"), std::vector<probe *>{probes[1].get()});
  EXPECT_TRUE(find_probes_in_objfile(record, "other", "tick").empty());
}

TEST_F(stap_probes, ANoteWrittenForAnotherBaseIsMovedByTheDifference) {
  objfile &record = load(std::string(program_text) + std::string(base_section) +
                         note(1, "tock", "base+8", "sem", texts("demo", "tock", "")));
  const auto &probes = objfile_probes(record);
  ASSERT_EQ(probes.size(), 1u);
  // The note claims a base 8 above the real one, so base - (base + 8) = -8 is added to its address
  // and to its semaphore's.
  EXPECT_EQ(probes[0]->address, address_of("tock") - 8);
  EXPECT_EQ(dynamic_cast<const stap_probe &>(*probes[0]).sem_addr, address_of("sem") - 8);
}

TEST_F(stap_probes, DamagedNotesAreSkippedWithAComplaint) {
  // Note 1 has an unterminated provider and no name, note 2 a byte after its arguments, note 3 an
  // unterminated name, and note 5 nothing behind its addresses. Note 4 is good and must be read in
  // spite of its neighbours.
  objfile &record =
      load(std::string(program_text) + std::string(base_section) + note(1, "tick", "base", "0", "\t.ascii \"demo\"") +
           note(2, "tick", "base", "0", texts("demo", "tick", "x") + "\n\t.byte 1") +
           note(3, "tock", "base", "0", "\t.asciz \"demo\"\n\t.ascii \"tock\"") +
           note(4, "tock", "base", "0", texts("demo", "tock", "")) + note(5, "0", "0", "0", ""));
  const auto &probes = objfile_probes(record);
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]->name, "tock");
  const std::string complaints = err.release();
  EXPECT_NE(complaints.find("corrupt probe name when reading `" + dir_ / "prog" + "'"), std::string::npos);
  EXPECT_NE(complaints.find("corrupt probe argument when reading `" + dir_ / "prog" + "'"), std::string::npos);
}

TEST_F(stap_probes, WithoutTheBaseSectionOrAnyGoodNoteThereAreNoProbes) {
  // The note's base is a plain 0 because this program has no "base" label to refer to.
  objfile &without_base = load(std::string(program_text) + note(1, "tick", "0", "0", texts("demo", "tick", "")));
  EXPECT_TRUE(objfile_probes(without_base).empty());
  EXPECT_NE(
      err.release().find("could not obtain base address for SystemTap section on objfile `" + dir_ / "prog" + "'."),
      std::string::npos);
  // The first program's record goes before another program is linked under the same path.
  free_all_objfiles();
  objfile &all_bad =
      load(std::string(program_text) + std::string(base_section) + note(1, "tick", "base", "0", "\t.ascii \"demo\""));
  EXPECT_TRUE(objfile_probes(all_bad).empty());
  // When no note can be used there is a complaint about the file as a whole.
  EXPECT_NE(err.release().find("could not parse SystemTap probe(s) from inferior"), std::string::npos);
}

TEST_F(stap_probes, ProbesMoveWithTheirRecord) {
  objfile &record = two_probes();
  // Taken before the move, so that the expected values do not depend on relocated symbols.
  const CORE_ADDR tick = address_of("tick"), sem = address_of("sem");
  (void)objfile_probes(record);
  // The probes have been read by now, so this checks that a list already kept is adjusted, not
  // merely that a later read sees new offsets.
  std::vector<CORE_ADDR> offsets = record.section_offsets;
  for (CORE_ADDR &offset : offsets) offset += 0x1000;
  objfile_relocate(record, offsets);
  const auto &probes = objfile_probes(record);
  EXPECT_EQ(probes[1]->address, tick + 0x1000);
  EXPECT_EQ(dynamic_cast<const stap_probe &>(*probes[1]).sem_addr, sem + 0x1000);
  // 0 stands for no semaphore and must not turn into 0x1000.
  EXPECT_EQ(dynamic_cast<const stap_probe &>(*probes[0]).sem_addr, 0u);
}

TEST_F(stap_probes, LocationsChooseTheKindByKeyword) {
  // The keyword must be followed by a blank or a tab: "-p" alone and "-pfoo" are not probe
  // locations and give null.
  const struct {
    const char *text;
    const probe_ops *kind;
  } cases[] = {
      {"-p x", &probe_ops_any()},
      {"-probe\tx", &probe_ops_any()},
      {"-pstap x", &stap_probe_ops()},
      {"-probe-stap x", &stap_probe_ops()},
      {"-p", nullptr},
      {"-pfoo x", nullptr},
      {"main", nullptr},
  };
  for (const auto &c : cases) {
    const char *text = c.text;
    EXPECT_EQ(probe_linespec_to_ops(&text), c.kind) << c.text;
    // On success the text has moved past the keyword and the blanks to the probe's name.
    if (c.kind) EXPECT_EQ(*text, 'x') << c.text;
  }
}

TEST_F(stap_probes, LocationsFindTheirProbes) {
  two_probes();
  // The parts are read from the right: a name, provider:name, or objfile:provider:name. The file
  // is matched by "prog", without its directory.
  const struct {
    const char *text;
    const char *name;
  } cases[] = {
      {"-probe-stap demo:tick", "tick"},
      {"-p tock", "tock"},
      {"-probe prog:demo:tick", "tick"},
      {"-pstap   tick", "tick"},
  };
  for (const auto &c : cases) {
    const char *text = c.text;
    const std::vector<symtab_and_line> sals = parse_probes(&text, nullptr);
    ASSERT_EQ(sals.size(), 1u) << c.text;
    EXPECT_EQ(sals[0].pc, address_of(c.name)) << c.text;
    EXPECT_TRUE(sals[0].explicit_pc);
    ASSERT_NE(sals[0].probe, nullptr);
    EXPECT_EQ(sals[0].probe->name, c.name);
  }
  // The canonical text is the location as given, and the text moves to what follows it.
  const char *text = "-probe-stap demo:tick if x";
  linespec_result canonical;
  (void)parse_probes(&text, &canonical);
  EXPECT_EQ(canonical.addr_string, "-probe-stap demo:tick");
  EXPECT_TRUE(canonical.special_display && canonical.pre_expanded);
  // Parsing stops at the blank, which is left in place for whoever reads the condition.
  EXPECT_STREQ(text, " if x");
}

TEST_F(stap_probes, BadLocationsRaiseTheirErrors) {
  two_probes();
  // A part that is written but empty is an error, while one left out is reported as "<any>". In
  // "demo::" both provider and name are empty, and the name is the one complained about.
  const struct {
    const char *text, *message;
  } cases[] = {
      {"-p   ", "argument to `-p   ' missing"},
      {"-p :tick", "invalid provider name"},
      {"-p demo::", "no probe name specified"},
      {"-p demo:", "no probe name specified"},
      {"-p :demo:tick", "invalid objfile name"},
      {"-pstap other:tick", "No probe matching objfile=`<any>', provider=`other', name=`tick'"},
      {"-p nosuch", "No probe matching objfile=`<any>', provider=`<any>', name=`nosuch'"},
      {"-p lib.so:demo:tick", "No probe matching objfile=`lib.so', provider=`demo', name=`tick'"},
  };
  for (const auto &c : cases) EXPECT_EQ(location_error(c.text), c.message) << c.text;
  // location_error keeps just the message, so the text is parsed again to check the error code.
  const char *text = "-p nosuch";
  const auto caught = catch_exception(RETURN_MASK_ERROR, [&] { (void)parse_probes(&text, nullptr); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, NOT_FOUND_ERROR);
}

TEST(stap_notes, DescriptorsAreReadWithinTheirBytes) {
  const auto descriptor = [](std::string_view texts) {
    // Three big-endian words: address 4, base 8, semaphore 0. The texts come as string views
    // because their embedded zeros would end a plain C string.
    std::vector<uint8_t> bytes = {0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0, 0};
    bytes.insert(bytes.end(), texts.begin(), texts.end());
    return bytes;
  };
  using namespace std::string_view_literals;
  const auto good = descriptor("p\0n\0-4@%o0\0"sv);
  const auto read = read_stap_note(good, 4, byte_order::big);
  // Asserted first, since std::get throws when the variant holds the fault.
  ASSERT_TRUE(std::holds_alternative<stap_note>(read));
  const stap_note &note = std::get<stap_note>(read);
  EXPECT_EQ(note.pc, 4u);
  EXPECT_EQ(note.base, 8u);
  EXPECT_EQ(note.provider, "p");
  EXPECT_EQ(note.name, "n");
  EXPECT_STREQ(note.arguments, "-4@%o0");
  // In turn: too short for three addresses, a provider without an end, a name without an end, no
  // argument text at all, bytes after the argument text, and an argument text without an end.
  // Faults up to the provider count as the name's, later ones as the argument's.
  const struct {
    std::vector<uint8_t> bytes;
    stap_note_fault fault;
  } cases[] = {
      {{0, 0, 0, 4}, stap_note_fault::corrupt_name},
      {descriptor("provider"sv), stap_note_fault::corrupt_name},
      {descriptor("p\0name"sv), stap_note_fault::corrupt_argument},
      {descriptor("p\0n\0"sv), stap_note_fault::corrupt_argument},
      {descriptor("p\0n\0a\0b"sv), stap_note_fault::corrupt_argument},
      {descriptor("p\0n\0a"sv), stap_note_fault::corrupt_argument},
  };
  for (const auto &c : cases) {
    const auto bad = read_stap_note(c.bytes, 4, byte_order::big);
    ASSERT_TRUE(std::holds_alternative<stap_note_fault>(bad));
    EXPECT_EQ(std::get<stap_note_fault>(bad), c.fault);
  }
}

} // namespace
} // namespace vesk
