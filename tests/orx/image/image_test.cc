/*
 * Checks the writers and readers of S-records, Intel, Tektronix and Verilog hex and raw binary,
 * largely against exact texts. The write method builds a file named "a" from pieces and labels,
 * closes it and returns its text; read opens a text from memory and flattens format, start
 * address, sections and symbols into one line. Both turn a failure into its error message in angle
 * brackets, so one comparison serves success and failure. Library messages pile up in a shared
 * string, which a test must empty before it compares a second batch. The last tests apply a file
 * size limit, truncation and random damage.
 */
#include <csignal>
#include <random>
#include <sys/resource.h>

#include "orx/fixture.h"

namespace {

using namespace std::literals;

// The default for a piece. With SEC_HAS_CONTENTS alone, as the S-record and raw binary tests pass
// it, the bytes do not reach the output.
constexpr section_flags loadable = SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS;

// One section to write. The length of the data becomes the section's size, so an empty string
// makes an empty section.
struct piece {
  orx_vma address;
  std::string data;
  section_flags flags = loadable;
};

struct label {
  std::string_view name;
  // An offset in the section: 0xa in a section at 0x1000 is written as 100a. With
  // orx_abs_section_ptr it is the address itself.
  symvalue value;
  symbol_flags flags;
  asection *section = nullptr; ///< By default, the first.
};

// The scratch directory comes from the base class, so the "a" of one test cannot meet that of
// another. Within a test, a successful write replaces the "a" before it.
class images : public orx_fixture {
protected:
  /// The file "a" with a section ".text" for each piece, or the error.
  std::string write(std::string_view target, const std::vector<piece> &pieces, orx_vma start = 0,
                    const std::vector<label> &labels = {}) {
    auto file = create(library, "a", target);
    file->start_address = start;
    for (const piece &each : pieces) {
      // Several pieces share the name ".text", so this must be the call that makes a section even
      // if the name is taken.
      asection &section = *orx_make_section_anyway_with_flags(*file, ".text", each.flags);
      // Both addresses are alike, so the expected texts do not depend on which of the two a writer
      // uses.
      section.vma = section.lma = each.address;
      section.size = each.data.size();
    }
    // The sections must exist by now, because a label that names none gets the first. The tests
    // that write labels without pieces name a section for each label. The symbols are made in the
    // file's own memory, so they do not depend on this loop's scope.
    for (const label &each : labels)
      file->outsymbols.push_back(
          file->memory.make<asymbol>(asymbol{.name = each.name,
                                             .value = each.value,
                                             .section = each.section ? each.section : file->sections.first(),
                                             .flags = each.flags}));
    bool written = true;
    // The index of a section follows the order of creation, so it also finds the piece. After a
    // failure no further contents are set, which keeps the error of the first failure for the
    // result.
    for (asection &section : file->sections)
      written = written && orx_set_section_contents(section, as_byte_view(pieces[section.index].data));
    // The close is part of the outcome: the text is read back only after it succeeds. If setting
    // the contents failed, the file is not closed here but dropped on return, after the message
    // has been fetched.
    return written && orx_close(std::move(file)) ? file_text("a") : "<" + orx_errmsg() + ">";
  }

