// Tracepoints over a stand-in process: the ones a target describes are made again as the debugger's own, and the
// lookups by number say why they find nothing.
#include "../support/error_message.h"
#include "vesk/breakpoints/tracepoint.h"

#include "../languages/c_language_fixture.h"
#include "stopped_process_fixture.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/commands/command_line.h"
#include "vesk/commands/script.h"
#include "vesk/support/cli_out.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/expression.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Tells marker specifications from plain locations, so that one helper can pass the matching
// breakpoint operations for both.
bool is_marker_spec_for_test(const char *text) { return std::string_view(text).starts_with("-m "); }

// Gives the tests a stopped process, the C language and breakpoint and tracepoint counts of zero,
// and removes leftover tracepoints afterwards, so that numbers and messages don't depend on which
// test ran before.
class tracepoints_test : public testing::stopped_process_test {
protected:
  tracepoints_test() : stopped_process_test(0x20) {
    // A function-local static is initialized once, so the trace actions are registered for the
    // first test in the process and not again for later ones.
    [[maybe_unused]] static const bool registered = (_initialize_trace_actions(), true);
    // Locations such as "*0x40000008" are evaluated.
    install_command_evaluator();
    saved_language_ = testing::use_c_language();
    // Numbering starts over for each test; one test below relies on this when it expects its third
    // tracepoint to be called "static tracepoint 3".
    set_breakpoint_count(0);
    breakpoint_state().tracepoint_count = 0;
  }
  // The list is asked for again after each deletion, so no pointer to a deleted tracepoint is ever
  // reused.
  ~tracepoints_test() override {
    while (!all_tracepoints().empty()) delete_breakpoint(all_tracepoints().front());
    set_language(saved_language_->la_language);
  }
  const language_defn *saved_language_;
};

TEST_F(tracepoints_test, an_uploaded_tracepoint_is_made_at_its_address_with_its_pass_count_and_commands) {
  uploaded_tp utp;
  utp.number = 7;
  utp.addr = code + 8;
  utp.pass = 2;
  // This condition comes without a source form, so it should produce a warning and leave
  // cond_string empty rather than be shown as if a user had typed it.
  utp.cond = "220127";
  // Four lines become two commands: the first collect, and a while-stepping block that takes in
  // the second collect up to its end. The block's 3 becomes the step count.
  utp.cmd_strings = {"collect $regs", "while-stepping 3", "collect $regs", "end"};
  utp.hit_count = 5;
  utp.traceframe_usage = 64;
  tracepoint *t = nullptr;
  EXPECT_EQ(internal_error_of([&] { t = create_tracepoint_from_upload(utp); }), std::nullopt);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->addr_string, "*0x40000008");
  EXPECT_EQ(t->loc.front()->address, code + 8);
  // The target has it already.
  EXPECT_TRUE(t->loc.front()->inserted);
  EXPECT_EQ(t->pass_count, 2);
  EXPECT_EQ(t->step_count, 3);
  EXPECT_EQ(t->hit_count, 5);
  EXPECT_EQ(t->traceframe_usage, 64u);
  EXPECT_TRUE(t->cond_string.empty());
  ASSERT_TRUE(t->commands);
  ASSERT_EQ(t->commands->size(), 2u);
  EXPECT_EQ((*t->commands)[1].control_type, while_stepping_control);
  EXPECT_NE(err.string().find("warning: Uploaded tracepoint 7 has no source location, using raw address\n"),
            std::string::npos);
  EXPECT_NE(err.string().find("warning: Uploaded tracepoint 7 condition has no source form, ignoring it\n"),
            std::string::npos);

  // With sources the tracepoint takes them; actions without sources are not made up.
  err.rewind();
  // Here the location and condition have sources but the action does not, the reverse of the
  // commands above. The text is used as given, and the action is dropped with a warning.
  uploaded_tp with_sources;
  with_sources.number = 8;
  with_sources.addr = code + 12;
  with_sources.at_string = "*0x4000000c";
  with_sources.cond_string = "1 == 1";
  with_sources.actions = {"R01"};
  tracepoint *u = create_tracepoint_from_upload(with_sources);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->cond_string, "1 == 1");
  EXPECT_FALSE(u->commands && !u->commands->empty());
  EXPECT_NE(err.string().find("warning: Uploaded tracepoint 8 actions have no source form, ignoring them\n"),
            std::string::npos);
  // The lookup uses the number the new tracepoint holds, not the 8 it was uploaded with.
  EXPECT_EQ(get_tracepoint(u->number), u);
}

