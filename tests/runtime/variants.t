A self-checking program gives the right output and status on the board: with each library variant that this build has,
at each level of optimisation, and when unused sections are removed. The helper routines give the results worked out
by hand in each variant, and thread-local variables, reached in the local-exec and initial-exec models that the
compiler chooses for a program without shared libraries, their values and places in the one thread's block.

  $ printf '%s\n' 'first constructor' 'second constructor' main 'at exit' > expected
  $ printf 'destructor, without a newline until the end' >> expected
  $ check() {
  >   "$@" "$TESTDIR/programs/library.c" -lm -o program && simulate program > output
  >   [ $? = 40 ] && cmp -s expected output || { echo "failed: $*"; cat output; }
  > }
  $ check_variants() {
  >   local triple=$1 folder options level
  >   while IFS=';' read -r folder options; do
  >     [ -e "$STAGE/$triple/lib/$folder/libc.a" ] || continue
  >     echo "$triple $folder" >> tried
  >     for level in -O0 -O2 -Os '-O2 -ffunction-sections -fdata-sections -Wl,--gc-sections'; do
  >       check $triple-pelk $2 ${options//@/ -} $level
  >     done
  >     $triple-pelk $2 ${options//@/ -} -O2 "$TESTDIR/programs/helpers.c" -o helpers && simulate helpers > output ||
  >       { echo "failed: helpers for $triple $folder"; cat output; }
  >     for level in -O0 -O2 '-O2 -fdata-sections -Wl,--gc-sections'; do
  >       $triple-pelk $2 ${options//@/ -} $level "$TESTDIR"/programs/thread_local{,_elsewhere}.c -o thread_local &&
  >       simulate thread_local > output || { echo "failed: thread-local data for $triple $folder $level"; cat output; }
  >     done
  >   done < <($triple-pelk -print-multi-lib)
  > }
  $ check_variants sparc-qel-elf -specs=leon3.specs
  $ check_variants sparc-qel-rtems4.11 -qrtems
  $ grep ' \.$' tried
  sparc-qel-elf .
  sparc-qel-rtems4.11 .

Every variant that the build was asked for is there, for each triple that has it. The bare triple has no LEON3
variants, and no variant has flat register windows.

  $ for variant in $(sed -n 's/^OSTREL_VARIANTS:[A-Z]*=//p' "$BUILD/CMakeCache.txt" | tr ';' ' '); do
  >   cpu=${variant#soft-} && [ $cpu = v7 ] && folder=. || folder=$cpu
  >   [ $variant = $cpu ] || folder=soft/${folder#.}
  >   grep -qx "sparc-qel-rtems4.11 ${folder%/}" tried || echo "missing: sparc-qel-rtems4.11 $variant"
  >   [ $cpu = leon3 ] || grep -qx "sparc-qel-elf ${folder%/}" tried || echo "missing: sparc-qel-elf $variant"
  > done
  $ sparc-qel-elf-pelk -mflat -c "$TESTDIR/programs/library.c"
  tevu: error: -mflat: this compiler cannot make code for flat register windows
  [1]

The simulated board runs V8 instructions in any variant, so what the libraries hold is checked by reading them: a V7
variant has no multiply or divide instruction, and one for software floating point touches no floating-point register.

  $ while read -r triple folder; do
  >   files=("$STAGE/$triple/lib/$folder/"*.[ao] "$STAGE/lib/pelk/$triple/$($triple-pelk -dumpversion)/$folder/"*.[ao])
  >   patterns=()
  >   [[ $folder = soft* ]] && patterns+=('%f[0-9]|%fsr|%fq')
  >   [[ $folder = *v8* || $folder = *leon3* ]] || patterns+=($'\t''([us](mul|div)(cc)?|fsmuld) ')
  >   [ ${#patterns[@]} = 0 ] && continue
  >   sparc-qel-elf-feyl -d "${files[@]}" | grep -E "$(IFS='|'; echo "${patterns[*]}")" | sed "s|^|$triple $folder:|" | head -3
  > done < tried