  /// All that reading the text finds, or the error.
  std::string read(std::string_view text, orx_target_name target = {}) {
    // Without a target the library has to recognise the format by itself; "binary" is named by the
    // test that reads it.
    const auto file = recognise(library, text, orx_object, target);
    if (!file) return "<" + orx_errmsg() + ">";
    std::string found = format("%s start=%x", file->xvec->name, file->start_address);
    // The load address is shown. Contents that cannot be read appear as an error in angle brackets
    // in place of the data, so they spoil the comparison too.
    for (asection &section : file->sections)
      format_to(found, " %s@%x=%s", section.name, section.lma, contents_of(section));
    const auto symbols = orx_canonicalize_symtab(*file);
    for (const asymbol *symbol : *symbols)
      format_to(found, " %c:%s=%x", orx_decode_symclass(*symbol), symbol->name, symbol->address());
    return found;
  }
};

// The header that a file named "a" gets: 04 counts two address bytes, one name byte (61) and the
// checksum. The checksum is the complement of the low byte of the sum: 04 + 61 = 65, which gives
// 9A.
const std::string title = "S0040000619A\r\n";

TEST_F(images, s_records_are_as_wide_as_the_highest_address_needs) {
  // The count 05 is two address bytes, two data bytes and the checksum; 05 + 10 + 00 + 41 + 42 =
  // 98, whose complement is 67.
  EXPECT_EQ(write("srec", {{0x1000, "AB"}}, 0x1000), title + "S1051000414267\r\nS9031000EC\r\n");
  // The data starts at ffff, but its last byte is at 10000, which needs three address bytes. Hence
  // S2 for the data and S8 for the end.
  EXPECT_EQ(write("srec", {{0xffff, "AB"}}), title + "S20600FFFF414278\r\nS804000000FB\r\n");
  // The start address counts as well: data at 0 would fit S1, yet a start of 40000000 makes the
  // records S3 and S7.
  EXPECT_EQ(write("srec", {{0, "A"}}, 0x40000000), title + "S3060000000041B8\r\nS70540000000BA\r\n");
  const std::string sixteen = "0123456789:;<=>?";
  // Sixteen data bytes fit one record by default: 3 + 16 + 1 = 20, or hex 14.
  EXPECT_EQ(write("srec", {{0x10000, sixteen}}),
            title + "S214010000303132333435363738393A3B3C3D3E3F72\r\nS804000000FB\r\n");
  EXPECT_EQ(write("srec", {{0x1000000, sixteen}}),
            title + "S31501000000303132333435363738393A3B3C3D3E3F71\r\nS70500000000FA\r\n");
  // The last byte is at ffffffff, the highest address that four bytes hold, so this is still
  // accepted.
  EXPECT_EQ(write("srec", {{0xfffffffe, "AB"}}), title + "S307FFFFFFFE41427A\r\nS70500000000FA\r\n");
  // Two ways past 32 bits: data whose second byte falls on 100000000, and a start address of that
  // value. Both messages therefore give the same address.
  for (const auto &[address, start] : {std::pair<orx_vma, orx_vma>{0xffffffff, 0}, {0, 0x100000000}})
    EXPECT_EQ(write("srec", {{address, "AB"}}, start), "<Bad value>");
  EXPECT_EQ(std::exchange(messages, ""), "a: address 0x0000000100000000 out of range for S-record file|"
                                         "a: address 0x0000000100000000 out of range for S-record file|");
  // A chunk of 0 still writes one byte to a record. The records come out by address, not in the
  // order of creation, and the piece at 8 is left out because it is not loaded.
  library.settings = {.srec_chunk = 0, .srec_s3_forced = true};
  EXPECT_EQ(write("srec", {{1, "B"}, {0, "A"}, {8, "C", SEC_HAS_CONTENTS}}),
            title + "S3060000000041B8\r\nS3060000000142B6\r\nS70500000000FA\r\n");
  // A count is one byte, so 255 is its limit: two address bytes, 252 data bytes and the checksum.
  // A chunk of 300 is cut to that, and the last of the 253 bytes needs another record. Reading
  // joins the two into one section.
  library.settings = {.srec_chunk = 300};
  EXPECT_TRUE(write("srec", {{0, std::string(253, 'x')}}).starts_with(title + "S1FF0000"));
  EXPECT_EQ(read(file_text("a")), "srec start=0 .sec1@0=" + std::string(253, 'x'));
}

TEST_F(images, an_s_record_header_holds_forty_characters_of_the_name_at_most) {
  // Longer than the limit, so that the cut shows: the count 2B is 43, that is two address bytes,
  // 40 characters and the checksum.
  const std::string_view name = "a_name_for_an_image_of_more_than_forty_characters.srec";
  ASSERT_TRUE(orx_close(create(library, name, "srec")));
  EXPECT_EQ(file_text(name),
            "S02B0000615F6E616D655F666F725F616E5F696D6167655F6F665F6D6F72655F7468616E5F666F7274795F6398\r\n"
            "S9030000FC\r\n");
}

TEST_F(images, symbol_s_records_list_the_symbols_first) {
  // Of the three labels only "main" is written, at 1000 + a = 100a; the local label and the
  // debugging symbol are dropped.
  const std::string text = write("symbolsrec", {{0x1000, "AB"}}, 0x1000,
                                 {{"main", 0xa, BSF_GLOBAL}, {".L1", 0, BSF_LOCAL}, {"x.c", 0, BSF_DEBUGGING}});
  EXPECT_EQ(text, "$$ a\r\n  main $100a\r\n$$ \r\n" + title + "S1051000414267\r\nS9031000EC\r\n");
  // The format keeps addresses without sections, so "main" returns as an absolute symbol.
  EXPECT_EQ(read(text), "symbolsrec start=1000 .sec1@1000=AB A:main=100a");
  // The dollar before a value is optional, one line may hold several symbols, and the closing line
  // may be absent.
  EXPECT_EQ(read("$$\n a 1\tb $2\n"), "symbolsrec start=0 A:a=1 A:b=2");
}

// A section grows while data continues at the next address. A header record or a step back in
// address starts a new one; an S6 count or an empty Intel record does not. What follows an end
// record is ignored, even junk. In Intel hex the two kinds of base add up: segment 1000 gives
// 10000, and the linear base 0001 gives another 10000, so the byte lands at 20000.
TEST_F(images, runs_of_records_become_sections) {
  const std::string a = "S104000041BA\n", b = "S104000142B8\n";
  const std::pair<std::string, std::string_view> cases[] = {
      {a + b, "srec start=0 .sec1@0=AB"},
      {a + title + b, "srec start=0 .sec1@0=A .sec2@1=B"},
      {a + "S604000001FA\n" + b, "srec start=0 .sec1@0=AB"},
      {b + a, "srec start=0 .sec1@1=B .sec2@0=A"},
      {a + "S9031000EC\n" + b + "junk", "srec start=1000 .sec1@0=A"},
      {":0100000041be\n:00001000F0\n:0100010042BC\n", "ihex start=0 .sec1@0=AB"},
      {":020000021000EC\n:020000040001F9\n:0100000041BE\n:00123401B9\njunk", "ihex start=1234 .sec1@20000=A"},
      {":020000054000B9\n", "ihex start=40000000"}};
  for (const auto &[text, found] : cases) EXPECT_EQ(read(text), found);
}

// The first record decides whether a text is of the format at all; after that, damage is an error
// with a message. Type 6 in the second Intel record is thus a bad value, while the same record at
// the start is an unrecognised file. For the checksum case, 01 + 41 = 42, whose negative is BE, or
// 190, where BF, or 191, was found.
TEST_F(images, damaged_records_are_reported_with_their_line) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"S104000041BA\nS104000041BB\n", "in:2: Bad checksum in S-record file|"},
      {"S1020000\n", "in:1: byte count 2 too small|"},
      {"S10400004GBA\n", "in:1: Unexpected character `G' in S-record file|"},
      {"S104000041BA\n\x81", "in:2: Unexpected character `\\201' in S-record file|"},
      {"$$\n a $1g\n", "in:2: Unexpected character `g' in S-record file|"},
      {"S104000041BA\nS00500004G476C\n", "in:2: Unexpected character `G' in S-record file|"},
      {"S104000041BA\nS5030000Z0\n", "in:2: Unexpected character `Z' in S-record file|"},
      {":0100000041BF\n", "in:1: bad checksum in Intel Hex file (expected 190, found 191)|"},
      {":0100000041BE\n;", "in:2: unexpected character `;' in Intel Hex file|"},
      {":0100000241BC\n", "in:1: bad extended address record length in Intel Hex file|"},
      {":0100000041BE\n:00000006FA\n", "in:2: unrecognized ihex type 6 in Intel Hex file|"},
      {"S30DFFFFFFFC0102030405060708D5\n", "in:1: data run past address 0xffffffff in S-record file|"},
      {":02000004FFFFFC\n:10FFF80000000000000000000000000000000000F9\n",
       "in:2: data run past address 0xffffffff in Intel Hex file|"}};
  for (const auto &[text, message] : cases) {
    EXPECT_EQ(read(text), "<Bad value>");
    // Emptying the string keeps the message of one case out of the next.
    EXPECT_EQ(std::exchange(messages, ""), message);
  }
  // Four bytes from fffffffc end exactly at ffffffff, which is the limit; the eight in the case
  // above run past it.
  EXPECT_EQ(read("S309FFFFFFFC01020304F3\n"), "srec start=0 .sec1@fffffffc=\x01\x02\x03\x04");
  for (const std::string_view text : {":00000006FA\n", ":0000000", "%0A600100G0\n", "%0C3001t11211\n"})
    EXPECT_EQ(read(text), "<File format not recognized>") << text;
}

