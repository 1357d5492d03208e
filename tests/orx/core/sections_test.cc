/*
 * Checks how a file keeps its sections: lookup by name, list order, the bounds of reads and
 * writes, and contents that are compressed or cached. Sections are made by hand in a toy file, or
 * in an input opened from memory whose bytes are the contents of one section, and are then queried
 * through the library. The tests of renaming and of the first lookup compare the answers with a
 * model kept beside the file. Opening the next input ends the previous one, so bytes needed from
 * it are copied out first.
 */
#include "libquarn/format.h"
#include "orx/core/compression.h"
#include "orx/fixture.h"

#include <deque>
#include <map>

namespace {

using namespace std::literals;

class sections : public orx_fixture {
protected:
  /// A file that is one section, as a format's reader would make it.
  asection &whole_file(std::string_view name, std::string_view stored, object_flags flags = {}) {
    // Assigning here destroys the previous input, so a section returned by an earlier call must
    // not be used after this one.
    input = orx_openr_memory(toys, "in", bytes_of(stored));
    input->flags |= flags;
    asection &section = *orx_make_section_with_flags(*input, name, SEC_HAS_CONTENTS | SEC_DEBUGGING);
    section.size = stored.size();
    return section;
  }

  std::string order() const {
    std::string names;
    for (const asection &section : file.sections) names += section.name;
    return names;
  }

