// Stab strings, through the reader, the printer and the writer.
#include "corvel/debuginfo/printers/printers.h"
#include "corvel/debuginfo/stabs/reader.h"
#include "corvel/debuginfo/stabs/writer.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

/// A unit that has defined int as type 1, read from the lines of `text`.
struct unit {
  // Each line of `text` becomes one N_LSYM stab. After the first failure `ok` stays false, so
  // later stabs and finish_stab are skipped.
  explicit unit(std::string_view text) {
    const auto add = [&](uint8_t type, std::string_view string) { ok = ok && reader.parse_stab({type, 0, 0, string}); };
    add(N_SO, "u.c");
    add(N_LSYM, "int:t1=r1;-2147483648;2147483647;");
    for (stab_cursor in(model.savestring(text)); !in.at_end(); in.next()) add(N_LSYM, in.take(in.rest().find('\n')));
    ok = ok && reader.finish_stab();
  }

  // Reads back what written() produced. Each record holds an offset into the string section, which
  // is added to the start of the saved copy.
  explicit unit(const stab_sections &sections) {
    const auto *strings = model.savestring(as_text(sections.strings)).data();
    for (byte_reader in(sections.entries); ok && in.remaining() > 0;) {
      const auto record = stab_record::decode(in);
      ok = reader.parse_stab({record.type, record.desc, record.value, strings + record.strx});
    }
    ok = ok && reader.finish_stab();
  }

  /// What follows the definition of int, on one line.
  std::string declarations() {
    output_stream out;
    // A failed read and a failed print give the same answer; printing is not tried after a failed
    // read.
    if (!ok || !print_debugging_info(out, model)) return "(failed)";
    constexpr std::string_view first = "typedef int32 int;\n";
    std::string text = out.buffer().substr(out.buffer().find(first) + first.size());
    std::ranges::replace(text, '\n', ' ');
    return std::string(ascii::trim(text));
  }

  // Empty when writing fails, so a test that calls value() on it throws instead of going on.
  std::optional<stab_sections> written() { return write_stabs_in_sections_debugging_info(model, "o", byte_order::big); }

  // `model` must stay declared before `reader`, whose initializer takes it.
  debug_handle model;
  stab_reader reader{model, stab_origin::sections, {}, 0};
  bool ok = true;
};

// `stabs` owns its text because some rows are built at run time; `expected` is only a view, so it
// needs text that outlives the row, such as a literal.
struct example {
  std::string stabs;
  std::string_view expected;
};

// The bounds of a range decide its type. 0 to 65535 needs 16 bits and gives uint16; 0 to -1 gives
// uint32, or uint64 under the name `long long unsigned int`. With an upper bound of 0, a positive
// lower bound is a size in bytes: `r1;12;0` is a float of 96 bits, while `r2;8;0`, a range of
// itself, is complex. Array bounds are inclusive, so `0;9` prints as [10], and a lower bound other
// than 0 is shown, as in [1:5].
const example lasting_types[] = {
    {"x:t2=r2;0;65535;", "typedef uint16 x;"},
    {"x:t2=r2;0;-1;", "typedef uint32 x;"},
    {"long long unsigned int:t2=r2;0;-1;", "typedef uint64 long long unsigned int;"},
    {"x:t2=r2;0;01777777777777777777777;", "typedef uint64 x;"},
    {"x:t2=r2;01000000000000000000000;0777777777777777777777;", "typedef int64 x;"},
    {"x:t2=r1;12;0;", "typedef float96 x;"},
    {"x:t2=r2;8;0;", "typedef complex double x;"},
    {"x:t2=r1;2;5;", "typedef range (int):2:5 x;"},
    {"x:t2=buc1;0;8;", "typedef uint8 x;"},
    {"x:t2=ar1;0;1;R1;4;", "typedef float x[2];"},
    {"x:t2=*ar0;0;9;1", "typedef int (*x)[10];"},
    {"x:t2=ar1;1;5;ar1;0;A3;1", "typedef int x[1:5][];"},
    {"x:t2=@S;ar1;0;3;1", "typedef int x[4] /* string */;"},
    {"x:t2=@S;Sea:0,b:4,;", "typedef set { enum { a, b = 4 } }/* bitstring */ x;"},
    {"x:t2=*f&kB1", "typedef int volatile const &(*x) (/* unknown */);"},
    {"x:t2=@1,1", "typedef int int::x;"},
    {"x:t2=*3\n:t3=r3;0;255;", "typedef uint8 *x;"},
    {"x:t2=u4a:1,0,0;;", "typedef union %anon1 { /* size 4 */  /* ignore */:   int a; /* bitpos 0 */ } x;"},
    {"x:t2=s4p:*2,0,32;;", "typedef struct %anon1 { /* size 4 */   x *p; /* bitsize 32, bitpos 0 */ } x;"},
    {"x:t2=*2", "typedef x *x;"},
    {"a:T2=ep:0,;\nb:T3=eq:0,;\nx:G3\ny:G2", "enum a { p }; enum b { q }; enum b x /* 0x0 */; enum a y /* 0x0 */;"},
    {"k:c=i4294967295\nf:c=r2.5\ne:c=e1,5", "const int k = -1; const double f = 2.5; const int e = 5;"},
};

