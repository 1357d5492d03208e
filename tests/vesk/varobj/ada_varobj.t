Variable objects of an Ada program: array elements are named by their index values and reached by Ada
subscripts, record components by their names, and an access value has one child named after ".all".

  $ cat > vo.c <<'END'
  > struct pck__rec { int x; int y; };
  > struct pck__rec r = {1, 2};
  > struct pck__rec *p = &r;
  > int *nowhere;
  > int a[3] = {10, 20, 30};
  > int main(void) { return a[0] + r.x + p->y + (nowhere != 0); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S vo.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > vo.s
  $ sparc-qel-elf-pelk -specs=leon3.specs vo.s -o vo
  $ sparc-qel-elf-vesk -nx -q -i=mi vo <<'END' | python3 "$TESTDIR/../mi/mi_records.py" | grep '^\^' | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../'
  > -var-create va * a
  > -var-list-children --all-values va
  > -var-info-path-expression va.3
  > -var-create vr * r
  > -var-list-children --all-values vr
  > -var-info-path-expression vr.y
  > -var-create vp * p
  > -var-list-children --all-values vp
  > -var-create vn * nowhere
  > -var-list-children --all-values vn
  > -var-info-path-expression vn.nowhere.all
  > END
  ^done,name="va",numchild="3",value="[3]",type="array (1 .. 3) of int",has_more="0"
  ^done,numchild="3",children=[child={name="va.1",exp="1",numchild="0",value="10",type="int"},child={name="va.2",exp="2",numchild="0",value="20",type="int"},child={name="va.3",exp="3",numchild="0",value="30",type="int"}],has_more="0"
  ^done,path_expr="(a)(3)"
  ^done,name="vr",numchild="2",value="{...}",type="pck.rec",has_more="0"
  ^done,numchild="2",children=[child={name="vr.x",exp="x",numchild="0",value="1",type="int"},child={name="vr.y",exp="y",numchild="0",value="2",type="int"}],has_more="0"
  ^done,path_expr="(r).y"
  ^done,name="vp",numchild="2",value="0x4000.... <r>",type="access pck.rec",has_more="0"
  ^done,numchild="2",children=[child={name="vp.x",exp="x",numchild="0",value="1",type="int"},child={name="vp.y",exp="y",numchild="0",value="2",type="int"}],has_more="0"
  ^done,name="vn",numchild="1",value="0x0",type="access int",has_more="0"
  ^done,numchild="1",children=[child={name="vn.nowhere.all",exp="nowhere.all",numchild="0",value="",type="int"}],has_more="0"
  ^done,path_expr="(nowhere).all"

A record whose discriminant selects another variant after its children were listed has its children dropped and
is reported with a changed type; its new children are those of the variant now selected.

  $ cat > variant.c <<'END'
  > struct pck__rec__k___XVN__S1 { int x; };
  > struct pck__rec__k___XVN__O { char y; };
  > union pck__rec__k___XVN { struct pck__rec__k___XVN__S1 S1; struct pck__rec__k___XVN__O O; };
  > struct pck__rec { int k; int a; union pck__rec__k___XVN k___XVN; };
  > struct pck__rec pck__r1 = { 1, 5, { .S1 = { 7 } } };
  > int main(void) { return pck__r1.a; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S variant.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > variant.s
  $ sparc-qel-elf-pelk -specs=leon3.specs variant.s -o variant
  $ sparc-qel-elf-vesk -nx -q -i=mi variant <<'END' | python3 "$TESTDIR/../mi/mi_records.py" | grep '^\^'
  > -target-select remote | leon3-monitor variant
  > -var-create vr * pck.r1
  > -var-list-children vr
  > -data-evaluate-expression "pck.r1.k := 2"
  > -var-update *
  > -var-list-children vr
  > END
  ^connected
  ^done,name="vr",numchild="3",value="{...}",type="pck.rec",has_more="0"
  ^done,numchild="3",children=[child={name="vr.k",exp="k",numchild="0",type="int"},child={name="vr.a",exp="a",numchild="0",type="int"},child={name="vr.x",exp="x",numchild="0",type="int"}],has_more="0"
  ^done,value="2"
  ^done,changelist=[{name="vr",in_scope="true",type_changed="true",new_type="pck.rec",new_num_children="3",has_more="0"}]
  ^done,numchild="3",children=[child={name="vr.k",exp="k",numchild="0",type="int"},child={name="vr.a",exp="a",numchild="0",type="int"},child={name="vr.y",exp="y",numchild="0",type="char"}],has_more="0"
