# A small program and its profile, as a.out and gmon.out. Each function has two source lines of two instructions:
#
#   /src/main.c   main 0x1000   even 0x1010              odd    0x1020
#   /src/lib.c    leaf 0x1030   helper 0x1040 (static)   unused 0x1050

# gmon LINE...: a data file, on standard output.
gmon() { printf '%s\n' "$@" | "$TESTDIR/write-gmon"; }

# The profiler, with form feeds and tabs made visible and without blanks at the ends of lines.
okal() {
  (exec -a okal sparc-qel-elf-okal "$@") 2>&1 | sed 's/\f/<page>/; s/\t/<tab>/g; s/ *$//'
  return "${PIPESTATUS[0]}"
}

# link_program OUTPUT: from the assembly text on standard input. Without data, the linker's own symbols would be code.
link_program() {
  { cat; echo '.data; .word 0'; } | sparc-qel-elf-as -o "$1.o" && sparc-qel-elf-ld -Ttext 0x1000 -e 0x1000 -o "$1" "$1.o"
}

link_program a.out <<'END'
	.macro	function name, file, line, next_line, instruction=nop
	.type	\name, #function
\name:	.loc	\file \line
	nop
	nop
	.loc	\file \next_line
	\instruction
	nop
	.size	\name, 16
	.endm
	.file	1 "/src/main.c"
	.file	2 "/src/lib.c"
	.global	main, even, odd, leaf, unused
	function main, 1, 1, 2, "call unused"
	function even, 1, 3, 4, "call odd+4"
	function odd, 1, 5, 6, "call even"
	function leaf, 2, 1, 2
	function helper, 2, 3, 4
	function unused, 2, 5, 6
END

"$TESTDIR/write-gmon" > gmon.out <<'END'
tagged
histogram 0x1000 0x1060 100  10 20 30 40 0 0
arc 0x1008 0x1010 2  # main calls even
arc 0x1018 0x1020 6  # even calls odd
arc 0x1028 0x1010 4  # odd calls even
arc 0x1028 0x1030 3  # odd calls leaf
arc 0x1008 0x1030 1  # main calls leaf
arc 0x1038 0x1030 5  # leaf calls itself
arc 0x1038 0x1040 8  # leaf calls helper
END
