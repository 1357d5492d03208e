  $ . "$TESTDIR/sample.sh"

Of one second, leaf has 0.4, of which three calls in four go to odd. With their own 0.5 that makes 0.8 for the cycle of
even and odd, all of which goes to main.

  $ okal -b
  Flat profile:
  
  Each sample counts as 0.01 seconds.
    %   cumulative   self              self     total
   time   seconds   seconds    calls  ms/call  ms/call  name
   40.00      0.40     0.40        4   100.00   100.00  leaf
   30.00      0.70     0.30        6    50.00   100.00  odd
   20.00      0.90     0.20        6    33.33    33.33  even
   10.00      1.00     0.10                             main
    0.00      1.00     0.00        8     0.00     0.00  helper
  <page>
  <tab><tab><tab>Call graph
  
  
  granularity: each sample hit covers 16 byte(s) for 1.00% of 1.00 seconds
  
  index % time    self  children    called     name
                                                   <spontaneous>
  [1]    100.0    0.10    0.90                 main [1]
                  0.50    0.30       2/2           even <cycle 1> [5]
                  0.10    0.00       1/4           leaf [4]
  -----------------------------------------------
  [2]     80.0    0.50    0.30       2+10      <cycle 1 as a whole> [2]
                  0.30    0.30       6             odd <cycle 1> [3]
                  0.20    0.00       6             even <cycle 1> [5]
  -----------------------------------------------
                                     6             even <cycle 1> [5]
  [3]     60.0    0.30    0.30       6         odd <cycle 1> [3]
                  0.30    0.00       3/4           leaf [4]
                                     4             even <cycle 1> [5]
  -----------------------------------------------
                                     5             leaf [4]
                  0.10    0.00       1/4           main [1]
                  0.30    0.00       3/4           odd <cycle 1> [3]
  [4]     40.0    0.40    0.00       4+5       leaf [4]
                  0.00    0.00       8/8           helper [6]
                                     5             leaf [4]
  -----------------------------------------------
                                     4             odd <cycle 1> [3]
                  0.50    0.30       2/2           main [1]
  [5]     20.0    0.20    0.00       6         even <cycle 1> [5]
                                     6             odd <cycle 1> [3]
  -----------------------------------------------
                  0.00    0.00       8/8           leaf [4]
  [6]      0.0    0.00    0.00       8         helper [6]
  -----------------------------------------------
  <page>
  Index by function name
  
     [5] even                    [4] leaf                    [3] odd
     [6] helper (lib.c)          [1] main                    [2] <cycle 1>

The traditional layout has the call graph first. Only what leaf calls is printed, and the cycle of even and odd calls
leaf; what is not printed has its index in parentheses.

  $ okal -b -T -p -qleaf
  
  granularity: each sample hit covers 16 byte(s) for 1.00% of 1.00 seconds
  
                                    called/total       parents
  index  %time    self descendants  called+self    name    <tab>index
                                    called/total       children
  
                                         5             leaf [4]
                  0.10        0.00       1/4           main (1)
                  0.30        0.00       3/4           odd <cycle 1> (3)
  [4]     40.0    0.40        0.00       4+5       leaf [4]
                  0.00        0.00       8/8           helper [6]
                                         5             leaf [4]
  
  -----------------------------------------------
  
                  0.00        0.00       8/8           leaf [4]
  [6]      0.0    0.00        0.00       8         helper [6]
  
  -----------------------------------------------
  
  <page>
  
  granularity: each sample hit covers 16 byte(s) for 1.00% of 1.00 seconds
  
    %   cumulative   self              self     total
   time   seconds   seconds    calls  ms/call  ms/call  name
   40.0       0.40     0.40        4   100.00   100.00  leaf [4]
   30.0       0.70     0.30        6    50.00   100.00  odd <cycle 1> (3)
   20.0       0.90     0.20        6    33.33    33.33  even <cycle 1> (5)
   10.0       1.00     0.10                             main (1)
    0.0       1.00     0.00        8     0.00     0.00  helper [6]
  <page>
  Index by function name
  
     (5) even                  [4] leaf                  (3) odd
     [6] helper                (1) main                  (2) <cycle 1>

