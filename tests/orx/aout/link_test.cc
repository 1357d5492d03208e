/*
 * Builds small a.out objects in memory, links them for a SunOS target and reads the output back to
 * compare its symbols, relocations and stored words. A test adds inputs to the link, sizes the
 * dynamic sections where it needs them, then lays out the output sections and writes the file.
 * That order matters, because the layout takes the size of each input section as it finds it.
 * Writing gives up the output, so a further link begins with a restart, which also drops the
 * earlier inputs. A shared library made by one link serves several tests as input to the next.
 */
#include "orx/aout/dynamic.h"
#include "orx/aout/file_data.h"
#include "orx/aout/raw_aout.h"
#include "orx/aout/relocations.h"
#include "orx/link/aout/dynamic_inputs.h"
#include "orx/link/aout/dynamic_sizing.h"
#include "orx/link/aout/hash_table.h"
#include "orx/link/fixture.h"
#include "orx/listing.h"

namespace {

constexpr int external = raw_aout::external;
constexpr int64_t call = 0x40000000;

/// Plays the part of a linker for SunOS: text at 0x2020, data at 0x4000.
class aout_link : public link_fixture {
protected:
  aout_link() { restart(); }

  void restart() {
    start("a.out-sunos-big");
    inputs.clear();
    orx_set_arch_mach(*output, orx_arch_sparc, 0);
  }

  // The file stays in `inputs`, because `link.input_orxs` holds bare pointers. An archive does not
  // go on that list, so `place` does not walk its sections. False means an unrecognised image or
  // symbols that the linker refused.
  bool add(std::string_view image, orx_format format = orx_object) {
    orx *const file = inputs.emplace_back(recognise(formats, image, format, "a.out-sunos-big")).get();
    if (!file) return false;
    if (format == orx_object) link.input_orxs.push_back(file);
    return orx_link_operations_of(*file).link_add_symbols(*file, link);
  }