TEST_F(tracepoints_test, lookups_by_number_say_why_they_find_nothing) {
  out.rewind();
  const char *text = "0";
  EXPECT_EQ(get_tracepoint_by_number(&text, nullptr, false), nullptr);
  const char *none = "";
  EXPECT_EQ(get_tracepoint_by_number(&none, nullptr, true), nullptr);
  const char *missing = "4";
  EXPECT_EQ(get_tracepoint_by_number(&missing, nullptr, false), nullptr);
  // The three messages come in call order: zero is not a valid number, an empty argument has no
  // earlier tracepoint to fall back on because the fixture reset the count, and 4 was never
  // created.
  EXPECT_EQ(out.string(), "bad tracepoint number at or near '0'\nTracepoint argument missing and no previous "
                          "tracepoint\nNo tracepoint number 4.\n");
}

TEST_F(tracepoints_test, arguments_and_locals_without_computed_locations_are_found_from_the_frame_pointer) {
  // A framed SPARC function's frame base is %fp; the stack pointer would be another frame's.
  int reg = -1;
  // Both results start at -1, which matches neither expected value, so the checks pass only if the
  // call really stores a register and an offset.
  LONGEST offset = -1;
  veskarch_virtual_frame_pointer(sparc(), code, &reg, &offset);
  EXPECT_EQ(reg, 30);
  EXPECT_EQ(offset, 0);
}

/// A layer above the process that knows static tracepoint markers.
class marker_layer : public target_ops {
public:
  std::vector<static_tracepoint_marker> markers;
  std::string_view shortname() const override { return "markers"; }
  std::string_view longname() const override { return "Static tracepoint markers"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return thread_stratum; }
  // Returns 1 and fills in the first marker at exactly this address; otherwise returns 0 and
  // leaves the caller's marker untouched.
  int static_tracepoint_marker_at(CORE_ADDR address, static_tracepoint_marker &marker) override {
    for (const static_tracepoint_marker &each : markers)
      if (each.address == address) {
        marker = each;
        return 1;
      }
    return 0;
  }
  // Answers 42 for the one number in known_variable. For any other number it returns 0 without
  // touching value, which lets a test have one variable the target knows and one it doesn't.
  int get_trace_state_variable_value(int number, LONGEST &value) override {
    if (number != known_variable) return 0;
    value = 42;
    return 1;
  }
  int known_variable = 0;
  // Appends matches in the order of the markers vector, and a null id matches all of them. That
  // order matters, because a tracepoint remembers its marker by its index among those sharing an
  // id.
  void static_tracepoint_markers_by_strid(const char *id, std::vector<static_tracepoint_marker> &found) override {
    for (const static_tracepoint_marker &each : markers)
      if (id == nullptr || each.str_id == id) found.push_back(each);
  }
};