TEST_F(images, intel_hex_records_stay_within_their_64k_window) {
  const std::string end = ":00000001FF\r\n";
  // The data at 1ffff is split at 20000, because a record's 16-bit offset cannot cross the window.
  // Up to fffff a segment base serves; 100000 needs a linear base, and the segment base is first
  // set back to 0, since the two would add up. The start 12345 becomes segment 1000 and offset
  // 2345.
  EXPECT_EQ(write("ihex", {{0x1ffff, "AB"}, {0x100000, "C"}}, 0x12345),
            ":020000021000EC\r\n:01FFFF0041C0\r\n:020000022000DC\r\n:0100000042BD\r\n"
            ":020000020000FC\r\n:020000040010EA\r\n:0100000043BC\r\n:040000031000234581\r\n" +
                end);
  // The new base between A and B ends the run, so one piece comes back as two sections.
  EXPECT_EQ(read(file_text("a")), "ihex start=12345 .sec1@1ffff=A .sec2@20000=B .sec3@100000=C");
  // A start beyond the reach of a segment and offset is written as a linear address, in a record
  // of type 5.
  EXPECT_EQ(write("ihex", {}, 0x40001000), ":0400000540001000A7\r\n" + end);
  // The first piece crosses from segment to linear addressing at 100000, and the next has to go
  // back. The byte at fffff is written twice and neither copy is lost.
  EXPECT_EQ(read(write("ihex", {{0xffffe, "ABC"}, {0xfffff, "D"}})),
            "ihex start=0 .sec1@ffffe=AB .sec2@100000=C .sec3@fffff=D");
  // The second byte would be at 100000000. The next case has no data, so there the start address
  // alone is refused.
  EXPECT_EQ(write("ihex", {{0xffffffff, "AB"}}), "<Bad value>");
  EXPECT_EQ(write("ihex", {}, 0x100000000), "<Bad value>");
  EXPECT_EQ(messages, "a: address 0x0000000100000000 out of range for Intel Hex file|"
                      "a: address 0x0000000100000000 out of range for Intel Hex file|");
}

