// A sound object for the fuzzers that need one beside their input, made by assembling a small program.
#pragma once

#include "in_process.h"
#include "sorna/assembly.h"

#include <cstdlib>

/// A small program with code, data, a common symbol, calls and line numbers.
inline constexpr std::string_view sample_source = R"(	.file	1 "sample.c"
	.text
	.global	entry, helper
	.type	entry, #function
entry:	.loc	1 3
	save	%sp, -96, %sp
	call	helper
	 nop
	.loc	1 4
	sethi	%hi(tally), %g1
	ld	[%g1 + %lo(tally)], %g2
	ret
	 restore
	.size	entry, .-entry
	.type	helper, #function
helper:	.loc	1 8
	retl
	 nop
	.size	helper, .-helper
	.data
	.global	tally
tally:	.word	entry
	.common	pool, 8, 4
)";

/// Assembles the sample as sample.o in the folder, and gives its path. Without it a fuzzer cannot work.
inline std::string assemble_sample() {
  const std::string source = input_file("sample.s", sample_source), object = scratch() / "sample.o";
  if (run_program<sorna::assembly>(bare_metal_configuration, {"as", "-o", object, source}) != 0) std::abort();
  return object;
}
