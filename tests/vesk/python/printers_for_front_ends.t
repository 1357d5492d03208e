A front end sees a struct through the pretty-printer a script registered: a printer that gives only a text makes
that text the variable object's value, in place of the struct's "{...}", and the struct's members are no longer its
children.

  $ cp "$TESTDIR/samples/shapes.c" shapes.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 shapes.c -o shapes
  $ cat > printers.py <<'END'
  > class PointPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "(%d, %d)" % (int(self.value["x"]), int(self.value["y"]))
  > vesk.pretty_printers.append(lambda v: PointPrinter(v) if v.type.strip_typedefs().tag == "point" else None)
  > END
  $ sparc-qel-elf-vesk -nx -q -i=mi shapes <<'END' | grep -e '^^done,name' -e '^^done,value' -e '^^done,numchild'
  > -target-select remote | leon3-monitor shapes
  > -interpreter-exec console "source printers.py"
  > -enable-pretty-printing
  > -break-insert area
  > -exec-continue
  > -var-create p * *p
  > -var-evaluate-expression p
  > -var-evaluate-expression -f hexadecimal p
  > -var-list-children p
  > -var-create x * p->x
  > -data-evaluate-expression *p
  > END
  ^done,name="p",numchild="0",value="(3, 4)",type="struct point",thread-id="1",dynamic="1",has_more="0"
  ^done,value="(3, 4)"
  ^done,value="(3, 4)"
  ^done,numchild="0",has_more="0"
  ^done,name="x",numchild="0",value="3",type="int",thread-id="1",has_more="0"
  ^done,value="(3, 4)"
