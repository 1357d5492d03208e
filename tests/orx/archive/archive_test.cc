/*
 * Writes archives through the library and compares them byte for byte with text built by hand, and
 * reads hand-built ones back as lists of members and symbols. The formats are toys, whose objects
 * are short strings such as "T:aXb", so that offsets can be worked out on paper. The fixture keeps
 * the files it opens until the test ends, because archives and their member lists refer to them by
 * bare pointer. The last tests feed in cut and altered archives and run under a tight limit on
 * open files.
 */
#include <random>
#include <sys/resource.h>

#include "orx/archive/member_header.h"
#include "orx/fixture.h"

namespace {

using namespace std::literals;

// The fields add up to 60 bytes: 16 for the name, 32 for date, owner, group and mode, 10 for the
// size and 2 for the end mark. Longer text is not cut, but shifts what follows.
std::string header(std::string_view name, std::string_view size,
                   std::string_view status = "0           0     0     644") {
  return format("%-16s%-32s%-10s`\n", name, status, size);
}

// The size field has the true length; the newline that makes odd data even is not counted.
std::string member(std::string_view name, std::string_view data,
                   std::string_view status = "0           0     0     644") {
  return header(name, std::to_string(data.size()), status).append(data).append(data.size() % 2, '\n');
}

const std::string magic = "!<arch>\n";
const std::string thin_magic = "!<thin>\n";

// The map and the table take 8 + (60 + 22) + (60 + 26) = 0xb0 bytes, and the first member 60 + 6 more.
const std::string system_v_archive = magic +
                                     member("/",
                                            "\0\0\0\3\0\0\0\xb0\0\0\0\xb0\0\0\0\xf2"
                                            "a\0b\0c\0"sv,
                                            "0           0     0     0") +
                                     member("//", "averyveryverylongname.o/\n\n", "") + member("short.o/", "T:aXb") +
                                     member("/0", "T:c");

// Here they take 8 + (60 + 28) + (60 + 18) = 0xae.
const std::string bsd_archive = magic +
                                member("__.SYMDEF",
                                       "\0\0\0\x10\0\0\0\0\0\0\0\xae\0\0\0\2\0\0\0\xee\0\0\0\4"
                                       "a\0c\0"sv,
                                       "0           0     0") +
                                member("ARFILENAMES/", "sixteen_letter.o\n\n", "") + member("short.o", "B:a") +
                                member(" 0", "B:c");

class archives : public orx_fixture {
protected:
  /// "name=contents" for each member, and what ended the walk if that was not the end.
  static std::string listing(orx *archive) {
    if (!archive) return "<" + orx_errmsg() + ">";
    std::string text;
    // The walk returns null both at the end and on an error, and only the error code tells them
    // apart. Members read before an error stay in the text.
    for (orx *each = nullptr; (each = orx_openr_next_archived_file(*archive, each));)
      format_to(text, "%s=%s ", each->filename, as_text(each->image));
    return orx_get_error() == orx_error_no_more_archived_files ? text : text + "<" + orx_errmsg() + ">";
  }

  static std::string index(orx &archive) {
    std::string text;
    for (size_t i = 0; const carsym &symbol : orx_archive_map(archive)) {
      const orx *home = orx_get_elt_at_index(archive, i++);
      format_to(text, "%s:%s ", symbol.name, home ? home->filename : "?");
    }
    return text;
  }

  // The result is owned by `held_` and stays valid for the whole test; it is null when the file
  // cannot be opened.
  orx *input(std::string_view path, std::string_view text, orx_target_name target = {}) {
    put_file(path, text);
    return held_.emplace_back(orx_openr(toys, path, target)).get();
  }

  orx *open_archive(std::string_view path) {
    orx *file = held_.emplace_back(orx_openr(toys, path)).get();
    return file && orx_check_format(*file, orx_archive) ? file : nullptr;
  }

  // Each call overwrites the same "in.a", which the thin archives below refer to by that name.
  orx *archive_of(std::string_view text) {
    put_file("in.a", text);
    return open_archive("in.a");
  }

  struct choices {
    std::string_view target = "toy";
    bool thin = false;
    // Deterministic output puts zeros in place of dates and owners, which makes exact comparison
    // possible.
    object_flags flags = ORX_DETERMINISTIC_OUTPUT;
  };