TEST_F(images, tektronix_hex_keeps_sections_and_symbols) {
  // The weights of ".text" add up to 38 + 59 + 44 + 63 + 59 = 263, and 'f' weighs 45.
  EXPECT_EQ(write("tekhex", {{0x20, "A"}}, 0, {{"f", 0, BSF_GLOBAL}}),
            "%4861B22041" + std::string(62, '0') + "\n%1231C5.text1220221\n%113465.text31f220\n%0781010\n");

  // The data crosses 2000 and holds a zero byte, which must not pass for filling. The first name
  // is cut to sixteen characters.
  const std::string text =
      write("tekhex", {{0x1ffe, "AB\0C"s}}, 0,
            {{"a_name_of_twenty_chars", 1, BSF_LOCAL}, {"size", 0x99, BSF_GLOBAL, orx_abs_section_ptr}});
  EXPECT_EQ(read(text), "tekhex start=0 .text@1ffe=AB\0C t:a_name_of_twenty=1fff A:size=99"sv);
  byte_vector tail(2);
  // The recognised file is a temporary that dies with this statement, so the bytes have to be
  // copied into the tail here.
  ASSERT_TRUE(orx_get_section_contents(*recognise(library, text)->sections.first(), tail, 2));
  EXPECT_EQ(as_text(tail), "\0C"sv);

  // The length 1B covers 27 characters, so the comment behind them is ignored. The section named s
  // spans 2 to 4; a code symbol and a data symbol in it give a second, empty section of the same
  // name. In the case after this one, the data comes before the block that defines its section.
  EXPECT_EQ(read("%1B3001s1121431c1241d1321a17 comment\n%0B600124142"), "tekhex start=0 s@2=AB s@2= T:c=2 D:d=3 A:a=7");
  // The checksum is not checked on reading.
  EXPECT_EQ(read("%186004000011223344556677\n%0C3001s11017\n"), "tekhex start=0 s@0=\x11\x22\x33\x44\x55\x66\x77"sv);
  // A value takes as many digits as it needs, and zero takes one: 15, 41234 and 10 stand for 5,
  // 1234 and 0.
  EXPECT_EQ(write("tekhex", {}, 0,
                  {{"v", 5, BSF_GLOBAL, orx_abs_section_ptr},
                   {"w", 0x1234, BSF_GLOBAL, orx_abs_section_ptr},
                   {"z", 0, BSF_GLOBAL, orx_abs_section_ptr}}),
            "%103805*ABS*21v15\n%1338C5*ABS*21w41234\n%1037F5*ABS*21z10\n%0781010\n");
  // An undefined symbol has no form in this format, so the write fails.
  EXPECT_EQ(write("tekhex", {}, 0, {{"u", 0, BSF_WEAK, orx_und_section_ptr}}), "<File in wrong format>");
}

