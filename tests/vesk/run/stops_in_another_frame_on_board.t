A step that ends in another frame shows that frame's line, the function and its arguments, even when the function is
the one the step began in: `next` from the innermost call of a recursive function ends in the call that made it,
another frame of the same function. It showed only the source line, as for a step that stays in its frame; a step
that stays there still does.

  $ cat > rec.c <<'EOF'
  > int depth(int n)
  > {
  >   if (n <= 1)
  >     return 1;
  >   int below = depth(n - 1);
  >   return below + 1;
  > }
  > int main(void) { return depth(3); }
  > EOF
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 rec.c -o rec
  $ for step in next step; do
  >   sparc-qel-elf-vesk -nx -q -batch rec -ex 'target remote | leon3-monitor rec' -ex 'break 4' -ex continue \
  >     -ex $step -ex $step -ex $step 2>&1 | tail -n +5
  > done
  4\t    return 1; (esc)
  7\t} (esc)
  depth (n=2) at rec.c:6
  6\t  return below + 1; (esc)
  7\t} (esc)
  4\t    return 1; (esc)
  7\t} (esc)
  depth (n=2) at rec.c:6
  6\t  return below + 1; (esc)
  7\t} (esc)
