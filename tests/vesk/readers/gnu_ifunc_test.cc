/*
 * Checks how an indirect function's address is resolved, cached and reported, on a small SPARC
 * program linked and loaded afresh for each test. No process runs: a fake resolver call supplies
 * the target. One test takes the fake away, and another asks the stub table directly.
 */
#include "vesk/readers/elf/gnu_ifunc.h"

#include "../support/internal_errors.h"
#include "linked_program.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/readers/symbol_file.h"

namespace vesk {
namespace {

class gnu_ifunc_resolution : public testing::linked_program_test {
protected:
  // Each function is two 4-byte instructions, so with the text at 0x40000000 start lies there,
  // chosen at 0x40000008 and other at 0x40000010. The tests use these addresses, and a longer
  // function would shift those after it.
  gnu_ifunc_resolution() {
    const std::string path = testing::link_program(dir_, "prog", R"(	.text
	.global	start, chosen, other
	.type	start, #function
start:	retl
	 nop
	.size	start, 8
	.type	chosen, #function
chosen:	retl
	 nop
	.size	chosen, 8
	.type	other, #function
other:	retl
	 nop
	.size	other, 8)");
    EXPECT_FALSE(path.empty());
    symbol_file_add(path, 0, nullptr, 0);
    install_elf_gnu_ifunc_fns();
    gnu_ifunc_resolver_call() = [](veskarch *, CORE_ADDR) -> CORE_ADDR {
      ++calls;
      return 0x40000008;
    };
  }
  // The hook outlives the fixture, so it is cleared to keep the fake from reaching later tests.
  ~gnu_ifunc_resolution() override { gnu_ifunc_resolver_call() = nullptr; }

  // Static, so the count carries over between tests, and one that checks it must clear it first.
  static inline int calls = 0;
};

TEST_F(gnu_ifunc_resolution, TheCacheAnswersTheSecondTime) {
  calls = 0;
  // "start" stands for the resolver: the first resolution runs it, the second finds its answer.
  EXPECT_EQ(gnu_ifunc()->gnu_ifunc_resolve_addr(nullptr, 0x40000000), 0x40000008u);
  EXPECT_EQ(gnu_ifunc()->gnu_ifunc_resolve_addr(nullptr, 0x40000000), 0x40000008u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gnu_ifunc()->gnu_ifunc_resolve_name("start"), 0x40000008u);
  EXPECT_EQ(elf_gnu_ifunc_resolve_by_cache("other"), std::nullopt);
  // Nothing is bound through a GOT in a program without a PLT.
  EXPECT_EQ(elf_gnu_ifunc_resolve_by_got("other"), std::nullopt);
}

TEST_F(gnu_ifunc_resolution, OnlyAFunctionsStartIsRecordedAndAChangeIsReported) {
  // 0x40000004 is the delay slot inside start and 0x50000000 lies outside the program, so neither
  // is recorded.
  EXPECT_FALSE(elf_gnu_ifunc_record_cache("start", 0x40000004));
  EXPECT_FALSE(elf_gnu_ifunc_record_cache("start", 0x50000000));
  EXPECT_TRUE(elf_gnu_ifunc_record_cache("start", 0x40000008));
  EXPECT_EQ(err.release(), "");
  // A different target is still accepted: it replaces the first, and the change is reported.
  EXPECT_TRUE(elf_gnu_ifunc_record_cache("start", 0x40000010));
  EXPECT_NE(err.release().find("gnu-indirect-function \"start\" has changed its resolved function_address from "
                               "0x40000008 to 0x40000010"),
            std::string::npos);
  EXPECT_EQ(elf_gnu_ifunc_resolve_by_cache("start"), 0x40000010u);
}

TEST_F(gnu_ifunc_resolution, WithoutARunningProgramTheResolverCannotRun) {
  gnu_ifunc_resolver_call() = nullptr;
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { gnu_ifunc()->gnu_ifunc_resolve_addr(nullptr, 0x40000010); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Cannot resolve the indirect function at 0x40000010 without a running program");
}

TEST_F(gnu_ifunc_resolution, BeforeTheElfReaderEveryQuestionFails) {
  // The fixture has already installed the ELF functions, so the stub table is fetched by its own
  // accessor. Resolving raises an ordinary error, while the two stop handlers raise internal
  // errors.
  const gnu_ifunc_fns &stub = stub_gnu_ifunc();
  auto caught = catch_exception(RETURN_MASK_ERROR, [&] { stub.gnu_ifunc_resolve_addr(nullptr, 0x40000010); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message,
            "VESK cannot resolve STT_GNU_IFUNC symbol at address 0x40000010 without the ELF support compiled in.");
  caught = catch_exception(RETURN_MASK_ERROR, [&] { stub.gnu_ifunc_resolve_name("start"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "VESK cannot resolve STT_GNU_IFUNC symbol \"start\" without the ELF support compiled in.");
  breakpoint resolver;
  EXPECT_EQ(testing::internal_error_of([&] { stub.gnu_ifunc_resolver_stop(resolver); }),
            "elf_gnu_ifunc_resolver_stop cannot be reached.");
  EXPECT_EQ(testing::internal_error_of([&] { stub.gnu_ifunc_resolver_return_stop(resolver); }),
            "elf_gnu_ifunc_resolver_return_stop cannot be reached.");
}

} // namespace
} // namespace vesk