TEST_F(tracepoints_test, static_tracepoints_probe_their_markers_one_tracepoint_for_each) {
  marker_layer layer;
  // Two markers share the id "tick", so a single "-m tick" must give two tracepoints, told apart
  // by index 0 at code + 4 + 4 and index 1 at code + 16.
  layer.markers = {{sparc(), code + 4, "start", ""}, {sparc(), code + 8, "tick", ""}, {sparc(), code + 16, "tick", ""}};
  push_target(layer);
  const auto make = [&](const char *text) {
    return internal_error_of([&] {
      create_breakpoint(sparc(), text, nullptr, 0, nullptr, true, false, bp_static_tracepoint, 0, AUTO_BOOLEAN_FALSE,
                        is_marker_spec_for_test(text) ? strace_marker_breakpoint_ops : tracepoint_breakpoint_ops, 0,
                        true, false, 0);
    });
  };
  // The marker request makes the first two tracepoints and the plain address makes the third,
  // which finds the "start" marker at code + 4 by itself.
  EXPECT_EQ(make("-m tick"), std::nullopt);
  EXPECT_EQ(make("*0x40000004"), std::nullopt);
  const std::vector<tracepoint *> made = all_tracepoints();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0]->loc.size(), 1u);
  EXPECT_EQ(made[0]->loc.front()->address, code + 8);
  EXPECT_EQ(made[1]->loc.front()->address, code + 16);
  EXPECT_EQ(made[1]->static_trace_marker_id_idx, 1);
  EXPECT_EQ(made[1]->static_trace_marker_id, "tick");
  EXPECT_EQ(made[2]->static_trace_marker_id, "start");
  EXPECT_NE(out.string().find("Probed static tracepoint marker \"tick\"\n"), std::string::npos);
  // The listing names the marker.
  out.rewind();
  cli_ui_out listing(out);
  made[1]->print_one_detail(listing);
  EXPECT_EQ(out.string(), "\tmarker id is tick\n");

  // Decoded again, each keeps its own marker; one whose index is gone is refused.
  symtabs_and_lines sals;
  // Decoding receives the address of text, so the pointer is set again before the second call
  // instead of relying on where the first left it.
  const char *text = made[1]->addr_string.c_str();
  made[1]->decode_linespec(&text, sals);
  ASSERT_EQ(sals.size(), 1u);
  EXPECT_EQ(sals.front().pc, code + 16);
  // Removing the marker at code + 16 leaves one "tick", at index 0. The tracepoint still holds
  // index 1, so decoding has to fail rather than settle for the remaining marker.
  layer.markers.pop_back();
  text = made[1]->addr_string.c_str();
  EXPECT_EQ(error_of([&] { made[1]->decode_linespec(&text, sals); }), "marker tick not found");

  // A marker that changed at an address is taken with a warning.
  err.rewind();
  // The marker at code + 4 keeps its address but gets a new id, so the update finds a marker there
  // whose name differs from the stored "start".
  layer.markers.front().str_id = "begin";
  symtab_and_line at;
  at.pc = code + 4;
  update_static_tracepoint(*made[2], at);
  EXPECT_EQ(made[2]->static_trace_marker_id, "begin");
  EXPECT_NE(err.string().find("static tracepoint 3 changed probed marker from start to begin"), std::string::npos);
  EXPECT_EQ(error_of([&] {
              create_breakpoint(sparc(), "-m nosuch", nullptr, 0, nullptr, true, false, bp_static_tracepoint, 0,
                                AUTO_BOOLEAN_FALSE, strace_marker_breakpoint_ops, 0, true, false, 0);
            }),
            "No known static tracepoint marker named nosuch");
  // The layer is a local object, so it must leave the target stack before the test returns and
  // destroys it.
  unpush_target(layer);
}

TEST_F(tracepoints_test, the_variable_listing_shows_what_the_target_knows_and_why_the_rest_is_missing) {
  marker_layer layer;
  push_target(layer);
  trace_state_variable &known = create_trace_state_variable("known");
  known.initial_value = 1;
  trace_state_variable &other = create_trace_state_variable("other");
  // Ties the layer's answer to the number given to known, so that other stays without a value from
  // the target.
  layer.known_variable = known.number;
  out.rewind();
  cli_ui_out listing(out);
  // The listing writes to the current output object, so a local one is swapped in for the two
  // calls and the previous one put back before the local goes out of scope.
  ui_out *const saved = std::exchange(current_uiout(), &listing);
  tvariables_info_1();
  // The same table is printed again with a trace marked as running: the missing value changes from
  // <undefined> to <unknown>, while the 42 from the target stays. The flag is shared state and is
  // cleared again below.
  current_trace_status().running = true;
  tvariables_info_1();
  current_trace_status().running = false;
  current_uiout() = saved;
  EXPECT_EQ(out.string(), "Name            Initial     Current     \n"
                          "$known          1           42          \n"
                          "$other          0           <undefined> \n"
                          "Name            Initial     Current     \n"
                          "$known          1           42          \n"
                          "$other          0           <unknown>   \n");
  delete_trace_state_variable(other);
  delete_trace_state_variable(known);
  unpush_target(layer);
}

