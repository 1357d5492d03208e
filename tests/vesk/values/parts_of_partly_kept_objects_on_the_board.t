Optimised code keeps parts of an object and not others. Each element, member and child of such an object is as
available as its own bytes: those kept show what they hold, and those the compiler dropped are optimized out, in
the console and through the machine interface.

Of an array whose address escapes, only the element that is read again is kept.

  $ cat > arr.c <<'END'
  > __attribute__((noinline)) void use(int v) { __asm__ volatile("" ::: "memory"); (void)v; }
  > __attribute__((noinline)) int run(void)
  > {
  >   int arr[3] = {7, 8, 9};
  >   int *p = &arr[1];
  >   use(0);
  >   use(*p);
  >   return 0;
  > }
  > int main(void) { return run(); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og arr.c -o arr
  $ sparc-qel-elf-vesk -nx -q -batch arr -ex 'break use' -ex 'target remote | leon3-monitor arr' -ex 'continue' \
  >   -ex 'continue' -ex 'up' -ex 'info address arr' -ex 'print arr' -ex 'print arr[0]' -ex 'print arr[1]' \
  >   -ex 'print arr[2]' -ex 'print arr[0] + 1' -ex 'print arr[1] + 1' 2>&1 | tail -n 8
  7\t  use(*p); (esc)
  Symbol "arr" is an empty 4-byte piece, and the constant 8 [4-byte piece].
  $1 = {<optimized out>, 8, <optimized out>}
  $2 = <optimized out>
  $3 = 8
  $4 = <optimized out>
  value has been optimized out
  $5 = 9
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi arr <<'END' | grep '^\^' | tail -n +4
  > -target-select remote | leon3-monitor arr
  > -break-insert arr.c:7
  > -exec-continue
  > -var-create av * arr
  > -var-list-children --all-values av
  > -data-evaluate-expression arr[0]
  > -data-evaluate-expression arr[1]
  > -vesk-exit
  > END
  ^done,name="av",numchild="3",value="[3]",type="int [3]",thread-id="1",has_more="0"
  ^done,numchild="3",children=[child={name="av.0",exp="0",numchild="0",value="<optimized out>",type="int",thread-id="1"},child={name="av.1",exp="1",numchild="0",value="8",type="int",thread-id="1"},child={name="av.2",exp="2",numchild="0",value="<optimized out>",type="int",thread-id="1"}],has_more="0"
  ^done,value="<optimized out>"
  ^done,value="8"
  ^exit
