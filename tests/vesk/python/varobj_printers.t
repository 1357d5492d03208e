On the board, a pretty-printer registered for a struct gives a variable object of the machine interface its
children: `-var-list-children` lists the printer's, named as the printer names them, once pretty-printing is on.

  $ cp "$TESTDIR/samples/shapes.c" shapes.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 shapes.c -o shapes
  $ cat > printer.py <<'END'
  > class PointPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "point"
  >     def children(self):
  >         yield "first", self.value["x"]
  >         yield "second", self.value["y"]
  >         yield "sum", self.value["x"] + self.value["y"]
  > vesk.pretty_printers.append(lambda v: PointPrinter(v) if v.type.strip_typedefs().tag == "point" else None)
  > END
  $ cat > session <<'END'
  > -interpreter-exec console "source printer.py"
  > -target-select remote | leon3-monitor shapes
  > -interpreter-exec console "break area"
  > -exec-continue
  > -var-create plain * *p
  > -var-list-children --all-values plain
  > -enable-pretty-printing
  > -var-create p * *p
  > -var-list-children --all-values p
  > -var-info-num-children p
  > -vesk-exit
  > END
  $ sparc-qel-elf-vesk -nx -q -i=mi shapes < session 2>&1 | grep -E '^\^done,(name|numchild)'
  ^done,name="plain",numchild="2",value="{...}",type="struct point",thread-id="1",has_more="0"
  ^done,numchild="2",children=[child={name="plain.x",exp="x",numchild="0",value="3",type="int",thread-id="1"},child={name="plain.y",exp="y",numchild="0",value="4",type="int",thread-id="1"}],has_more="0"
  ^done,name="p",numchild="0",value="{...}",type="struct point",thread-id="1",dynamic="1",has_more="1"
  ^done,numchild="3",children=[child={name="p.first",exp="first",numchild="0",value="3",type="int",thread-id="1"},child={name="p.second",exp="second",numchild="0",value="4",type="int",thread-id="1"},child={name="p.sum",exp="sum",numchild="0",value="7",type="int",thread-id="1"}],has_more="0"
  ^done,numchild="3"

A child that cannot be made a value is kept without one, its error shown, and the children after it follow; an item
that is not a pair of a name and a value is an error once the listing reaches it, not before.

  $ cat > awkward.py <<'END'
  > class AwkwardPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "awkward"
  >     def children(self):
  >         yield "u", object()
  >         yield "w", 7
  >         yield "lone"
  > vesk.pretty_printers.append(lambda v: AwkwardPrinter(v) if v.type.strip_typedefs().tag == "point" else None)
  > END
  $ cat > session <<'END'
  > -interpreter-exec console "source awkward.py"
  > -target-select remote | leon3-monitor shapes
  > -interpreter-exec console "break area"
  > -exec-continue
  > -enable-pretty-printing
  > -var-create p * *p
  > -var-list-children --all-values p 0 2
  > -var-list-children --all-values p
  > -vesk-exit
  > END
  $ sparc-qel-elf-vesk -nx -q -i=mi shapes < session 2>&1 | grep -E '^(\^done,|\^error|&"Python)' | sed 's/ at 0x[0-9a-f]*>/ at ADDRESS>/'
  &"Python Exception <class 'TypeError'> Could not convert Python object: <object object at ADDRESS>.: \n"
  ^done,name="p",numchild="0",value="{...}",type="struct point",thread-id="1",dynamic="1",has_more="1"
  &"Python Exception <class 'TypeError'> Result of children iterator not a tuple of two elements.: \n"
  ^done,numchild="2",children=[child={name="p.u",exp="u",numchild="0",type="int",thread-id="1"},child={name="p.w",exp="w",numchild="0",value="7",type="long",thread-id="1"}],has_more="1"
  ^error,msg="Invalid item from the child list"