  orx file{toys, "file", toy};
  std::unique_ptr<orx> input;
};

TEST_F(sections, are_found_by_name_whenever_they_were_made) {
  asection *first = orx_make_section(file, ".text");
  EXPECT_EQ(first->id, 16);
  // A taken name is refused here, while the old way hands back the existing section. The reserved
  // "*UND*" follows the same pattern, with the shared undefined section as the answer.
  EXPECT_EQ(orx_make_section(file, ".text"), nullptr);
  EXPECT_EQ(orx_make_section_old_way(file, ".text"), first);
  EXPECT_EQ(orx_make_section(file, "*UND*"), nullptr);
  EXPECT_EQ(orx_make_section_old_way(file, "*UND*"), orx_und_section_ptr);

  asection *second = orx_make_section_anyway_with_flags(file, ".text", SEC_LINKER_CREATED);
  EXPECT_EQ(orx_get_next_section_by_name(*first), second);
  EXPECT_EQ(orx_get_linker_section(file, ".text"), second);

  // The rename takes the section out of the ".text" chain, so the lookup falls to its namesake and
  // its own link to a next one is gone.
  orx_rename_section(*first, ".text.5");
  EXPECT_EQ(orx_get_section_by_name(file, ".text"), second);
  EXPECT_EQ(orx_get_next_section_by_name(*first), nullptr);
  // The search starts at 5, but ".text.5" was taken by the rename above, so it settles on 6 and
  // leaves the counter one past it, at 7.
  int count = 5;
  EXPECT_EQ(orx_get_unique_section_name(file, ".text", &count), ".text.6");
  EXPECT_EQ(count, 7);
}

// The first lookup in a file may go through its sections one by one, and later ones through the index of names; both
// must give the first section of the name, one that was taken off the list included, and link its namesakes.
TEST_F(sections, are_found_alike_by_the_first_lookup_and_by_later_ones) {
  // Each name gets a fresh file, because a file has just one first lookup. Asking for the missing
  // "c" first must leave the namesakes linked as well.
  for (const std::string_view first_asked : {"a", "b", "c"}) {
    orx fresh{toys, "fresh", toy};
    asection *a = orx_make_section_anyway(fresh, "a");
    asection *b = orx_make_section_anyway(fresh, "b");
    asection *later_a = orx_make_section_anyway(fresh, "a");
    fresh.sections.remove(*b);
    const std::map<std::string_view, asection *> expected = {{"a", a}, {"b", b}, {"c", nullptr}};

    EXPECT_EQ(orx_get_section_by_name(fresh, first_asked), expected.at(first_asked)) << first_asked;
    EXPECT_EQ(orx_get_next_section_by_name(*a), later_a) << first_asked;
    for (const auto &[name, section] : expected) EXPECT_EQ(orx_get_section_by_name(fresh, name), section) << name;
    EXPECT_EQ(orx_get_next_section_by_name(*b), nullptr);
  }
}

TEST_F(sections, keep_their_order_among_namesakes_through_many_renames) {
  // The order of the specification: a later namesake goes right behind the first, a renamed section in front.
  std::map<std::string_view, std::vector<asection *>> expected;
  // Names are held as views by the map keys, so the strings must not move. A deque leaves its
  // elements in place when it grows at the end; a vector would not.
  std::deque<std::string> names;
  std::vector<asection *> made;
  for (int i = 0; i < 3000; ++i) {
    const std::string_view name = names.emplace_back(format("s%d", i % 1000));
    asection *section = orx_make_section_anyway(file, name);
    made.push_back(section);
    std::vector<asection *> &chain = expected[name];
    // The three sections named s0 are made at 0, 1000 and 2000, and their chain becomes 0, then 0
    // 1000, then 0 2000 1000.
    chain.insert(chain.empty() ? chain.end() : chain.begin() + 1, section);
    // A lookup halfway makes sure that sections added after the first lookup are found too.
    if (i == 1500) ASSERT_EQ(orx_get_section_by_name(file, "s7"), expected["s7"].front());
  }
  // Some names lose all their sections.
  for (int i = 0; i < 3000; ++i) {
    // Renames all sections of s0 to s299. Of the three sections of each higher name exactly one is
    // renamed, since their numbers n, n + 1000 and n + 2000 leave different remainders by 3.
    if (i % 3 != 0 && i % 1000 >= 300) continue;
    const std::string_view name = names.emplace_back(format("r%d", i % 700));
    // This must come before the rename, while the section still carries the name whose chain it
    // leaves.
    std::erase(expected[made[i]->name], made[i]);
    orx_rename_section(*made[i], name);
    std::vector<asection *> &chain = expected[name];
    chain.insert(chain.begin(), made[i]);
  }

  // Chains that were emptied stay in the map, so the lookup of a name without sections is checked
  // to give null.
  for (const auto &[name, chain] : expected) {
    std::vector<asection *> found;
    for (asection *at = orx_get_section_by_name(file, name); at; at = orx_get_next_section_by_name(*at))
      found.push_back(at);
    ASSERT_EQ(found, chain) << name;
  }
}

TEST_F(sections, can_be_reordered_even_during_a_walk) {
  asection &a = *orx_make_section(file, "a"), &b = *orx_make_section(file, "b"), &c = *orx_make_section(file, "c");
  // Removes the section the loop stands on, so the walk must still find its way to the next one.
  for (asection &section : file.sections)
    if (&section != &b) file.sections.remove(section);
  EXPECT_EQ(order(), "b");
  EXPECT_TRUE(file.sections.contains(b) && !file.sections.contains(a) && !file.sections.contains(c));
  file.sections.insert_after(b, a);
  file.sections.insert_before(b, c);
  EXPECT_EQ(order(), "cba");
  EXPECT_TRUE(file.sections.last() == &a && file.sections.size() == 3);
}

TEST_F(sections, are_read_in_place_and_within_their_bounds) {
  asection &section = whole_file(".data", "0123456789abcdef");
  // Equal pointers show that the contents are a view of the file's image, not a copy.
  EXPECT_EQ(orx_get_full_section_contents(section)->data(), input->image.data());
  byte_vector word(4);
  EXPECT_TRUE(orx_get_section_contents(section, word, 12));
  EXPECT_EQ(as_text(word), "cdef");
  // Four bytes from 12 end exactly at 16; from 13 they would end at 17. An offset of ~0 plus 4
  // would wrap round to 3, so a check on the bare sum would let it through. An empty read at the
  // very end is allowed.
  EXPECT_FALSE(orx_get_section_contents(section, word, 13));
  EXPECT_FALSE(orx_get_section_contents(section, word, ~0ULL));
  EXPECT_TRUE(orx_get_section_contents(section, {}, 16));

  section.size = 0xffffffff;
  EXPECT_EQ(contents_of(section), "<File truncated>");
  // Without SEC_HAS_CONTENTS the contents are zeros that owe nothing to the file's length, so the
  // huge size now fails on memory instead. A nonzero rawsize then takes the place of size, and two
  // zeros come back.
  section.flags = SEC_ALLOC;
  EXPECT_EQ(contents_of(section), "<Memory exhausted>");
  section.rawsize = 2;
  EXPECT_EQ(contents_of(section), "\0\0"sv);
}

TEST_F(sections, are_fixed_by_the_first_write) {
  auto output = create(toys, "out");
  asection &section = *orx_make_section(*output, ".data");
  section.size = 4;
  EXPECT_FALSE(orx_set_section_contents(section, bytes_of("ab")));
  EXPECT_EQ(orx_get_error(), orx_error_no_contents);
  section.flags = SEC_HAS_CONTENTS;
  // Two bytes at 3 would end at 5 in a section of 4. The write at 2 just fits, and the two bytes
  // before it read as zeros.
  EXPECT_FALSE(orx_set_section_contents(section, bytes_of("ab"), 3));
  EXPECT_TRUE(orx_set_section_contents(section, bytes_of("ab"), 2));
  EXPECT_EQ(contents_of(section), "\0\0ab"sv);
  // Both calls must fail: after the first successful write neither sizes nor the set of sections
  // may change.
  EXPECT_FALSE(orx_set_section_size(section, 8) || orx_make_section(*output, ".late"));
}

TEST_F(sections, compressed_ones_are_inflated_and_checked_against_their_header) {
  // A zlib stream of one stored block, "abc", and its Adler-32.
  const std::string stream = "\x78\x01\x01\x03\x00\xfc\xff"s + "abc\x02\x4d\x01\x27";
  // The header is "ZLIB" and the inflated size in eight bytes, highest first. The s suffix keeps
  // the zeros, at which a plain C string would end.
  const auto header = [](char size) { return "ZLIB\0\0\0\0\0\0\0"s + size; };
  const struct {
    std::string stored;
    std::string_view contents;
  } cases[] = {{header(3) + stream, "abc"},
               {header(6) + stream + stream, "abcabc"},
               {header(4) + stream, "<Bad value>"},
               {header(2) + stream, "<Bad value>"},
               {header(3) + stream.substr(0, 12), "<Bad value>"}};
  for (const auto &[stored, contents] : cases) {
    asection &section = whole_file(".zdebug_info", stored, ORX_DECOMPRESS);
    // Succeeds for the bad cases too, since a wrong size or a cut stream shows up when the
    // contents are read. The last case keeps 12 of the stream's 14 bytes: all the data, but half
    // the checksum. Two streams in a row count as one section.
    ASSERT_TRUE(orx_apply_section_compression(section));
    EXPECT_EQ(orx_get_section_by_name(*input, ".debug_info"), &section);
    EXPECT_EQ(contents_of(section), contents);
  }

  // The size field reads 0x100000000 here, for a section of 26 bytes, and is turned down before
  // anything is inflated.
  EXPECT_FALSE(
      orx_apply_section_compression(whole_file(".zdebug_x", "ZLIB\0\0\0\1\0\0\0\0"s + stream, ORX_DECOMPRESS)));
  EXPECT_EQ(messages, "in: unable to initialize decompress status for section .zdebug_x|");
  // The four letters alone do not make a section compressed, as a string section may hold them as
  // text.
  EXPECT_FALSE(orx_is_section_compressed(whole_file(".debug_str", "ZLIB is a library")));
}

TEST_F(sections, plain_debugging_ones_are_compressed_on_request) {
  const std::string plain(100000, 'x');
  asection &section = whole_file(".debug_line", plain, ORX_COMPRESS);
  ASSERT_TRUE(orx_apply_section_compression(section));
  EXPECT_EQ(section.name, ".zdebug_line");
  const std::string stored = contents_of(section);
  // 100000 is 0x186a0, which fills the last three of the eight size bytes.
  EXPECT_TRUE(stored.starts_with("ZLIB\0\0\0\0\0\x01\x86\xa0"sv));

  asection &again = whole_file(".zdebug_line", stored, ORX_DECOMPRESS);
  ASSERT_TRUE(orx_apply_section_compression(again));
  EXPECT_EQ(contents_of(again), plain);
}

TEST_F(sections, cached_contents_are_what_later_reads_return) {
  const std::string stream = "\x78\x01\x01\x03\x00\xfc\xff"s + "abc\x02\x4d\x01\x27";
  const struct {
    std::string_view name;
    std::string stored;
    object_flags flags;
    std::string_view before;
    compress_status_type sized, cached;
  } cases[] = {
      {".zdebug_info", "ZLIB\0\0\0\0\0\0\0\3"s + stream, ORX_DECOMPRESS, "abc", DECOMPRESS_SECTION_SIZED,
       COMPRESS_SECTION_DONE},
      {".debug_info", "xyz", {}, "xyz", COMPRESS_SECTION_NONE, COMPRESS_SECTION_NONE},
  };
  for (const auto &c : cases) {
    asection &section = whole_file(c.name, c.stored, c.flags);
    ASSERT_TRUE(orx_apply_section_compression(section));
    std::string before(3, '?');
    // Reading into the caller's buffer leaves no cache behind: the status stays as it was and
    // SEC_IN_MEMORY is not set.
    ASSERT_TRUE(
        orx_get_full_section_contents(section, byte_span(reinterpret_cast<uint8_t *>(before.data()), before.size())));
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(section.compress_status, c.sized) << c.name;
    EXPECT_TRUE(section.flags.none(SEC_IN_MEMORY));

    std::string kept = "ABC";
    // The section keeps a view of this buffer, as the change to kept[1] shows, so the buffer must
    // outlive later reads. A compressed section moves to COMPRESS_SECTION_DONE, so that the plain
    // bytes are not inflated again.
    orx_cache_section_contents(section, byte_span(reinterpret_cast<uint8_t *>(kept.data()), kept.size()));
    EXPECT_EQ(section.compress_status, c.cached) << c.name;
    EXPECT_TRUE(section.flags.any(SEC_IN_MEMORY));
    EXPECT_EQ(contents_of(section), "ABC");
    kept[1] = 'b';
    EXPECT_EQ(contents_of(section), "AbC");
  }
}

} // namespace