  void place(std::string_view name, orx_vma address, std::initializer_list<std::string_view> input_names) {
    asection &section = *orx_make_section_with_flags(*output, name, SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
    section.vma = address;
    section.user_set_vma = true;
    section.output_section = &section;
    // Going by name first puts the .text of every input before the first .need; within a name the
    // inputs keep the order in which they were added. Two inputs of 8 bytes land at 0 and 8, with
    // no padding between them.
    for (const std::string_view input_name : input_names)
      for (orx *file : link.input_orxs)
        for (asection &input : file->sections) {
          if (input.name != input_name) continue;
          input.output_section = &section;
          input.output_offset = std::exchange(section.size, section.size + input.size);
          link.link_orders(section).push_back({input.output_offset, input.size, orx_indirect_link_order{&input}});
        }
  }

  // A program starts at 0x2020, 32 bytes into its page, because the a.out header is mapped along
  // with the text. With .dynamic first in .data, the dynamic record is at 0x4000. A relocatable
  // output has both sections at 0.
  void lay_out() {
    output->flags |= link.relocatable ? HAS_RELOC : EXEC_P | D_PAGED;
    output->start_address = link.relocatable ? 0 : 0x2020;
    place(".text", output->start_address, {".text", ".need", ".rules", ".dynrel", ".hash", ".dynsym", ".dynstr"});
    place(".data", link.relocatable ? 0 : 0x4000, {".dynamic", ".got", ".plt", ".data"});
  }

  /// The output, read back; null when the link fails.
  std::unique_ptr<orx> write() {
    if (!orx_link_operations_of(*output).final_link(link) || !orx_close(std::move(output))) return nullptr;
    return recognise(formats, file_text("out"));
  }

  std::unique_ptr<orx> finish() {
    lay_out();
    return write();
  }

  /// A library that defines the function "f" and the variable "v", and needs "-lc.1.3".
  std::string shared_library() {
    link.shared = true;
    // The call goes to g, which stays undefined and so needs a PLT entry. The second instruction
    // takes the GOT offset of v, and the data word holds the address of the text plus 4. Each of
    // the three leads to one dynamic relocation.
    EXPECT_TRUE(add(raw_aout{.text = words({call, 0}),
                             .data = words({0}),
                             .symbols = {{"f", N_TEXT | N_EXT}, {"v", N_DATA | N_EXT, 8}, {"g", N_EXT}},
                             .text_relocations = {{0, 2, external | RELOC_JMP_TBL}, {4, 1, external | RELOC_BASE13}},
                             .data_relocations = {{0, N_TEXT, RELOC_32, 4}}}
                        .image()));
    // This has to come before `finish`, because `lay_out` places the .got, .plt and other tables
    // by the size they have then.
    EXPECT_TRUE(orx_sunos_size_dynamic_sections(link));
    EXPECT_TRUE(finish());
    // The list entry that is patched in below takes 16 bytes: the file offset of the name, the
    // flag for a library, version 1.3 as two halves, and 0 for no next entry. The name "c"
    // therefore begins right behind it, at 0x1010.
    restart();
    // The list goes into the padding of the text; the link record lies 36 bytes into the data.
    return file_text("out")
        .replace(0x1000, 17, words({0x1010, 0x80000000, 0x00010003, 0}) + "c")
        .replace(0x2028, 4, words({0x1000}));
  }

  static std::string dynamic_relocations(orx &file) {
    return relocation_listing(*orx_canonicalize_dynamic_reloc(file, *orx_canonicalize_dynamic_symtab(file)));
  }

  // `offset` is in bytes, but `count` is in words.
  static std::string stored(orx &file, std::string_view section, size_t offset, size_t count) {
    return contents_of(*orx_get_section_by_name(file, section)).substr(offset, 4 * count);
  }
};

// Addresses run on from text to data, so with 8 bytes of text the data begins at 8. Thus `here` at
// 12 is the second data word, the addend 8 of the last relocation means the start of the data, and
// -16 leads from the third data word, at 16, back to the start of the text.
const raw_aout caller = {.text = words({call, 0}),
                         .data = words({0, 0, 0, 0}),
                         .symbols = {{"f", N_EXT}, {"here", N_DATA, 12}, {"maybe", N_WEAKU}, {"w", N_WEAKT, 4}},
                         .text_relocations = {{0, 0, external | RELOC_WDISP30}, {4, 1, external | RELOC_LO10, 1}},
                         .data_relocations = {{0, 3, external | RELOC_32},
                                              {4, 2, external | RELOC_32, 5},
                                              {8, N_TEXT, RELOC_DISP32, -16},
                                              {12, N_DATA, RELOC_SPARC_REV32, 8}}};
const raw_aout callee = {.text = words({0, 0}), .symbols = {{"f", N_TEXT | N_EXT, 4}, {"w", N_TEXT | N_EXT}}};

TEST_F(aout_link, a_program_comes_out_the_same_with_or_without_a_relocatable_step) {
  link.relocatable = true;
  ASSERT_TRUE(add(callee.image()) && add(caller.image()));
  const auto combined = finish();
  EXPECT_EQ(relocation_listing(*combined, ".text"), "8 WDISP30 .text-4|c LO10 .data+5|");

  // The list is built before the first pass, so its second set holds the relocatable output and
  // not the program that the first pass writes to the same file.
  for (const auto &images : {std::vector{callee.image(), caller.image()}, {file_text("out")}}) {
    restart();
    for (const std::string &image : images) ASSERT_TRUE(add(image));
    const auto program = finish();
    // The call at 0x2028 goes back 4 bytes to f at 0x2024, which is -1 word. The low 10 bits of
    // 0x4004 + 1 are 5.
    EXPECT_EQ(stored(*program, ".text", 8, 2), words({0x7fffffff, 5}));
    // In turn: the strong w of `callee` at 0x2020; 0 for the undefined weak symbol, plus 5; the
    // distance from 0x4008 to the caller's text; and 0x4000 with its bytes reversed.
    EXPECT_EQ(stored(*program, ".data", 0, 4), words({0x2020, 5, 0x2028 - 0x4008, 0x00400000}));
    EXPECT_EQ(messages, "");
  }
}

TEST_F(aout_link, each_global_is_written_once_as_it_was_resolved) {
  ASSERT_TRUE(add(caller.image()) && add(callee.image()));
  entry("__DYNAMIC").define(*orx_abs_section_ptr, 0);
  EXPECT_EQ(symbol_listing(*finish()), "__DYNAMIC A 0|in t 2020|f T 202c|here d 4004|maybe w 0|w T 2028|in t 2028|");

  restart();
  link.strip = strip_all;
  ASSERT_TRUE(add(caller.image()));
  ASSERT_TRUE(finish());
  EXPECT_EQ(messages, "undefined f|");
  EXPECT_EQ(file_text("out").substr(0x4000), words({0}));
}

TEST_F(aout_link, a_relocation_brings_a_stripped_symbol_back) {
  link.relocatable = true;
  link.strip = strip_all;
  ASSERT_TRUE(add(raw_aout{.text = words({0, 0}), .data = words({0, 0}), .symbols = {{"f", N_EXT}}}.image()));
  // Called apart from `write`, because the two link orders below can be added only once the output
  // sections exist.
  lay_out();
  asection &text = *aout_data(*output).textsec;
  link.link_orders(text).push_back({0, 4, orx_link_order_reloc{.reloc = ORX_RELOC_32, .name = "f", .addend = 1}});
  link.link_orders(text).push_back({4, 4, orx_link_order_reloc{ORX_RELOC_CTOR, aout_data(*output).datasec, {}, 4}});
  const auto object = write();
  EXPECT_EQ(symbol_listing(*object), "f U 0|");
  EXPECT_EQ(relocation_listing(*object, ".text"), "0 32 f+1|4 32 .data+4|");
}

TEST_F(aout_link, indirect_warning_and_set_symbols_reach_the_linker) {
  // An N_INDR or N_WARNING symbol applies to the entry after it: `alias` stands for f, and
  // "beware" belongs to w. Relocation index 0 therefore ends at f, and index 3 at w.
  ASSERT_TRUE(add(raw_aout{
      .text = words({0, 0}),
      .symbols =
          {{"alias", N_INDR | N_EXT}, {"f", N_EXT}, {"beware", N_WARNING}, {"w", N_EXT}, {"list", N_SETT | N_EXT, 4}},
      .text_relocations = {{0, 0, external | RELOC_32}, {4, 3, external | RELOC_32}}}
                      .image()));
  ASSERT_TRUE(add(callee.image()) && add(raw_aout{.symbols = {{"w", N_EXT}}}.image()));
  EXPECT_EQ(stored(*finish(), ".text", 0, 2), words({0x202c, 0x2028}));
  EXPECT_EQ(messages, "set list|beware|");
}

TEST_F(aout_link, the_stabs_of_a_header_are_written_once_for_each_version_of_it) {
  // The checksum leaves out the number after '(', which numbers the header within its object and
  // can differ between objects. So t(25,1) is the same version as t(1,1) and shrinks to one entry
  // with the same sum, while t(1,2) is written in full.
  for (const char *type : {"t(1,1)", "t(25,1)", "t(1,2)"})
    ASSERT_TRUE(add(raw_aout{.symbols = {{"h", N_BINCL}, {type, N_LSYM}, {"", N_EINCL}}}.image()));
  // 't', '(', ',', '1' and ')' add up to 0x122.
  EXPECT_EQ(symbol_listing(*finish()),
            "in t 2020|h - 122|t(1,1) - 0| - 0|in t 2020|h - 122|in t 2020|h - 123|t(1,2) - 0| - 0|");
}

TEST_F(aout_link, archive_members_are_linked_for_definitions_only) {
  const struct {
    uint32_t wanted_size; ///< Not 0 for a common symbol.
    raw_aout::symbol offered;
    orx_link_common_skip_ar_symbols skip;
    bool is_linked;
    orx_vma value;
  } cases[] = {
      {0, {"x", N_WEAKT}, orx_link_common_skip_none, true, 0},
      {4, {"x", N_WEAKT}, orx_link_common_skip_text, false, 4},
      {4, {"x", N_DATA | N_EXT}, orx_link_common_skip_none, false, 4},
      {4, {"x", N_DATA | N_EXT}, orx_link_common_skip_text, true, 0},
      {0, {"x", N_EXT, 32}, orx_link_common_skip_none, false, 32},
      {4, {"x", N_EXT, 32}, orx_link_common_skip_none, false, 32},
  };
  // A member that offers a mere common symbol is not linked in; its size is taken over instead, 32
  // in place of 4. When text is skipped, the weak text definition leaves a common symbol as it is,
  // but the data definition replaces it.
  for (const auto &[wanted_size, offered, skip, is_linked, value] : cases) {
    const auto member = recognise(formats, raw_aout{.symbols = {offered}}.image());
    auto archive = create(formats, "lib.a", "a.out-sunos-big", orx_archive);
    archive->has_armap = true;
    orx_set_archive_members(*archive, {member.get()});
    ASSERT_TRUE(orx_close(std::move(archive)));

    restart();
    link.common_skip_ar_symbols = skip;
    ASSERT_TRUE(add(raw_aout{.symbols = {{"x", N_EXT, wanted_size}}}.image()) && add(file_text("lib.a"), orx_archive));
    EXPECT_EQ(messages.starts_with("in for x|"), is_linked);
    EXPECT_EQ(entry("x").value, value);
    EXPECT_LE(entry("x").alignment_power, 3);
  }
}

TEST_F(aout_link, a_shared_library_leaves_its_calls_and_addresses_to_the_loader) {
  const auto library = recognise(formats, shared_library());
  EXPECT_TRUE(library->flags.any(DYNAMIC));
  // The records take 92 bytes, the GOT 8 and the PLT 24.
  EXPECT_EQ(dynamic_relocations(*library), "4060 GLOB_DAT v+0|407c 32 *ABS*+4|4070 JMP_SLOT g+0|");
  // First the two GOT words, the second being the slot of v at 0x4060. The PLT has entries of 12
  // bytes, a common one at 0x4064 and that of g at 0x4070. The call in the latter, at 0x4074, goes
  // back 4 words to 0x4064, and the next word carries 2, the index of g's relocation in the list
  // above.
  EXPECT_EQ(stored(*library, ".data", 92, 9),
            words({0, 0, 0x03000000, 0x81c06000, 0x01000000, 0x9de3bfa0, 0x7ffffffc, 0x01000002, 0x2024}));
  EXPECT_EQ(stored(*library, ".text", 0, 2), words({call + (0x4070 - 0x2020) / 4, 4}));

  // 'f', 'g' and 'v' leave the remainders 0, 1 and 1, so that one of the last two follows the three buckets.
  const auto record = *sunos_read_dynamic_info(*library);
  const auto symbols = *orx_canonicalize_dynamic_symtab(*library);
  byte_reader hash(library->image.subspan(record.ld_hash, record.ld_stab - record.ld_hash));
  std::string chains;
  while (!hash.at_end()) {
    // A pair holds the index of a symbol, negative for an empty bucket, and the number of the next
    // pair in the chain, or 0 at its end. In "f0g3-0v0", g leads on to pair 3, which holds v.
    const int32_t index = hash.s32();
    chains += format("%s%u", index < 0 ? "-" : symbols.at(index)->name, hash.u32());
  }
  EXPECT_TRUE(chains == "f0g3-0v0" || chains == "f0v3-0g0") << chains;
  EXPECT_EQ(record.ld_symb_size, 8U);
}

const raw_aout library_user = {.text = words({call, 0}),
                               .data = words({0}),
                               .symbols = {{"f", N_EXT}, {"v", N_EXT}, {"g", N_TEXT | N_EXT, 4}},
                               .text_relocations = {{0, 0, external | RELOC_WDISP30}},
                               .data_relocations = {{0, 1, external | RELOC_32, 2}}};

TEST_F(aout_link, a_program_reaches_a_library_through_the_plt_and_the_loader) {
  const std::string library = shared_library();
  ASSERT_TRUE(add(library) && add(library_user.image()));
  ASSERT_EQ(orx_sunos_get_needed_list(link).size(), 1U);
  EXPECT_EQ(orx_sunos_get_needed_list(link)[0].name, "-lc.1.3");
  const auto sections = orx_sunos_size_dynamic_sections(link);
  // The name offset of 16 counts from the start of the list, so it points right behind the one
  // entry. The list has to be in place before `finish`, which makes room for it by its size.
  std::string need = words({16, 0, 0, 0}) + std::string("own\0", 4);
  sections->need->contents = output->memory.copy_array(as_byte_view(need));
  sections->need->size = need.size();

  const auto program = finish();
  EXPECT_EQ(messages, "");
  EXPECT_EQ(dynamic_relocations(*program), "4078 32 v+2|406c JMP_SLOT f+0|");
  EXPECT_EQ(stored(*program, ".text", 0, 1), words({call + (0x406c - 0x2020) / 4}));
  EXPECT_EQ(stored(*program, ".data", 0, 3), words({3, 0x400c, 0x4024}));
  EXPECT_EQ(stored(*program, ".data", 92, 1), words({0x4000}));
  EXPECT_EQ(sunos_read_needed_libraries(*program), std::vector<std::string>{"own"});
  for (const char *symbol : {"f U 0|", "v U 0|", "g T 2024|"})
    EXPECT_NE(symbol_listing(*program, orx_canonicalize_dynamic_symtab(*program)).find(symbol), std::string::npos);
}

TEST_F(aout_link, an_object_overrides_a_library_in_either_order) {
  const std::string library = shared_library(), object = callee.image();
  for (const auto &[first, second] : {std::pair{library, object}, {object, library}}) {
    restart();
    ASSERT_TRUE(add(first) && add(second));
    EXPECT_TRUE(entry("f").owner()->flags.none(DYNAMIC));
    EXPECT_EQ(messages, "");
  }
  // Without the sizing there is no room for the tables.
  EXPECT_FALSE(finish());
}

TEST_F(aout_link, a_symbol_that_the_script_assigns_counts_as_defined_by_an_object) {
  const struct {
    bool shared;
    std::string_view name;
    bool is_regular;
  } cases[] = {
      {false, "assigned", true}, {true, "assigned", true}, {false, "__DYNAMIC", true}, {true, "__DYNAMIC", false}};
  for (const auto &[shared, name, is_regular] : cases) {
    restart();
    link.shared = shared;
    sunos_link_hash_entry &assigned = sunos_entry(entry(name));
    orx_sunos_record_link_assignment(link, name);
    EXPECT_EQ(assigned.def_regular, is_regular) << name << shared;
  }

  // A name that nothing has mentioned is not entered; behind a warning, the symbol itself is marked.
  restart();
  orx_sunos_record_link_assignment(link, "unknown");
  EXPECT_EQ(link.hash->lookup("unknown"), nullptr);
  orx_link_hash_entry &warned = entry("warned");
  link.hash->attach_warning(warned, "beware");
  orx_sunos_record_link_assignment(link, "warned");
  EXPECT_TRUE(sunos_entry(warned).def_regular);

  // So the program passes it on to the loader, as it does the symbols that its objects define.
  restart();
  ASSERT_TRUE(add(shared_library()) && add(library_user.image()));
  entry("assigned");
  orx_sunos_record_link_assignment(link, "assigned");
  entry("assigned").define(*orx_abs_section_ptr, 0x1234);
  ASSERT_TRUE(orx_sunos_size_dynamic_sections(link));
  const auto program = finish();
  EXPECT_NE(symbol_listing(*program, orx_canonicalize_dynamic_symtab(*program)).find("assigned A 1234|"),
            std::string::npos);
}

TEST_F(aout_link, a_large_got_is_addressed_from_its_middle) {
  raw_aout object{.text = std::string(0x1000, 0), .symbols = {{"__GLOBAL_OFFSET_TABLE_", N_EXT}}};
  // Each local symbol takes a slot of its own, which with the first, reserved word makes 0x401
  // words or 0x1004 bytes. A signed 13-bit offset does not reach that far from the start, so the
  // base lies 0x1000 in.
  for (uint32_t i = 0; i < 0x400; ++i) {
    object.symbols.push_back({"local", N_TEXT, 4 * i});
    object.text_relocations.push_back({4 * i, i + 1, RELOC_BASE13});
  }
  ASSERT_TRUE(add(object.image()) && orx_sunos_size_dynamic_sections(link));
  const auto program = finish();
  EXPECT_TRUE(program->flags.none(DYNAMIC));
  EXPECT_TRUE(symbol_listing(*program).starts_with("in t 2020|__GLOBAL_OFFSET_TABLE_ D 5000|"));
  // The first local slot is at 4, hence 4 - 0x1000 from the base; the mask keeps the 13 bits of
  // the field.
  EXPECT_EQ(stored(*program, ".text", 0, 1), words({(4 - 0x1000) & 0x1fff}));
  EXPECT_EQ(stored(*program, ".data", 0, 3), words({0, 0x2020, 0x2024}));
}

TEST_F(aout_link, damaged_inputs_are_refused_or_linked_but_break_nothing) {
  const std::string library = shared_library();
  EXPECT_FALSE(add(std::string(library).replace(0x2000, 4, words({1}))));
  EXPECT_EQ(orx_get_error(), orx_error_no_symbols);
  // The entry at 0x1000 now names itself as the next one, so a reader that merely followed the
  // list would not come to its end.
  EXPECT_FALSE(add(std::string(library).replace(0x100c, 4, words({0x1000}))));

  for (const bool relocatable : {false, true})
    for_each_damaged_copy(caller.image(), [&](const std::string &image) {
      restart();
      link.relocatable = relocatable;
      if (!add(image) || !read_everything(*inputs.back()) || !add(library)) return;
      if (orx_sunos_size_dynamic_sections(link)) finish();
    });
}

} // namespace
