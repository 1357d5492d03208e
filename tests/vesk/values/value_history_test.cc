#include "vesk/values/value_history.h"

#include "vesk/commands/captured_output.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/test_types.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ValueHistory, AnEmptyHistoryNamesWhatIsOutOfReach) {
  value_history history;
  struct row {
    const char *text, *message;
  };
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

TEST(ValueHistory, ReferencesReachEveryEntryAcrossManyRecords) {
  test_types types;
  value_history history;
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
    const auto reference = history.value_from_history_ref(text);
    ASSERT_TRUE(reference) << text;
    EXPECT_EQ(value_as_long(*reference->entry), entry) << text;
    EXPECT_EQ(reference->rest, rest) << text;
  }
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
  EXPECT_FALSE(v->modifiable);
  value_ref_ptr copy = history.access_value_history(1);
  value_contents_raw(*copy)[3] = 8;
  EXPECT_EQ(value_as_long(*history.access_value_history(1)), 7);
}

TEST(ConvenienceVariables, HoldACopyOfWhatWasAssigned) {
  test_types types;
  internalvar *variable = lookup_internalvar("held_copy");
  EXPECT_EQ(lookup_only_internalvar("held_copy"), variable);
  EXPECT_EQ(lookup_only_internalvar("never_mentioned"), nullptr);
  value_ref_ptr source = value_from_longest(types.int_type, 41);
  source->lval = lval_memory;
  set_internalvar(variable, *source);
  value_contents_raw(*source)[3] = 0;
  EXPECT_EQ(get_internalvar_integer(variable), 41);

  const internalvar_types kinds{.void_type = types.void_type, .int_type = types.int_type};
  value_ref_ptr read = value_of_internalvar(variable, kinds);
  EXPECT_EQ(read->lval, lval_internalvar);
  EXPECT_EQ(read->var, variable);
  EXPECT_EQ(value_as_long(*read), 41);

  value_ref_ptr three = value_from_longest(types.int_type, 3);
  set_internalvar_component(variable, 3, 0, 2, *three);
  // The top two bits of the last byte, in big-endian bit order.
  EXPECT_EQ(get_internalvar_integer(variable), 41 | 0xc0);
  set_internalvar_component(variable, 0, 0, 0, *three);
  EXPECT_EQ(get_internalvar_integer(variable), 3);

  set_internalvar_integer(variable, 12);
  EXPECT_EQ(value_as_long(*value_of_internalvar(variable, kinds)), 12);
  set_internalvar(variable, *allocate_value(types.void_type));
  EXPECT_EQ(value_of_internalvar(variable, kinds)->type, types.void_type);
  EXPECT_EQ(get_internalvar_integer(variable), std::nullopt);
  set_internalvar(variable, *value_from_double(types.double_type, 0.5));
  EXPECT_EQ(get_internalvar_integer(variable), std::nullopt);
}

} // namespace
} // namespace vesk
