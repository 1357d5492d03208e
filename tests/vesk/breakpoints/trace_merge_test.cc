/*
 * Merges a target's uploaded variables into the debugger's own table and checks, name by name,
 * that the target's numbers win, that the other variables move to free numbers and that nameless
 * uploads receive generated names.
 */
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_state_variable.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

std::unique_ptr<uploaded_tsv> upload(int number, std::optional<std::string> name, int64_t initial = 0) {
  auto utsv = std::make_unique<uploaded_tsv>();
  utsv->number = number;
  utsv->name = std::move(name);
  utsv->initial_value = initial;
  return utsv;
}

TEST(TraceStateVariableMerge, TargetNumbersWinAndNewNamesAreFoundForTheNameless) {
  trace_state_variables().clear();
  create_trace_state_variable("count").number = 1;
  create_trace_state_variable("mine").number = 2;
  create_trace_state_variable("__tsv_0").number = 3;
  uploaded_tsv_list list;
  list.push_back(upload(5, "count"));
  list.push_back(upload(7, std::nullopt, 9));
  list.push_back(upload(8, std::nullopt));
  list.push_back(upload(6, "mine_0"));
  list.push_back(upload(4, "fresh", -3));
  merge_uploaded_trace_state_variables(list);
  EXPECT_TRUE(list.empty());
  // Uploaded numbers reach 8, so the two local variables that match no upload move past it: mine
  // goes from 2 to 9 and __tsv_0 from 3 to 10. The nameless uploads skip the taken __tsv_0 and
  // become __tsv_1 and __tsv_2.
  const struct {
    const char *name;
    int number;
  } expected[] = {{"count", 5},   {"mine", 9},   {"__tsv_0", 10}, {"__tsv_1", 7},
                  {"__tsv_2", 8}, {"mine_0", 6}, {"fresh", 4}};
  for (const auto &e : expected) {
    trace_state_variable *tsv = find_trace_state_variable(e.name);
    ASSERT_NE(tsv, nullptr) << e.name;
    EXPECT_EQ(tsv->number, e.number) << e.name;
  }
  EXPECT_EQ(find_trace_state_variable("__tsv_1")->initial_value, 9);
  EXPECT_EQ(find_trace_state_variable("fresh")->initial_value, -3);
  trace_state_variables().clear();
}

} // namespace
} // namespace vesk