TEST_F(tracepoints_test, strings_reached_through_character_pointers_are_collected_up_to_their_limit) {
  const struct {
    const char *expression;
    std::vector<uint8_t> code;
  } cases[] = {
      // The pointer is a value: the string it points to is recorded, at most 80 bytes.
      {"(char *) 0x40001000", {0x24, 0x40, 0x00, 0x10, 0x00, 0x22, 80, 0x2f, 0x27}},
      // The pointer is in memory: it is recorded, then fetched, then the string.
      {"*(char **) 0x40002000", {0x24, 0x40, 0x00, 0x20, 0x00, 0x28, 0x22, 4, 0x0c, 0x19, 0x22, 80, 0x2f, 0x27}},
      // Other pointers are recorded as they are.
      {"*(int **) 0x40002000", {0x24, 0x40, 0x00, 0x20, 0x00, 0x22, 4, 0x0c, 0x27}},
  };
  for (const auto &c : cases) {
    const expression_up exp = parse_expression(c.expression);
    // The limit of 80 passed here appears in the expected code of the two character-pointer cases
    // and is absent for the int pointer, which has no string to follow.
    EXPECT_EQ(gen_trace_for_expr(code, *exp, 80)->buf, c.code) << c.expression;
  }
}

TEST_F(tracepoints_test, a_computed_variable_with_a_compiler_is_computed_by_the_agent) {
  // An int in memory at 0x40002000, as the variable's own compiler says.
  create_internalvar_type_lazy(
      "_agent_counter",
      [](veskarch *, const internalvar_types &types) { return value_from_longest(types.int_type, 0); },
      [](agent_expr &ax, axs_value &value) {
        // What is left on the agent's stack is the variable's address, and the kind
        // axs_lvalue_memory says so; the code using it must fetch the int before it can add 1.
        ax_const_l(ax, 0x40002000);
        value.kind = axs_lvalue_memory;
        value.type = get_builtin_type(ax.veskarch).builtin_int;
      });
  // This variable has a value callback but no agent compiler, so compiling it for the agent must
  // end in the error checked at the end.
  create_internalvar_type_lazy("_agent_unknown", [](veskarch *, const internalvar_types &types) {
    return value_from_longest(types.int_type, 0);
  });
  const expression_up sum = parse_expression("$_agent_counter + 1");
  EXPECT_EQ(gen_eval_for_expr(code, *sum)->buf,
            (std::vector<uint8_t>{0x24, 0x40, 0x00, 0x20, 0x00, 0x19, 0x16, 32, 0x22, 1, 0x02, 0x16, 32, 0x27}));
  // Collected, the variable's bytes are recorded whole.
  const expression_up alone = parse_expression("$_agent_counter");
  EXPECT_EQ(gen_trace_for_expr(code, *alone, 0)->buf,
            (std::vector<uint8_t>{0x24, 0x40, 0x00, 0x20, 0x00, 0x22, 4, 0x0c, 0x27}));
  const expression_up other = parse_expression("$_agent_unknown");
  EXPECT_EQ(error_of([&] { gen_eval_for_expr(code, *other); }),
            "$_agent_unknown is not a trace state variable; VESK agent expressions cannot use convenience variables.");
}

} // namespace
} // namespace vesk
