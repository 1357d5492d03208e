A function listed by its minimal symbol alone is one that no unit's code covers. The search expands the units whose
symbols match; a function whose unit was not expanded that way has its unit expanded when its address is looked up,
and then it is not listed. Here listed_three's unit has lines but no symbols, and listed_two has neither.

  $ cat > one.c <<'END'
  > int hidden(void) __asm__("listed_one");
  > int hidden(void) { return 1; }
  > int main(void) { return hidden(); }
  > END
  $ printf '\t.text\n\t.global listed_two\nlisted_two:\n\tretl\n\t nop\n' > two.s
  $ sed 's/two/three/g' two.s > three.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -c two.s -o two.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -c three.s -o three.o
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 one.c two.o three.o -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'info functions listed_' -ex 'maint info symtabs' \
  >   -ex 'info functions listed_t' 2>&1 | grep -v '^	  ' | sed -e "s#$PWD#/WORK#" -e 's/0x[0-9a-f]*/ADDR/g'
  All functions matching regular expression "listed_":
  
  File one.c:
  int listed_one(void);
  
  Non-debugging symbols:
  ADDR  listed_two
  { objfile /WORK/prog ((struct objfile *) ADDR)
  	{ symtab three.s ((struct symtab *) ADDR)
  	}
  	{ symtab one.c ((struct symtab *) ADDR)
  	}
  }
  All functions matching regular expression "listed_t":
  
  Non-debugging symbols:
  ADDR  listed_two

Code without symbols of its own inside an expanded unit's range is that unit's: a label in the middle of
listed_five is not listed by its minimal symbol, neither before four.c's unit is expanded, when the lookup of its
address expands the unit, nor after.

  $ cat > four.c <<'END'
  > int listed_five(void) { __asm__("\t.global listed_four\nlisted_four:"); return 5; }
  > int main(void) { return listed_five(); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 four.c -o four
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/four" -ex 'info functions listed_fo' -ex 'info functions listed_'
  All functions matching regular expression "listed_fo":
  All functions matching regular expression "listed_":
  
  File four.c:
  int listed_five(void);