TEST_F(images, verilog_hex_has_sixteen_bytes_a_line) {
  // Seventeen bytes make one full line and one of a single byte. The piece at 10 comes first
  // although it was given second.
  EXPECT_EQ(write("verilog", {{0x40001000, "\1\2\xab"}, {0x10, "0123456789abcdefg"}}),
            "@00000010\r\n30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 \r\n67 \r\n@40001000\r\n01 02 AB \r\n");
}

TEST_F(images, verilog_and_tektronix_hex_refuse_what_lies_beyond_32_bits) {
  // One byte at the highest address is still within range.
  EXPECT_EQ(write("verilog", {{0xffffffff, "A"}}), "@FFFFFFFF\r\n41 \r\n");
  // The section ends at 2^32, just past what an address holds.
  EXPECT_EQ(read(write("tekhex", {{0xfffffffe, "AB"}})), "tekhex start=0 .text@fffffffe=AB");
  // One piece starts in range and runs out of it, the other starts outside. Cut to 32 bits,
  // 100000010 would be 10, on top of the piece that is already there.
  const std::pair<orx_vma, std::string_view> cases[] = {{0xffffffff, "AB"}, {0x100000010, "A"}};
  for (const std::string_view target : {"verilog", "tekhex"})
    for (const auto &[address, data] : cases)
      EXPECT_EQ(write(target, {{0x10, "X"}, {address, std::string(data)}}), "<Bad value>");
  EXPECT_EQ(messages, "a: address 0x0000000100000000 out of range for Verilog hex file|"
                      "a: address 0x0000000100000010 out of range for Verilog hex file|"
                      "a: address 0x0000000100000000 out of range for Tektronix hex file|"
                      "a: address 0x0000000100000010 out of range for Tektronix hex file|");
}

TEST_F(images, raw_binary_is_laid_out_from_the_lowest_load_address) {
  // The base is 1000: neither the empty section at 0 nor the one that is not loaded lowers it. The
  // two bytes between the pieces become zeros.
  EXPECT_EQ(write("binary", {{0, ""}, {0x1004, "CD"}, {0x1000, "AB"}, {0, "notes", SEC_HAS_CONTENTS}}), "AB\0\0CD"sv);
  EXPECT_EQ(write("binary", {{0x3000, "B"}, {0x1000, "A"}}), "A" + std::string(0x1fff, '\0') + "B");
  // A section that is not loaded does not set the base, but this one still has a place in the
  // file: fff - 1000 = -1, hence the huge offset.
  EXPECT_EQ(write("binary", {{0x1000, "A"}, {0xfff, "B", SEC_ALLOC | SEC_HAS_CONTENTS}}), "<File truncated>");
  EXPECT_EQ(messages, "Warning: Writing section `.text' to huge (ie negative) file offset 0xffffffffffffffff.|");
  // The symbols are named after the file, which recognise calls "in". The size is absolute, while
  // start and end belong to the section.
  EXPECT_EQ(read("xyz", "binary"),
            "binary start=0 .data@0=xyz D:_binary_in_start=0 D:_binary_in_end=3 A:_binary_in_size=3");
  const auto named = orx_openr_memory(library, "dir/my-data.bin", bytes_of("xyz"), "binary");
  ASSERT_TRUE(orx_check_format(*named, orx_object));
  // The directory is part of the name, and the slash, the hyphen and the dot each become an
  // underscore.
  EXPECT_EQ((*orx_canonicalize_symtab(*named))[1]->name, "_binary_dir_my_data_bin_end");
}