TEST(stabs, types_print_alike_before_and_after_being_written) {
  for (const auto &[stabs, expected] : lasting_types) {
    unit original(stabs);
    EXPECT_EQ(original.declarations(), expected) << stabs;
    // The copy's text is also cut after the typedef of int, so that definition has to survive the
    // writing too.
    EXPECT_EQ(unit(original.written().value()).declarations(), expected) << stabs;
  }
}

// A range with a size for its lower bound reads as a float when it refers to another type, but as
// complex when it refers to itself. This model names no int that the float could refer to, and the
// kind must survive all the same.
TEST(stabs, a_float_that_comes_before_any_int_stays_a_float) {
  debug_handle model;
  model.debug_set_filename("u.c");
  model.debug_name_type("real", model.debug_make_float_type(8));
  const unit copy(write_stabs_in_sections_debugging_info(model, "o", byte_order::big).value());
  // The model is asked directly because declarations() expects a typedef of int to cut after.
  EXPECT_EQ(debug_get_type_kind(copy.model.debug_find_named_type("real")), DEBUG_KIND_FLOAT);
}

// An unnamed pointer to itself, `G2=*2`, has nothing to print at its end, whereas `x:t2=*2` above
// can stop at the name `x`. The `::` inside `m<a::b>` must not be taken for the end of the tag.
TEST(stabs, what_is_never_defined_or_leads_in_a_circle_is_undefined) {
  const example examples[] = {
      {"x:G(0,2000000000)", "<undefined> x /* 0x0 */;"},
      {"x:G2=*2", "<undefined> **x /* 0x0 */;"},
      {"x:G2=3\n:t3=2", "<undefined> x /* 0x0 */;"},
      {"x:G*xum<a::b>:", "union m<a::b> /* id 0 */ *x /* 0x0 */; union m<a::b> { /* id 0 */ };"},
      {"e:T2=xee:", "enum e; enum e { /* undefined */ };"},
  };
  for (const auto &[stabs, expected] : examples) EXPECT_EQ(unit(stabs).declarations(), expected) << stabs;
}

TEST(stabs, references_to_enumerations_that_are_never_defined_keep_their_own_tags) {
  unit original("x:G*xea:\ny:G*xeb:\nz:G*xea:");
  // Only the start is compared, which leaves open what is printed after the three variables.
  const std::string declared = "enum a *x /* 0x0 */; enum b *y /* 0x0 */; enum a *z /* 0x0 */;";
  EXPECT_TRUE(original.declarations().starts_with(declared)) << original.declarations();
  unit copy(original.written().value());
  EXPECT_TRUE(copy.declarations().starts_with(declared)) << copy.declarations();
}

// In `sT1N21e`, `s` is int16, `T1` repeats the first argument and `N21` repeats it twice more,
// which makes four before the ellipsis. `A3_` holds the highest index, hence [4]. Of the qualified
// name `Q21B1C` only the last part, `C`, is kept.
const example mangled_arguments[] = {
    {"UcPCdRi", "(uint8, double const *, int &)"},
    {"sT1N21e", "(int16, int16, int16, int16, ...)"},
    {"PFif_v", "(void (*) (int, float))"},
    {"PA3_i", "(int (*)[4])"},
    {"PM1BCFi_i", "(int class B /* id 0 */::* (int))"},
    {"Q21B1C", "(struct C /* id 0 */)"},
    {"t1V2Zt1W1Zii3", "(class V<W<int>,3> /* id 0 */)"},
    {"_ZN1A1fEyPFvbEz", "(uint64, void (*) (bool8), ...)"},
    {"_ZNK1A1fER1VIiE", "(class V<int> /* id 0 */ &)"},
    {"_ZN1A1fEv", "()"},
};

// The method type `##1` gives just the return type, int, so the arguments have to come from
// `mangled`.
std::string class_with_stub(std::string_view mangled) { return format("A:T2=s1f::##1;:%s;2A.;;", mangled); }

TEST(stabs, a_stub_gets_its_arguments_from_its_mangled_name) {
  for (const auto &[mangled, expected] : mangled_arguments) {
    const std::string text = unit(class_with_stub(mangled)).declarations();
    EXPECT_NE(text.find(format("::f %s /*", expected)), text.npos) << text;
  }
}

TEST(stabs, damage_is_refused_with_a_message) {
  // Each type refers twice to the one before: type 2 holds two ints, type 3 four, and type 59
  // would hold 2 to the power 58. The text stays short, so it is the expansion that has to be
  // limited.
  std::string doubling = ":t2=@1,1";
  for (int i = 3; i < 60; ++i) format_to(doubling, "\n:t%d=@%d,%d", i, i - 1, i - 1);
  // Some rows are refused while being read, others only when printed, such as the last one. A `Bad
  // stab` message may quote just the tail of the string: `x:t2=r2;1;5;` is reported from `2;1;5;`
  // on.
  const example examples[] = {
      {"x:Q1", "Bad stab: x:Q1\n"},
      {"x::", "Bad stab: x::\n"},
      {"x:c=f1.5", "Bad stab: x:c=f1.5\n"},
      {"x:t2=r2;1;5;", "Bad stab: 2;1;5;\n"},
      {"x:t2=@s8", "Bad stab: 2=@s8\n"},
      {"x:t2=s4!4000000000,020,1;", "Bad stab: !4000000000,020,1;\n"},
      {"x:G(3,1)", "Type file number 3 out of range\n"},
      {"x:G-35", "Unrecognized XCOFF type -35\n"},
      {"x:C1", "debug_record_label: not implemented\n"},
      {"x:p1", "debug_record_parameter: no current function\n"},
      {"a:T2=s0;\nb:T2", "debug_tag_type: extra tag attempted\n"},
      {class_with_stub("T5"), "bad mangled name `T5'\n"},
      {class_with_stub("t1V1b2"), "bad mangled name `t1V1b2'\n"},
      {class_with_stub("iN99999999999_1"), "bad mangled name `f__1AiN99999999999_1'\n"},
      {class_with_stub("_ZN1A1xE"), "Demangled name is not a function\n"},
      {"x:G" + std::string(100000, '*'), "debugging information has types nested too deeply\n"},
      {doubling + "\nx:G59", "debug_write_type: type has too many parts\n"},
  };
  captured_output messages(standard_error());
  for (const auto &[stabs, expected] : examples) {
    EXPECT_EQ(unit(stabs).declarations(), "(failed)") << expected;
    // Only the end is compared, so a row may give other messages first.
    EXPECT_TRUE(messages.take().ends_with(expected)) << expected;
  }
}

/// Whatever is accepted must also be fit to print and to write.
TEST(stabs, no_cut_or_changed_string_does_harm) {
  // This seed adds class syntax that the tables lack, such as a base class, a `$vb` field and a
  // `~%` ending.
  std::vector<std::string> seeds = {"D:Tt3=s8!1,020,1;a:/01:n;$vb1:1,0;f::#3,1,1;:f;2B*1;3;;;~%1;"};
  for (const example &each : lasting_types) seeds.push_back(each.stabs);
  for (const example &each : mangled_arguments) seeds.push_back(class_with_stub(each.stabs));
  const captured_output messages(standard_error());
  const auto exercise = [](std::string_view text) {
    unit damaged(text);
    // Refusal is a good outcome here. An accepted string must print, while writing it only has to
    // return, with or without a result.
    if (!damaged.ok) return;
    EXPECT_NE(damaged.declarations(), "(failed)") << text;
    damaged.written();
  };
  for (const std::string &seed : seeds) {
    for (size_t i = 0; i < seed.size(); ++i) {
      // Cuts before position `i`, starting from the empty string. With the six replacements below,
      // a seed of 10 characters gives 70 trials.
      exercise(seed.substr(0, i));
      for (const char c : std::string_view(":;,=-2")) exercise(std::string(seed).replace(i, 1, 1, c));
    }
  }
}

} // namespace
} // namespace corvel
