Ada types as the Ada compiler describes them: ordinary debugging types whose names carry the encodings. Without an
Ada compiler for this board the program is C whose identifiers follow those conventions; its unit is marked as Ada
and its base types are renamed to Ada's, two of them to encoded scalar types. It is read from its executable without
running it.

  $ cat > pck.c <<'END'
  > /* The base types are renamed below to Ada's integer, character and boolean. */
  > #define integer int
  > #define character char
  > #define boolean _Bool
  > /* A record whose variant part the discriminant k selects. */
  > struct pck__rec__k___XVN__S1 { integer x; };
  > struct pck__rec__k___XVN__O { character y; };
  > union pck__rec__k___XVN { struct pck__rec__k___XVN__S1 S1; struct pck__rec__k___XVN__O O; };
  > struct pck__rec { integer k; integer a; union pck__rec__k___XVN k___XVN; };
  > struct pck__rec pck__r1 = { 1, 5, { .S1 = { 7 } } };
  > struct pck__rec pck__r2 = { 2, 6, { .O = { 'z' } } };
  > /* A component placed after the variant part, beyond the end of the shorter variant. */
  > struct pck__tail__k___XVN__S1 { integer x; integer z; };
  > struct pck__tail__k___XVN__O { character y; };
  > union pck__tail__k___XVN { struct pck__tail__k___XVN__S1 S1; struct pck__tail__k___XVN__O O; };
  > struct pck__tail { integer k; union pck__tail__k___XVN k___XVN; integer after; };
  > struct pck__tail pck__t2 = { 2, { .O = { 'w' } }, 9 };
  > /* A record whose size its discriminant n decides: the object's type holds only n, its template names the variant
  >    part dynamic, and the variant part's own parallel type lists the variants. */
  > struct pck__dyn__n___XVN___XVU__S1 { integer x; };
  > struct pck__dyn__n___XVN___XVU__S2 { integer x; integer y; };
  > union pck__dyn__n___XVN___XVU { struct pck__dyn__n___XVN___XVU__S1 S1; struct pck__dyn__n___XVN___XVU__S2 S2; };
  > union pck__dyn__n___XVN { integer unused; };
  > struct pck__dyn___XVE { integer n; union pck__dyn__n___XVN *n___XVL; };
  > struct pck__dyn { integer n; };
  > struct { integer n; integer x; integer y; } pck__d2_storage = { 2, 7, 8 };
  > struct pck__dyn *pck__dp = (struct pck__dyn *)&pck__d2_storage;
  > union pck__dyn__n___XVN___XVU pck__variants;
  > struct pck__dyn___XVE *pck__template;
  > /* An unconstrained array seen through its descriptor: data and bounds. */
  > struct pck__vec___XUB { integer LB0; integer UB0; };
  > typedef integer pck__vec___XUA[];
  > struct pck__vec___XUP { pck__vec___XUA *P_ARRAY; struct pck__vec___XUB *P_BOUNDS; };
  > integer pck__data[4] = { 10, 20, 30, 40 };
  > struct pck__vec___XUB pck__bounds = { 2, 5 };
  > struct pck__vec___XUP pck__v = { &pck__data, &pck__bounds };
  > character pck__text[3] = { 'a', 'b', 'c' };
  > /* Bounds and sizes the program claims that no object could have. */
  > struct pck__vec___XUB pck__huge_bounds = { 1, 100000000 };
  > struct pck__vec___XUP pck__huge = { &pck__data, &pck__huge_bounds };
  > struct pck__sized { integer a; } pck__sz = { 3 };
  > integer pck__sized___XVZ = 1000000000;
  > /* A descriptor whose bounds claim two dimensions over data of one. */
  > struct pck__mat___XUB { integer LB0; integer UB0; integer LB1; integer UB1; };
  > struct pck__mat___XUP { pck__vec___XUA *P_ARRAY; struct pck__mat___XUB *P_BOUNDS; };
  > struct pck__mat___XUB pck__bad_bounds = { 1, 2, 1, 2 };
  > struct pck__mat___XUP pck__bad = { &pck__data, &pck__bad_bounds };
  > /* Scalars whose encodings their types' names carry: short and long are renamed. */
  > short pck__price = 1234;
  > long pck__count = 7;
  > /* A packed array of 8 booleans in one byte, and its unpacked shadow type. */
  > typedef boolean pck__flags[8];
  > struct pck__flags___XP1 { unsigned char bits; };
  > struct pck__flags___XP1 pck__f = { 0xa0 };
  > pck__flags pck__shadow_user;
  > /* A tagged record and its dispatch table, as the run time lays them out. */
  > struct ada__tags__type_specific_data { integer idepth; const char *expanded_name; };
  > struct ada__tags__dispatch_table { void *prims[1]; };
  > struct ada__tags__type_specific_data pck__circle_tsd = { 1, "PCK.CIRCLE" };
  > struct { integer offset_to_top; void *tsd; struct ada__tags__dispatch_table dt; } pck__circle_dt = { 0, &pck__circle_tsd, { { 0 } } };
  > struct pck__shape { struct ada__tags__dispatch_table *_tag; integer x; };
  > struct pck__circle { struct pck__shape _parent; integer r; };
  > struct pck__circle pck__c = { { &pck__circle_dt.dt, 1 }, 5 };
  > struct pck__shape *pck__sp = &pck__c._parent;
  > /* Objects seen through an interface: the interface part's dispatch table says how far into the whole object the
  >    part lies, or holds -1 when it does not know. */
  > struct ada__tags__type_specific_data pck__square_tsd = { 1, "PCK.SQUARE" };
  > struct { integer offset_to_top; void *tsd; struct ada__tags__dispatch_table dt; } pck__square_dt = { 0, &pck__square_tsd, { { 0 } } };
  > struct { integer offset_to_top; void *tsd; struct ada__tags__dispatch_table dt; } pck__square_iface_dt = { 8, &pck__square_tsd, { { 0 } } };
  > struct { integer offset_to_top; void *tsd; struct ada__tags__dispatch_table dt; } pck__unknown_dt = { -1, &pck__square_tsd, { { 0 } } };
  > struct pck__iface { struct ada__tags__dispatch_table *_tag; };
  > struct pck__square { struct ada__tags__dispatch_table *_tag; integer side; struct pck__iface iface; };
  > struct pck__square pck__sq = { &pck__square_dt.dt, 3, { &pck__square_iface_dt.dt } };
  > struct pck__iface *pck__ip = &pck__sq.iface;
  > struct pck__square pck__sq2 = { &pck__square_dt.dt, 4, { &pck__unknown_dt.dt } };
  > struct pck__iface *pck__ip2 = &pck__sq2.iface;
  > int main(void) { return pck__r1.a + pck__v.P_BOUNDS->LB0 + pck__price + (int)pck__count + pck__f.bits + pck__c.r; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -S pck.c -o pck.s
The unit becomes Ada's, the base types take Ada's names, and the template's dynamic field gets the position relative
to the field before it that the Ada compiler gives, where C can only give absolute ones.

  $ cat > ada.sed <<'END'
  > s/^\t\.half\t29\( *! DW_AT_language\)/\t.half\t13\1/
  > s/\.asciz\t"int"/.asciz\t"integer"/
  > s/\.asciz\t"char"/.asciz\t"character"/
  > s/\.asciz\t"_Bool"/.asciz\t"boolean"/
  > s/\.asciz\t"short"/.asciz\t"pck__money___XF_1_100"/
  > s/\.asciz\t"long"/.asciz\t"pck__small___XDLU_1__10"/
  > END
  $ label=$(grep -B1 'asciz	"n___XVL"' pck.s | head -1 | cut -d: -f1)
  $ sed -f ada.sed -e "/\t\.word\t$label *! DW_AT_name/,/DW_AT_data_member_location/s/\.byte\t4\( *! DW_AT_data_member_location\)/.byte\t0\1/" pck.s > ada.s
  $ sparc-qel-elf-pelk -g -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 ada.s -o pck
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file pck' "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }
  $ vesk -ex 'show language'
  The current source language is "auto; currently ada".

A record with a variant part shows the components of the variant that its discriminant selects; its type shows every
variant.

  $ vesk -ex 'print pck.r1' -ex 'print pck.r2' -ex 'ptype pck.r1' -ex 'whatis pck.r1'
  $1 = (k => 1, a => 5, x => 7)
  $2 = (k => 2, a => 6, y => 122 'z')
  type = record
      k: integer;
      a: integer;
      case k is
          when 1 =>
              x: integer;
          when others =>
              y: character;
      end case;
  end record
  type = pck.rec

A component that the record places after its variant part is still part of the object when the variant that
applies is the shorter one.

  $ vesk -ex 'print pck.t2' -ex "print pck.t2'size"
  $1 = (k => 2, y => 119 'w', after => 9)
  $2 = 128

A record whose size depends on its discriminant is laid out from its template, whose variant part is dynamic and
described by its "___XVU" type.

  $ vesk -ex 'print pck.dp.all' -ex 'ptype pck.dp.all'
  $1 = (n => 2, x => 7, y => 8)
  type = record
      n: integer;
      case n is
          when 1 =>
              x: integer;
          when 2 =>
              x: integer;
              y: integer;
      end case;
  end record

An unconstrained array through its descriptor shows its bounds from the bounds record; a constrained one shows its
low bound only when it is not the first of its index type.

  $ vesk -ex 'print pck.v' -ex 'ptype pck.v' -ex 'whatis pck.v' -ex 'print pck.data' -ex 'ptype pck.data' \
  >   -ex 'print pck.text' -ex 'ptype pck.text'
  $1 = (2 => 10, 20, 30, 40)
  type = array (<>) of integer
  type = pck.vec
  $2 = (10, 20, 30, 40)
  type = array (1 .. 4) of integer
  $3 = "abc"
  type = array (1 .. 3) of character

A fixed-point type scales its stored integer by its small; a range type's bounds come from its name.

  $ vesk -ex 'print pck.price' -ex 'ptype pck.price' -ex 'whatis pck.price' -ex 'print pck.count' \
  >   -ex 'ptype pck.count' -ex 'whatis pck.count'
  $1 = 12.34
  type = delta 0.01
  type = pck.money
  $2 = 7
  type = range 1 .. 10
  type = pck.small

A packed array is unpacked through its shadow type, one bit for each boolean.

  $ vesk -ex 'print pck.f' -ex 'ptype pck.f' -ex 'whatis pck.f'
  $1 = (true, false, true, false, false, false, false, false)
  type = array (1 .. 8) of boolean <packed: 1-bit elements>
  type = pck.flags

A tagged record derived from another shows the components of both, and its type names its parent.

  $ vesk -ex 'print pck.c' -ex 'ptype pck.c' -ex 'whatis pck.c' -ex 'ptype pck.shape' -ex 'print pck.sp'
  $1 = (x => 1, r => 5)
  type = new pck.shape with record
      r: integer;
  end record
  type = pck.circle
  type = tagged record
      x: integer;
  end record
  $2 = (access pck.shape) ADDR <pck__c>

An access value to a tagged type is an access value: what it designates is the object, shown with its real type.

  $ vesk -ex 'whatis pck.sp' -ex 'print pck.sp.all' -ex 'print pck.sp.x'
  type = access pck.shape
  $1 = (x => 1, r => 5)
  $2 = 1

An object seen through an interface is shown whole, from where its dispatch table says the whole object starts;
when the table does not know, only the interface's own part is shown.

  $ vesk -ex 'print pck.ip.all' -ex 'print pck.ip.all.side' -ex 'print pck.ip2.all'
  $1 = (side => 3, iface => ())
  $2 = 3
  $3 = ()

The tag names the object's type through the dispatch table's type-specific data, whose name string ends the
program's read-only data.

  $ vesk -ex "print pck.c'tag" -ex 'print pck.circle_tsd'
  $1 = (access ada.tags.dispatch_table) ADDR <pck__circle_dt+8> (pck.circle)
  $2 = (idepth => 1, expanded_name => ADDR "PCK.CIRCLE")

Bounds and sizes read from the program are believed only as far as an object can be that large: the descriptor's
hundred million elements and the size variable's billion bytes are refused before any memory is read.

  $ vesk -ex 'print pck.huge' -ex 'print pck.sz' -ex 'print pck.bad'
  $1 = <error reading variable>
  record type with dynamic size is larger than varsize-limit
  $2 = <error reading variable>
