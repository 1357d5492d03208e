/*
 * Checks the callable wrapper that commands are stored in, and that a table frees what its
 * commands hold. The tests call the wrapper, ask it for a plain function, empty it, copy it and
 * move it. Ownership is followed through shared_ptr counts: each live copy of a capture adds one,
 * so a count that comes back to 1 shows that nothing was kept.
 */
#include "vesk/commands/command_function.h"

#include "vesk/commands/command.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vesk {
namespace {

int twice(int n) { return 2 * n; }

using int_function = command_function<int(int)>;

TEST(CommandFunction, CallsWhatItWasMadeFromAndRecognisesAPlainFunction) {
  int offset = 5;
  std::string text = "a text longer than any small buffer";
  int calls = 0;
  struct called_case {
    const char *what;
    int_function function;
    int expected;
    bool plain = false;
  };
  const called_case cases[] = {
      {"a plain function", twice, 6, true},
      {"a lambda without captures", [](int n) { return n + 1; }, 4},
      {"a lambda that captures a reference", [&offset](int n) { return n + offset; }, 8},
      {"a lambda that captures a string", [text](int n) { return n + int(text.size()); }, 3 + int(text.size())},
      {"a mutable lambda", [count = 0](int n) mutable { return n + ++count; }, 4},
      {"a std::function", std::function<int(int)>([&calls](int n) { return n * 10 + ++calls; }), 31},
  };
  for (const called_case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.function);
    EXPECT_EQ(c.function(3), c.expected);
    // Only a plain function can be asked for as a pointer, which lets a command be recognised by
    // its function. A lambda without captures is kept as its own type.
    EXPECT_EQ(c.function.target<int (*)(int)>() != nullptr, c.plain);
  }
  EXPECT_EQ(*cases[0].function.target<int (*)(int)>(), &twice);
  // The mutable lambda keeps its count between calls, and so does the std::function's.
  EXPECT_EQ(cases[4].function(3), 5);
  EXPECT_EQ(cases[5].function(3), 32);
}

TEST(CommandFunction, IsEmptyWhenMadeFromNothingAndAnEmptyCallCanBeCaught) {
  int (*none)(int) = nullptr;
  // A null pointer and an empty std::function have to be seen as nothing when wrapped, not as a
  // callable that fails later.
  const int_function empties[] = {int_function(), int_function(nullptr), int_function(none),
                                  int_function(std::function<int(int)>())};
  for (const int_function &empty : empties) {
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
  }
}

TEST(CommandFunction, CopiesAreIndependentAndAMoveLeavesItsSourceEmpty) {
  auto held = std::make_shared<int>(7);
  int_function original = [held, big = std::string(40, 'x')](int n) { return n + *held + int(big.size()); };
  EXPECT_EQ(held.use_count(), 2);
  {
    int_function copy = original;
    EXPECT_EQ(held.use_count(), 3);
    EXPECT_EQ(copy(1), 48);
    int_function moved = std::move(copy);
    EXPECT_FALSE(copy);
    // A move hands the capture over without copying it: 3 before and after.
    EXPECT_EQ(held.use_count(), 3);
    moved = nullptr;
    EXPECT_EQ(held.use_count(), 2);
  }
  original = twice;
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(original(4), 8);
}

void nothing(command_args, int) {}

TEST(CommandTable, OwnsItsElementsAndFreesThemWithIt) {
  auto held = std::make_shared<int>(0);
  {
    command_table table;
    for (const char *name : {"run", "break", "step", "next", "continue"}) {
      cmd_list_element *made = add_cmd(name, class_run, nothing, "A command.", table);
      made->completer = [held](cmd_list_element *, const char *, const char *) { return std::vector<std::string>(); };
    }
    // A command made again in place of one of the same name: the one replaced is retired, and freed with the table.
    add_cmd("step", class_run, nothing, "Again.", table);
    // Five completers and held itself make 6. The replaced step still counts, as its completer
    // lives until the table goes.
    EXPECT_EQ(held.use_count(), 6);
  }
  EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace vesk
