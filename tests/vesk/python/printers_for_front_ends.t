A front end sees a struct through the pretty-printer a script registered: a printer that gives only a text makes
that text the variable object's value, in place of the struct's "{...}"; a printer with children gives the
children of -var-list-children, which the struct's own members no longer are.

  $ cat > shapes.c <<'END'
  > struct point { int x, y; };
  > struct box { struct point low, high; };
  > int area(struct point *p, struct box *b) { return p->x * p->y + b->high.x; }
  > int main(void)
  > {
  >   struct point corner = {3, 4};
  >   struct box b = {{1, 2}, {5, 6}};
  >   return area(&corner, &b);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 shapes.c -o shapes
  $ cat > printers.py <<'END'
  > class PointPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "(%d, %d)" % (int(self.value["x"]), int(self.value["y"]))
  > 
  > class BoxPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "box"
  >     def children(self):
  >         yield "width", self.value["high"]["x"] - self.value["low"]["x"]
  >         yield "height", self.value["high"]["y"] - self.value["low"]["y"]
  > 
  > def lookup(value):
  >     tag = value.type.strip_typedefs().tag
  >     if tag == "point":
  >         return PointPrinter(value)
  >     if tag == "box":
  >         return BoxPrinter(value)
  >     return None
  > vesk.pretty_printers.append(lookup)
  > END
  $ sparc-qel-elf-vesk -nx -q -i=mi shapes <<'END' | grep -e '^^done,name' -e '^^done,value' -e '^^done,numchild'
  > -target-select remote | leon3-monitor shapes
  > -interpreter-exec console "source printers.py"
  > -enable-pretty-printing
  > -break-insert area
  > -exec-continue
  > -var-create p * *p
  > -var-evaluate-expression p
  > -var-list-children p
  > -var-create b * *b
  > -var-list-children --all-values b
  > -var-evaluate-expression b
  > -var-create raw * b->low.x
  > -data-evaluate-expression *b
  > END
  ^done,name="p",numchild="0",value="(3, 4)",type="struct point",thread-id="1",dynamic="1",has_more="0"
  ^done,value="(3, 4)"
  ^done,numchild="0",has_more="0"
  ^done,name="b",numchild="0",value="{...}",type="struct box",thread-id="1",dynamic="1",has_more="1"
  ^done,numchild="2",children=[child={name="b.width",exp="width",numchild="0",value="4",type="int",thread-id="1"},child={name="b.height",exp="height",numchild="0",value="4",type="int",thread-id="1"}],has_more="0"
  ^done,value="{...}"
  ^done,name="raw",numchild="0",value="1",type="int",thread-id="1",has_more="0"
  ^done,value="box = {width = 4, height = 4}"
