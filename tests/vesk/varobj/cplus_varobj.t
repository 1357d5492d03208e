Variable objects of a C++ object whose class has a base. Under "print object", a pointer declared to the base takes
the class of the object it points to, while the base-class child of a class keeps the base's own type.

  $ cat > vo.cc <<'END'
  > struct Base { int b; Base() : b(1) {} virtual int f() { return b; } };
  > struct Derived : Base { int d; Derived() : d(2) {} int f() override { return d; } };
  > Derived dd;
  > Base *bp = &dd;
  > int main() { return bp->f(); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g vo.cc -o vo
  $ mi() {
  >   sparc-qel-elf-vesk -nx -q -i=mi vo | python3 "$TESTDIR/../mi/mi_records.py" | grep -E '^\^(done|error),(name|numchild)' \
  >     | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  > }
  $ mi <<'END'
  > -target-select remote | leon3-monitor vo
  > -break-insert main
  > -exec-continue
  > -vesk-set print object on
  > -var-create dd * dd
  > -var-list-children dd
  > -var-create bp * bp
  > -var-list-children bp
  > -var-list-children bp.Base
  > -vesk-set print object off
  > -var-create plain * dd
  > -var-list-children plain
  > -var-create base * bp
  > -var-list-children base
  > END
  ^done,name="dd",numchild="2",value="{...}",type="Derived",has_more="0"
  ^done,numchild="2",children=[child={name="dd.Base",exp="Base",numchild="1",type="Base"},child={name="dd.public",exp="public",numchild="1"}],has_more="0"
  ^done,name="bp",numchild="2",value="ADDR <dd>",type="Derived *",has_more="0"
  ^done,numchild="2",children=[child={name="bp.Base",exp="Base",numchild="1",type="Base"},child={name="bp.public",exp="public",numchild="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="bp.Base.public",exp="public",numchild="1"}],has_more="0"
  ^done,name="plain",numchild="2",value="{...}",type="Derived",has_more="0"
  ^done,numchild="2",children=[child={name="plain.Base",exp="Base",numchild="1",type="Base"},child={name="plain.public",exp="public",numchild="1"}],has_more="0"
  ^done,name="base",numchild="1",value="ADDR <dd>",type="Base *",has_more="0"
  ^done,numchild="1",children=[child={name="base.public",exp="public",numchild="1"}],has_more="0"