TEST_F(images, a_write_that_fails_fails_the_close_and_keeps_the_old_file) {
  rlimit limit = {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered; with the hard limit unchanged, the process may raise the soft
  // one again.
  const rlimit tight = {1000, limit.rlim_max};
  // By default this signal ends the process. When it is ignored, a write past the limit fails with
  // an error that the library can report.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  for (const std::string_view target : {"srec", "symbolsrec", "ihex", "tekhex", "verilog", "binary"}) {
    put_file("a", "old");
    ::setrlimit(RLIMIT_FSIZE, &tight);
    // A megabyte of data exceeds the limit of 1000 bytes in each of the formats. The limit is
    // lifted again before the checks, so it does not affect how they are reported.
    const std::string written = write(target, {{0x1000, std::string(1 << 20, 'x')}}, 0, {{"main", 0, BSF_GLOBAL}});
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(written, "<File too large>") << target;
    EXPECT_EQ(file_text("a"), "old") << target;
  }
  std::signal(SIGXFSZ, handler);
}

TEST_F(images, a_large_image_comes_back_whole) {
  std::string data(1 << 20, '\0');
  // The values vary along the image, so lost or swapped parts would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * i >> 7);
  for (const std::string_view target : {"srec", "ihex", "tekhex"}) {
    const auto file = recognise(library, write(target, {{0x40000000, data}}));
    ASSERT_TRUE(file) << target;
    std::string found;
    // A reader may return the image in several sections, as the Intel windows require, so they are
    // joined in file order.
    for (asection &section : file->sections) found += contents_of(section);
    // Comparing inside the condition keeps a failure from printing two megabytes.
    EXPECT_TRUE(found == data && file->sections.first()->lma == 0x40000000) << target;
  }
}

TEST_F(images, every_truncation_gives_a_beginning_of_the_data_or_an_error) {
  const std::string data = "Twenty-odd bytes of data";
  for (const std::string_view target : {"srec", "symbolsrec", "ihex", "tekhex"}) {
    const std::string whole = write(target, {{0x123456, data}}, 0x123456, {{"main", 0, BSF_GLOBAL}});
    // The sizes run from the empty text to one byte short of the whole.
    for (size_t size = 0; size < whole.size(); ++size) {
      const auto file = recognise(library, whole.substr(0, size));
      if (!file)
        EXPECT_TRUE(orx_get_error() == orx_error_file_truncated || orx_get_error() == orx_error_file_not_recognized);
      else if (!file->sections.empty())
        EXPECT_TRUE(data.starts_with(contents_of(*file->sections.first()))) << target << " cut at " << size;
    }
  }
}

TEST_F(images, damaged_bytes_give_a_result_or_an_error) {
  const std::string data = "Twenty-odd bytes of data";
  // The seed is fixed, so a failing round can be repeated.
  std::mt19937 random(7);
  for (const std::string_view target : {"srec", "symbolsrec", "ihex", "tekhex"}) {
    const std::string whole =
        write(target, {{0x123456, data}, {0x40000000, data}}, 0x123456, {{"main", 0, BSF_GLOBAL}});
    for (int round = 0; round < 2000; ++round) {
      std::string damaged = whole;
      // Up to three places change, as the same one may be hit twice. The 30 characters are those
      // the formats use, plus a control character, so that much of the damage gets past the first
      // check.
      for (int change = 0; change < 3; ++change)
        damaged[random() % damaged.size()] = "0123456789ABCDEFabcdef%:$ S\r\n\x7f"[random() % 30];
      // Cleared first, so that a refusal that sets no error is noticed.
      orx_set_error(orx_error_no_error);
      const auto file = recognise(library, damaged);
      if (!file) {
        EXPECT_NE(orx_get_error(), orx_error_no_error) << damaged;
        continue;
      }
      // A Tektronix range may claim a vast stretch of zeros, which is sound but slow to make.
      for (asection &section : file->sections)
        if (section.size < 1 << 20) contents_of(section);
      EXPECT_TRUE(orx_canonicalize_symtab(*file)) << damaged;
    }
  }
}

} // namespace