Explanations follow their tables, but precede them in the traditional layout.

  $ landmarks() { grep -E '<page>|profile:|Call graph|^granularity|^cumulative|spontaneous>\.|^Index' | cut -c 1-31; }
  $ okal | landmarks
  Flat profile:
  cumulative The seconds of this 
  <page>
  <page>
  <tab><tab>     Call graph (expl
  granularity: each sample hit co
   word <spontaneous>.
  <page>
  <page>
  Index by function name
  $ okal -T | landmarks
  call graph profile:
  <page>
  granularity: each sample hit co
  <page>
  flat profile:
  cumulative The seconds of this 
  <page>
  granularity: each sample hit co
  <page>
  Index by function name

A bin is shared by overlap: the first has 16 bytes of main and 8 of even. The last symbol ends with the text section.

  $ gmon tagged 'histogram 0x1000 0x1060 100  30 0 0 60' > coarse
  $ okal -b a.out coarse | tail -n +5
   time   seconds   seconds    calls  Ts/call  Ts/call  name
   44.44      0.40     0.40                             unused
   22.22      0.60     0.20                             helper
   22.22      0.80     0.20                             main
   11.11      0.90     0.10                             even

The unit suits the slowest call.

  $ for calls in 1 10 4000 10000000; do
  >   gmon tagged 'histogram 0x1010 0x1020 1 5000' "arc 0x1000 0x1010 $calls" | okal -bp a.out - | tail -2 | cut -c 35-43 | xargs
  > done
  Ks/call 5.00
  s/call 500.00
  s/call 1.25
  us/call 500.00

Without ticks nothing is divided by zero.

  $ gmon tagged 'histogram 0x1000 0x1060 100 0' | okal -bz -pmain a.out - | tail -n +4
   no time accumulated
  
    %   cumulative   self              self     total
   time   seconds   seconds    calls  Ts/call  Ts/call  name
    0.00      0.00     0.00                             main
  $ gmon tagged 'arc 0x1000 0x1010 3' | okal -b a.out - | sed -n 4,8p
  granularity: each sample hit covers 0 byte(s) no time propagated
  
  index % time    self  children    called     name
                  0.00    0.00       3/3           main [4]
  [1]      0.0    0.00    0.00       3         even [1]

The code has a call from main to unused that was never made. That into the middle of odd is no call of a function.

  $ okal -b -q > dynamic
  $ okal -b -q -c | diff dynamic - | sed -n 's/^> //p'
                  0.00    0.00       0/0           unused [7]

Cycles that touch are one, and separate ones are numbered in address order.

  $ gmon tagged 'arc 0x1000 0x1010 1' 'arc 0x1010 0x1020 2' 'arc 0x1020 0x1010 4' 'arc 0x1020 0x1030 8' \
  >   'arc 0x1030 0x1020 16' 'arc 0x1030 0x1040 32' 'arc 0x1040 0x1050 64' 'arc 0x1050 0x1040 128' > cycles
  $ okal -b a.out cycles | sed -n 7,13p
  [1]      0.0    0.00    0.00       1+30      <cycle 1 as a whole> [1]
                  0.00    0.00      18             odd <cycle 1> [5]
                  0.00    0.00       8             leaf <cycle 1> [6]
                  0.00    0.00       5             even <cycle 1> [7]
  -----------------------------------------------
  [2]      0.0    0.00    0.00      32+192     <cycle 2 as a whole> [2]
                  0.00    0.00     160             helper <cycle 2> [3]

A cycle that nothing outside calls is printed as well.

  $ gmon tagged 'arc 0x1010 0x1020 1' 'arc 0x1020 0x1010 1' | okal -b a.out - | sed -n 7,10p
  [1]      0.0    0.00    0.00       0+2       <cycle 1 as a whole> [1]
                  0.00    0.00       1             even <cycle 1> [2]
                  0.00    0.00       1             odd <cycle 1> [3]
  -----------------------------------------------

The function order chains leaf to helper (8 calls) and even to odd (6); what is never called comes last.

  $ okal -r
  leaf
  helper
  even
  odd
  main
  unused

A newcomer joins the nearer end of a chain.

  $ gmon tagged 'arc 0x1010 0x1020 50' 'arc 0x1030 0x1020 40' 'arc 0x1010 0x1040 30' 'arc 0x1000 0x1010 10' \
  >   'arc 0x1000 0x1030 10' | okal -r a.out - | xargs
  helper even odd leaf main unused

In the file order the first function of each file stands for it, and files without code come last.

  $ printf '%s\n' 'z.o:00000000 T main' 'No symbols in "e.o".' 'y.o:00000000 T even' 'y.o:00000010 T odd' \
  >   'data.o:00000000 D table' 'x.o:00000000 T leaf' 'x.o:00000010 t helper' 'w.o:00000000 T unused' > map
  $ okal -R map
  z.o
  y.o
  x.o
  w.o
  data.o
  $ echo 'x.o:leaf' > map; okal -R map
  okal: unable to parse mapping file map.
  [1]

Every trace can be switched on.

  $ { okal -d -c; okal -d -l; } | grep -o '^\[[a-z_]*\]' | sort -u | tr -d '[]' | xargs | fold -s -w 110
  arc_add arc_lookup assign_samples cg_assemble cg_read_rec cg_tally cmp_arc core_create_function_syms 
  core_create_line_syms core_sym_class cycle_link dfn find_call find_cycle get_src_info hist_read_rec main 
  parse_id post_visit pre_visit prop_flags prop_time sym_id_parse sym_lookup symtab_finalize tally
  $ okal -d4 -r | head -3
  [main] debug-level=0x5
  [cycle_link] even is the head of cycle 1
  leaf
