# Sourced by the transcripts: a small installation in ./inst whose stages are all copies of fake-stage.

version=$(sparc-qel-elf-pelk -dumpversion)
mkdir -p inst/bin tmp
for triple in sparc-qel-elf sparc-qel-rtems4.11; do
  for program in pelk pelk++ cpp pelk-ar pelk-nm pelk-ranlib; do
    ln "$STAGE/bin/$triple-$program" inst/bin 2>/dev/null || cp "$STAGE/bin/$triple-$program" inst/bin
  done
  mkdir -p inst/{lib,libexec}/pelk/$triple/$version inst/$triple/{bin,lib}
  for stage in libexec/pelk/$triple/$version/{tevu,tevuplus} $triple/bin/{as,ld,trasker,ar,nm,ranlib}; do
    cp "$SOURCE_ROOT/tests/pelk/fake-stage" inst/$stage
  done
done
unset PELK_EXEC_PREFIX COMPILER_PATH PELK_COMPARE_DEBUG PELK_ROOT CORVEL_ROOT
export TMPDIR=$PWD/tmp PATH=$PWD/inst/bin:$PATH
here=$(pwd -P)

# Shortens the installation's directories, and takes the chance out of temporary names.
tidy() {
  sed -E -e "s|$TMPDIR/cc[[:alnum:]_-]{6}|TMP|g" -e "s|$here/||g" \
    -e "s|inst/bin/\.\./lib/pelk/[^/]*/$version/\.\./\.\./\.\./\.\./sparc[^/]*|TOOLS|g" \
    -e "s|inst/bin/\.\./lib/pelk/[^/]*/$version|LIB|g" -e "s|inst/bin/\.\./libexec/pelk/[^/]*/$version|LIBEXEC|g" \
    -e 's,"(-L)?((TOOLS|LIB|TMP)[^" ]*)",\1\2,g' -e 's/^sparc-qel-[a-z0-9.]*-//'
}

# Runs a command, with both its outputs tidied and its own status.
tidily() {
  "$@" 2>&1 | tidy
  return "${PIPESTATUS[0]}"
}

pelk() { tidily sparc-qel-elf-pelk "$@"; }

# commands DRIVER ARGUMENT...: the commands that a driver would run, and its complaints.
commands() {
  tidily "sparc-qel-$1" -### "${@:2}" | grep -E '^ |error|warning|note' | sed 's/^ //'
}