  std::string write(std::string_view path, std::vector<orx *> members, const choices &how) {
    auto archive = create(toys, path, how.target, orx_archive);
    archive->has_armap = true;
    archive->is_thin_archive = how.thin;
    archive->flags |= how.flags;
    orx_set_archive_members(*archive, std::move(members));
    return orx_close(std::move(archive)) ? file_text(path) : "<" + orx_errmsg() + ">";
  }

private:
  std::vector<std::unique_ptr<orx>> held_;
};

TEST_F(archives, system_v_is_written_exactly_and_read_back) {
  EXPECT_EQ(write("lib.a", {input("short.o", "T:aXb"), input("averyveryverylongname.o", "T:c")}, {}), system_v_archive);
  orx *archive = open_archive("lib.a");
  EXPECT_EQ(archive->xvec, &toy);
  EXPECT_EQ(listing(archive), "short.o=T:aXb averyveryverylongname.o=T:c ");
  EXPECT_EQ(index(*archive), "a:short.o b:short.o c:averyveryverylongname.o ");
  // Symbols a and b both come from short.o, and asking twice gives the same object, not a second
  // copy.
  EXPECT_EQ(orx_get_elt_at_index(*archive, 0), orx_get_elt_at_index(*archive, 1));
  EXPECT_EQ(orx_stat_arch_elt(*orx_get_elt_at_index(*archive, 0))->mode, 0644U);
  orx_close_member(*orx_get_elt_at_index(*archive, 0));
  EXPECT_EQ(orx_get_elt_at_index(*archive, 0)->filename, "short.o");
}

TEST_F(archives, bsd_is_written_exactly_and_goes_to_the_format_of_its_members) {
  const std::vector<orx *> members = {input("short.o", "B:a"), input("sixteen_letter.o", "B:c", "bsd-toy")};
  EXPECT_EQ(write("lib.a", members, {.target = "bsd-toy"}), bsd_archive);
  orx *archive = open_archive("lib.a");
  EXPECT_EQ(archive->xvec, &bsd_toy);
  EXPECT_EQ(index(*archive), "a:short.o c:sixteen_letter.o ");

  EXPECT_TRUE(write("old.a", {input("averyveryverylongname.o", "T:c"), input("short.o", "T:aXb")},
                    {.flags = ORX_DETERMINISTIC_OUTPUT | ORX_TRADITIONAL_FORMAT})
                  .ends_with(member("averyveryverylo/", "T:c") + member("short.o/", "T:aXb")));
  const std::string dated = write("old.a", members, {.target = "bsd-toy", .flags = ORX_TRADITIONAL_FORMAT});
  archive = open_archive("old.a");
  EXPECT_EQ(listing(archive), "short.o=B:a sixteen_letter.=B:c ");
  // The date of the map stands at 8 + 16 = 24. It has to be later than the file's own time, or the
  // map would count as out of date.
  EXPECT_GT(std::stoll(dated.substr(24, 12)), orx_get_mtime(*archive));
}

TEST_F(archives, a_name_that_fits_the_header_ends_with_the_pad_character) {
  const struct {
    std::string_view target, name;
    object_flags flags;
    std::string_view field;
  } cases[] = {
      {"toy", "short.o", {}, "short.o/        "},
      {"toy", "fifteen_chars.o", {}, "fifteen_chars.o/"},
      {"toy", "averyveryverylongname.o", ORX_TRADITIONAL_FORMAT, "averyveryverylo/"},
      {"bsd-toy", "fifteen_chars.o", {}, "fifteen_chars.o "},
      {"bsd-toy", "sixteen_letter.o", ORX_TRADITIONAL_FORMAT, "sixteen_letter. "},
  };
  for (const auto &[target, name, flags, field] : cases) {
    // Text is no object, so there is no map, and the one member's header follows the magic. The pad character is
    // that of the member's own format.
    const std::string written =
        write("names.a", {input(name, "text", target)}, {.target = target, .flags = ORX_DETERMINISTIC_OUTPUT | flags});
    EXPECT_EQ(written, magic + member(field, "text")) << target << " " << name;
  }
}

TEST_F(archives, the_date_of_a_bsd_map_can_be_renewed_in_place) {
  put_file("lib.a", bsd_archive);
  auto archive = orx_fopen(toys, "lib.a", {}, both_direction);
  ASSERT_TRUE(orx_check_format(*archive, orx_archive));
  // The time is taken before the update, which itself writes to the file. The update returns false
  // here, although it has put the new date, 60 seconds past this time, in place.
  const int64_t modified = orx_get_mtime(*archive);
  EXPECT_FALSE(orx_update_armap_timestamp(*archive));
  ASSERT_TRUE(orx_close(std::move(archive)));
  EXPECT_EQ(file_text("lib.a"), std::string(bsd_archive).replace(24, 12, format("%-12d", modified + 60)));
}

TEST_F(archives, other_layouts_are_read) {
  const std::string object = member("x.o/", "T:a");
  // The offset in each map is where x.o begins: 8 + 60 + 18 = 0x56 for the map with 8-byte
  // numbers, 8 + 70 + 62 = 0x8c where a second map follows the first, and 8 + 60 + 20 + 18 = 0x6a
  // where the map's own name takes the first 20 bytes of its data.
  const std::pair<std::string, std::string_view> cases[] = {{member("/SYM64/", "\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\x56"
                                                                               "a\0"sv),
                                                             "a:x.o "},
                                                            {member("/", "\0\0\0\1\0\0\0\x8c"
                                                                         "a\0"sv) +
                                                                 member("/", "??"),
                                                             "a:x.o "},
                                                            {member("#1/20", "__.SYMDEF SORTED\0\0\0\0"
                                                                             "\0\0\0\x08\0\0\0\0\0\0\0\x6a\0\0\0\2"
                                                                             "a\0"sv),
                                                             "a:x.o "},
                                                            {"", ""}};
  for (const auto &[prologue, symbols] : cases) {
    orx *archive = archive_of(magic + prologue + object);
    ASSERT_EQ(listing(archive), "x.o=T:a ");
    EXPECT_EQ(index(*archive), symbols);
  }
  EXPECT_EQ(listing(archive_of(magic)), "");
}

TEST_F(archives, rewritten_headers_describe_what_is_written) {
  // The name fills the first 8 bytes of the data, so the old header says 13. The new one has the
  // name in its field and says 5, but keeps the date, owner and mode.
  orx *old = archive_of(magic + member("#1/8", "a b.txt\0text!"sv, "77          5     6     600"));
  ASSERT_EQ(listing(old), "a b.txt=text! ");
  // There is no object among the members, so there is no map.
  EXPECT_EQ(write("new.a", {orx_openr_next_archived_file(*old, nullptr)}, {}),
            magic + member("a b.txt/", "text!", "77          5     6     600"));

  write("bsd.a", {input("a b.o", "B:a")}, {.target = "bsd-toy"});
  EXPECT_EQ(listing(open_archive("bsd.a")), "a b.o=B:a ");

  member_header fresh;
  // An owner of 7 digits does not fit its field of 6 and becomes 0, while a group of 6 digits
  // fills its field. A size of 11 digits is an error instead, since a wrong size would misplace
  // all that follows.
  fresh.set_owner(1234567, 123456);
  EXPECT_EQ(fresh.text().substr(28, 12), "0     123456");
  EXPECT_FALSE(fresh.set_size(12345678901));
  EXPECT_EQ(orx_get_error(), orx_error_file_too_big);
}

TEST_F(archives, thin_ones_lead_from_their_own_directory_to_files_and_into_archives) {
  std::filesystem::create_directories("lib/sub");
  orx *nested = archive_of(system_v_archive);
  const std::vector<orx *> members = {input("lib/sub/x.o", "T:x"), orx_get_elt_at_index(*nested, 0),
                                      orx_get_elt_at_index(*nested, 2)};
  // Names are stored relative to the archive's directory. The first takes 9 bytes, so "../in.a/"
  // is at 9, and "/9:176" means the member whose header is at 176 = 0xb0 in that archive. Headers
  // follow each other directly, as a thin archive has no member data.
  for (const std::string &path : {"lib/t.a"s, std::filesystem::absolute("lib/t.a").string()})
    EXPECT_TRUE(write(path, members, {.thin = true})
                    .ends_with(member("//", "sub/x.o/\n../in.a/\n", "") + header("/0", "3") + header("/9:176", "5") +
                               header("/9:242", "3")));
  orx *thin = open_archive("lib/t.a");
  EXPECT_EQ(listing(thin), "lib/sub/x.o=T:x short.o=T:aXb averyveryverylongname.o=T:c ");
  EXPECT_EQ(index(*thin), "x:lib/sub/x.o a:short.o b:short.o c:averyveryverylongname.o ");
}

TEST_F(archives, a_member_can_be_an_archive) {
  orx *inner = orx_openr_next_archived_file(*archive_of(magic + member("inner.a/", system_v_archive)), nullptr);
  ASSERT_TRUE(orx_check_format(*inner, orx_archive));
  EXPECT_EQ(listing(inner), "short.o=T:aXb averyveryverylongname.o=T:c ");
  // Positions count from the start of the outer file: 8 + 60 to the inner archive, 0xb0 to its
  // first header and 60 more to the data.
  EXPECT_EQ(orx_get_elt_at_index(*inner, 0)->origin, 68U + 0xb0 + 60);
}

TEST_F(archives, damage_is_a_malformed_archive) {
  // Its one member, at 8 + 60 + 6 = 74, leads into in.a. The last case below leads from in.a back
  // to here, so that following the two would go round in a circle.
  put_file("other.a", thin_magic + member("//", "in.a/\n") + header("/0:74", "0"));
  // In two of the maps the count times the size of an entry wraps to 0: 0x40000000 * 4 in 32 bits
  // and 0x2000000000000000 * 8 in 64. A check of the product alone would let them pass.
  for (const std::string &damaged : {
           magic + member("//", "name.o/\n") + member("/9999", "x"),
           magic + header("x.o/", "-60") + "xx",
           magic + header("x.o/", "9999999999") + "xx",
           magic + header("x.o/", "none"),
           magic + header("#1/8", "4") + "12345678",
           magic + member("/", "\x40\0\0\0"sv),
           magic + member("/", "\0\0\0\2\0\0\0\0\0\0\0\0"
                               "a\0"sv),
           magic + member("/SYM64/", "\x20\0\0\0\0\0\0\0"sv),
           magic + member("__.SYMDEF", "\0\0\0\x08\0\0\0\x40\0\0\0\0\0\0\0\2"
                                       "a\0"sv),
           thin_magic + member("//", "absent.o/\n") + header("/0", "0"),
           thin_magic + member("//", "./in.a/\n") + header("/0", "0"),
           thin_magic + member("//", "other.a/\n") + header("/0:74", "0"),
       })
    EXPECT_EQ(listing(archive_of(damaged)), "<Malformed archive>") << damaged;
  // A BSD map whose count does not fit is most likely in the other byte order, which another format may read.
  EXPECT_EQ(listing(archive_of(magic + member("__.SYMDEF", "\x10\0\0\0\0\0\0\0\0\0\0\0"sv) + member("x.o/", "T:a"))),
            "<File format not recognized>");
}

TEST_F(archives, every_truncation_gives_whole_members_or_an_error) {
  const std::string thin =
      write("thin.a", {input("x.o", "T:x"), input("averyveryverylongname.o", "T:c")}, {.thin = true});
  for (const std::string &whole : {system_v_archive, bsd_archive, thin}) {
    const std::string all = listing(archive_of(whole));
    ASSERT_EQ(std::ranges::count(all, '='), 2) << all;
    for (size_t size = 0; size < whole.size(); ++size) {
      const auto archive = recognise(toys, whole.substr(0, size), orx_archive);
      const std::string some = listing(archive.get());
      // What comes before the error must be a beginning of the full list, so a member cut short
      // may not appear with part of its data.
      EXPECT_TRUE(all.starts_with(some.substr(0, some.find('<')))) << size << ": " << some;
      if (archive) index(*archive);
    }
  }
}

TEST_F(archives, damaged_bytes_give_members_or_an_error) {
  // The fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (const std::string &whole : {system_v_archive, bsd_archive}) {
    for (int round = 0; round < 3000; ++round) {
      std::string damaged = whole;
      for (int change = 0; change < 2; ++change)
        damaged[random() % damaged.size()] = "0123456789 /#`\n\xff\0"sv[random() % 17];
      const auto archive = recognise(toys, damaged, orx_archive);
      // Damage is either not taken for an archive at all, or found to be one.
      const std::string found = listing(archive.get());
      // Without an error `find` gives npos, which `substr` would reject with an exception; the
      // size gives an empty ending.
      const std::string_view ending = std::string_view(found).substr(std::min(found.find('<'), found.size()));
      EXPECT_TRUE(ending.empty() || ending == "<Malformed archive>" || ending == "<File format not recognized>")
          << ending;
      if (archive) index(*archive);
    }
  }
}

TEST_F(archives, thousands_of_members_need_no_descriptors) {
  constexpr size_t count = 5000;
  rlimit limit = {};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  // Just the soft limit is lowered. The hard limit stays, since an ordinary process could not
  // raise it again, and the old values are put back at the end because the limit holds for the
  // whole process.
  const rlimit tight = {32, limit.rlim_max};
  ::setrlimit(RLIMIT_NOFILE, &tight);
  std::vector<orx *> members;
  for (size_t i = 0; i < count; ++i) members.push_back(input(format("%u.o", i), "T:a"));
  for (const bool thin : {false, true}) {
    write("big.a", members, {.thin = thin});
    EXPECT_EQ(std::ranges::count(listing(open_archive("big.a")), '='), count);
  }
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace
