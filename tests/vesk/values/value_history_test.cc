/*
 * Records values in a numbered history and reads them back through text references such as $3 or
 * $$2, then does the same kind of round trip with named convenience variables and internal
 * functions. Variables are found by name in a table that outlives a single test, so a test that
 * leaves a value in one must clear it before the value's types are destroyed. Reading a variable
 * needs an internalvar_types, from which come the types for contents that carry none. An internal
 * function is first read out of its variable as a value, and that value is then called. Integers
 * are stored big-endian throughout, so byte 3 of a four-byte int is its lowest.
 */
#include "vesk/values/value_history.h"

#include "vesk/commands/captured_output.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/convenience_functions.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/test_types.h"
#include "vesk/values/value_arithmetic.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// With nothing recorded, the references that mean the last entry, $ and $$0, get a message of
// their own, while the rest name the entry they asked for. A bare $$ is reported as $$1, the form
// it stands for.
TEST(ValueHistory, AnEmptyHistoryNamesWhatIsOutOfReach) {
  value_history history;
  struct row {
    const char *text, *message;
  };
  // The number in the last row does not fit an int; it is held at 2147483647 instead of wrapping,
  // so the message shows that limit and not the digits typed.
  for (const auto &[text, message] : {
           row{"$", "The history is empty."},
           row{"$$", "History does not go back to $$1."},
           row{"$$0", "The history is empty."},
           row{"$$4", "History does not go back to $$4."},
           row{"$3", "History has not yet reached $3."},
           row{"$99999999999", "History has not yet reached $2147483647."},
       })
    EXPECT_EQ(error_of([&] { history.value_from_history_ref(text); }), message) << text;
}

// Entry n holds 100 + n, so a value read back tells which entry was reached. $$n counts back from
// the last of the 61 entries: $$60 is entry 61 - 60 = 1, holding 101, and $$ is entry 60, holding
// 160.
TEST(ValueHistory, ReferencesReachEveryEntryAcrossManyRecords) {
  test_types types;
  value_history history;
  // Recording returns the new entry's number, and numbering starts at 1, not 0.
  for (int i = 1; i <= 61; ++i) EXPECT_EQ(history.record_latest_value(value_from_longest(types.int_type, 100 + i)), i);
  struct row {
    const char *text;
    int64_t entry;
    const char *rest;
  };
  for (const auto &[text, entry, rest] : {
           row{"$", 161, ""},
           row{"$1 + 1", 101, " + 1"},
           row{"$61", 161, ""},
           row{"$$", 160, ""},
           row{"$$0", 161, ""},
           row{"$$60)", 101, ")"},
       }) {
    // The result is tested before use because text that is not a history reference yields an empty
    // result instead of an error. The rest is the text left after the reference, with its leading
    // space kept, so a caller can go on parsing from there.
    const auto reference = history.value_from_history_ref(text);
    ASSERT_TRUE(reference) << text;
    EXPECT_EQ(value_as_long(*reference->entry), entry) << text;
    EXPECT_EQ(reference->rest, rest) << text;
  }
  // These are the nearest misses on both sides: $$61 would be entry 0, and $62 is one past the
  // last.
  EXPECT_EQ(error_of([&] { history.value_from_history_ref("$$61"); }), "History does not go back to $$61.");
  EXPECT_EQ(error_of([&] { history.value_from_history_ref("$62"); }), "History has not yet reached $62.");
  // A dollar sign with digits and then a name is a convenience variable.
  for (const char *name : {"$1x", "$$2_y", "$_", "$foo", "1"})
    EXPECT_FALSE(history.value_from_history_ref(name)) << name;
}

TEST(ValueHistory, EntriesAreCopiedOutAndCannotBeAssigned) {
  test_types types;
  value_history history;
  value_ref_ptr v = value_from_longest(types.int_type, 7);
  history.record_latest_value(v);
  // Recording changes the caller's own value too: it is the object passed in that stops being
  // modifiable.
  EXPECT_FALSE(v->modifiable);
  value_ref_ptr copy = history.access_value_history(1);
  // Byte 3 is the low byte, so this turns the copy into 8. The entry must still read 7 when
  // fetched again.
  value_contents_raw(*copy)[3] = 8;
  EXPECT_EQ(value_as_long(*history.access_value_history(1)), 7);
}

TEST(ConvenienceVariables, HoldACopyOfWhatWasAssigned) {
  test_types types;
  internalvar *variable = lookup_internalvar("held_copy");
  // The first lookup creates a variable that does not exist yet; the lookup_only form never does,
  // and gives null for an unknown name.
  EXPECT_EQ(lookup_only_internalvar("held_copy"), variable);
  EXPECT_EQ(lookup_only_internalvar("never_mentioned"), nullptr);
  value_ref_ptr source = value_from_longest(types.int_type, 41);
  // Gives the source a location in memory, so that the lval_internalvar seen on reading back must
  // have come from the variable and not from the value assigned.
  source->lval = lval_memory;
  set_internalvar(variable, *source);
  // Clears the low byte of the source, which makes the source 0. The variable keeps 41 because it
  // holds bytes of its own.
  value_contents_raw(*source)[3] = 0;
  EXPECT_EQ(get_internalvar_integer(variable), 41);

  const internalvar_types kinds{
      .void_type = types.void_type, .int_type = types.int_type, .internal_function_type = nullptr};
  value_ref_ptr read = value_of_internalvar(variable, kinds);
  EXPECT_EQ(read->lval, lval_internalvar);
  EXPECT_EQ(read->var, variable);
  EXPECT_EQ(value_as_long(*read), 41);

  value_ref_ptr three = value_from_longest(types.int_type, 3);
  // The numbers are byte offset, bit position and bit size. Storing 3 in two bits at position 0 of
  // byte 3 sets 0xc0 there, so 41 (0x29) becomes 0xe9.
  set_internalvar_component(variable, 3, 0, 2, *three);
  // The top two bits of the last byte, in big-endian bit order.
  EXPECT_EQ(get_internalvar_integer(variable), 41 | 0xc0);
  // A bit size of 0 means no bit field: the whole four-byte int is written at offset 0, and
  // nothing of the old 0xe9 remains.
  set_internalvar_component(variable, 0, 0, 0, *three);
  EXPECT_EQ(get_internalvar_integer(variable), 3);

  set_internalvar_integer(variable, 12);
  EXPECT_EQ(value_as_long(*value_of_internalvar(variable, kinds)), 12);
  // After a void value is assigned the variable reads as void, and asking for its integer gives no
  // result. The double below gives none either: 0.5 is not converted.
  set_internalvar(variable, *allocate_value(types.void_type));
  EXPECT_EQ(value_of_internalvar(variable, kinds)->type, types.void_type);
  EXPECT_EQ(get_internalvar_integer(variable), std::nullopt);
  set_internalvar(variable, *value_from_double(types.double_type, 0.5));
  EXPECT_EQ(get_internalvar_integer(variable), std::nullopt);
  // The types die with the test; a value of theirs left behind would be read when an object file goes.
  clear_internalvar(variable);
}

/// A new object file whose values are kept when it goes. Variables that other tests left hold values of types those
/// tests have freed: they are emptied, since keeping values walks every variable.
objfile *object_file_of_its_own(const char *name) {
  // Integers and functions are left as they are; the variables emptied here are those whose
  // content is a full value.
  for (internalvar *other : all_internalvars())
    if (std::holds_alternative<value_ref_ptr>(other->content)) clear_internalvar(other);
  (void)initialize_progspace();
  // The flag says that the name is a mere label, so no file of that name has to exist.
  return allocate_objfile(nullptr, name, OBJF_NOT_FILENAME);
}

TEST(ConvenienceVariables, AnIntegerKeepsItsTypeBeyondItsObjectFile) {
  test_types types;
  const internalvar_types kinds{
      .void_type = types.void_type, .int_type = types.int_type, .internal_function_type = nullptr};
  internalvar *plain = lookup_internalvar("plain_integer");
  // An integer set this way carries no type of its own, so reading it takes int_type from kinds.
  set_internalvar_integer(plain, -3);
  EXPECT_EQ(value_of_internalvar(plain, kinds)->type, types.int_type);

  objfile *record = object_file_of_its_own("integers");
  type *narrow = init_type(TYPE_CODE_INT, 2, 0, "short", record);
  internalvar *typed = lookup_internalvar("typed_integer");
  // The content is written directly because set_internalvar_integer takes no type, and this test
  // needs an integer tied to a type that the object file owns.
  typed->content = integer_content{.type = narrow, .val = -3};
  value_ref_ptr read = value_of_internalvar(typed, kinds);
  EXPECT_EQ(read->type, narrow);
  EXPECT_EQ(value_as_long(*read), -3);
  EXPECT_EQ(get_internalvar_integer(typed), -3);
  // This has to run before free_objfile: it moves the variable from the object file's type to a
  // copy that no object file owns. In the other order the variable would be left pointing at freed
  // memory.
  preserve_values(record);
  free_objfile(record);
  type *kept = std::get<integer_content>(typed->content).type;
  // The old type is freed by now, so its pointer is merely compared, and the length and name are
  // read from the copy.
  ASSERT_NE(kept, narrow);
  EXPECT_EQ(kept->owner_objfile(), nullptr);
  EXPECT_EQ(kept->length, 2u);
  EXPECT_EQ(kept->name(), "short");
  EXPECT_EQ(value_as_long(*value_of_internalvar(typed, kinds)), -3);
}

TEST(ConvenienceVariables, AnArrayOfAnObjectFilesTypeKeepsItsElementsBeyondIt) {
  objfile *record = object_file_of_its_own("arrays");
  type *narrow = init_type(TYPE_CODE_INT, 2, 0, "short", record);
  // The array a repeat or a literal of the program's elements makes, kept in a variable.
  internalvar *pair = lookup_internalvar("kept_pair");
  // Bounds 0 and 1 are both included: two elements of 2 bytes, hence the length of 4 checked
  // below.
  set_internalvar(pair, *allocate_value(lookup_array_range_type(narrow, 0, 1)));
  preserve_values(record);
  free_objfile(record);
  type *kept = std::get<value_ref_ptr>(pair->content)->type;
  EXPECT_EQ(kept->owner_objfile(), nullptr);
  // An array type refers to two more types, that of its index range, held in field 0, and that of
  // its elements. Copying the array type alone would leave both pointing into the freed object
  // file.
  EXPECT_EQ(kept->fields()[0].type->owner_objfile(), nullptr);
  ASSERT_EQ(kept->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(kept->length, 4u);
  EXPECT_EQ(kept->target()->owner_objfile(), nullptr);
  EXPECT_EQ(kept->target()->name(), "short");
  EXPECT_EQ(kept->target()->length, 2u);
  clear_internalvar(pair);
}

TEST(ConvenienceFunctions, AreCalledThroughTheirVariablesAndCannotBeOverwritten) {
  test_types types;
  const internalvar_types kinds{.void_type = types.void_type,
                                .int_type = types.int_type,
                                .internal_function_type =
                                    types.make(TYPE_CODE_INTERNAL_FUNCTION, 1, false, "<internal function>")};
  internalvar *twice = add_internal_function("twice", "Double the argument.",
                                             [](const internalvar_types &, std::span<value *const> arguments) {
                                               // Adds the argument to itself, so the result for 4
                                               // is 8. The arguments are borrowed pointers; the
                                               // caller's references keep the values alive during
                                               // the call.
                                               return value_binop(*arguments[0], *arguments[0], BINOP_ADD);
                                             });
  value_ref_ptr function = value_of_internalvar(twice, kinds);
  EXPECT_EQ(value_internal_function_name(*function), "twice");
  value_ref_ptr four = value_from_longest(types.int_type, 4);
  value *arguments[] = {four.get()};
  EXPECT_EQ(value_as_long(*call_internal_function(kinds, *function, arguments)), 8);

  // The variable that add_internal_function made refuses assignment, which keeps the function
  // reachable by its name.
  EXPECT_EQ(error_of([&] { set_internalvar(twice, *four); }), "Cannot overwrite convenience function twice");
  // A copy may be assigned over, and still calls the function.
  internalvar *copy = lookup_internalvar("twice_copy");
  set_internalvar(copy, *function);
  value_ref_ptr through_copy = value_of_internalvar(copy, kinds);
  EXPECT_EQ(value_as_long(*call_internal_function(kinds, *through_copy, arguments)), 8);
  set_internalvar(copy, *four);
  EXPECT_EQ(get_internalvar_integer(copy), 4);
  clear_internalvar(copy);
}

TEST(ConvenienceFunctions, IsvoidTellsVoidFromEverythingElse) {
  test_types types;
  captured_output output;
  // Registers the built-in functions, so that the lookup of _isvoid below finds a function and not
  // a new, empty variable.
  _initialize_convenience_functions();
  const internalvar_types kinds{.void_type = types.void_type,
                                .int_type = types.int_type,
                                .internal_function_type = types.make(TYPE_CODE_INTERNAL_FUNCTION, 1)};
  value_ref_ptr isvoid = value_of_internalvar(lookup_internalvar("_isvoid"), kinds);
  value_ref_ptr nothing = allocate_value(types.void_type), zero = value_from_longest(types.int_type, 0);
  // A typedef whose target is void. The function looks at the argument's type as it stands and
  // does not follow the typedef, so the expected answer for it is 0.
  type *alias = types.make(TYPE_CODE_TYPEDEF, 1, false, "nothing_t");
  alias->main_type->target_type = types.void_type;
  value_ref_ptr aliased = allocate_value(alias);
  struct row {
    value *argument;
    int64_t result;
  };
  for (const auto &[argument, result] : {row{nothing.get(), 1}, row{zero.get(), 0}, row{aliased.get(), 0}}) {
    value *arguments[] = {argument};
    EXPECT_EQ(value_as_long(*call_internal_function(kinds, *isvoid, arguments)), result);
  }
  // The argument count is checked by the function itself, and its message uses the name as a user
  // types it, with the dollar sign.
  value *two[] = {zero.get(), zero.get()};
  EXPECT_EQ(error_of([&] { call_internal_function(kinds, *isvoid, two); }),
            "You must provide one argument for $_isvoid.");
}

} // namespace
} // namespace vesk
