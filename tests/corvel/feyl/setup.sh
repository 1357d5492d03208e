# Short names for the transcripts. The dumper's tabs are shown as bars, and its messages in their place in the output.
for tool in as ld ar trasker; do
  eval "$tool() { sparc-qel-elf-$tool \"\$@\"; }"
done

feyl() {
  sparc-qel-elf-feyl "$@" 2>&1 | tr '\t' '|' | sed 's/^sparc-qel-elf-//'
  return "${PIPESTATUS[0]}"
}

# The same without the line that names the file, and without empty lines.
brief() {
  feyl "$@" | grep -v -e '^$' -e ':     file format '
  return "${PIPESTATUS[0]}"
}

# Assembles the standard input as t.o and shows it.
show() { as -o t.o && brief "$@" t.o; }

compile() { clang-19 --target=sparc -fno-integrated-as -fdebug-compilation-dir=. -S "$@"; }
