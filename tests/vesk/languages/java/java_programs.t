A Java program compiled to native code keeps a class object for every class; objects, arrays and strings are shown
through the classes read from the program's memory. The program here is C laid out as such a run time would lay it
out, its unit marked as Java and its record types given Java's names; it is read from its file without running.

  $ cat > java.c <<'END'
  > struct vtable;
  > struct java_lang_Class;
  > struct java_lang_Object { struct vtable *vtable; };
  > struct name_record { unsigned short length; };
  > struct field_info { int boffset; };
  > struct field_record { struct name_record *name; unsigned short accflags; struct field_info info; struct java_lang_Class *type; };
  > struct method_record { struct name_record *name; };
  > struct java_lang_Class { struct vtable *vtable; struct name_record *name; struct java_lang_Class *superclass;
  >   int field_count; int size_in_bytes; struct field_record *fields; int method_count; struct method_record *methods; };
  > struct vtable { struct java_lang_Class *class; };
  > struct jint_array { struct vtable *vtable; int length; int data[4]; };
  > struct point { struct vtable *vtable; int x; int y; long long z; };
  > struct chars { struct vtable *vtable; int length; unsigned short data[5]; };
  > struct string { struct vtable *vtable; struct chars *data; int boffset; int count; };
  > struct strings { struct vtable *vtable; int length; struct string *data[2]; };
  > 
  > #define NAME(id, s) struct { unsigned short length; char text[sizeof(s) - 1]; } id = {sizeof(s) - 1, s}
  > #define N(id) ((struct name_record *)&id)
  > NAME(n_object, "java/lang/Object"); NAME(n_point, "p/Point"); NAME(n_int, "int"); NAME(n_ints, "[I");
  > NAME(n_char, "char"); NAME(n_chars, "[C"); NAME(n_string, "java/lang/String"); NAME(n_strings, "[Ljava/lang/String;");
  > NAME(n_x, "x"); NAME(n_y, "y"); NAME(n_z, "z"); NAME(n_long, "long"); NAME(n_init, "<init>"); NAME(n_f, "f"); NAME(n_g, "g");
  > NAME(n_data, "data"); NAME(n_boffset, "boffset"); NAME(n_count, "count");
  > 
  > #define PRIMITIVE ((struct vtable *)0x7fffffff)
  > struct java_lang_Class object_class = {0, N(n_object), 0, 0, 4, 0, 0, 0};
  > struct java_lang_Class int_class = {PRIMITIVE, N(n_int), 0, 0, 4, 0, 'I', 0};
  > struct java_lang_Class char_class = {PRIMITIVE, N(n_char), 0, 0, 2, 0, 'C', 0};
  > struct java_lang_Class long_class = {PRIMITIVE, N(n_long), 0, 0, 8, 0, 'J', 0};
  > struct field_record point_fields[] = {{N(n_x), 0, {4}, &int_class}, {N(n_y), 2, {8}, &int_class},
  >                                      {N(n_z), 4, {16}, &long_class}};
  > struct method_record point_methods[] = {{N(n_init)}, {N(n_f)}, {N(n_g)}, {N(n_f)}};
  > struct java_lang_Class point_class = {0, N(n_point), &object_class, 3, 24, point_fields, 4, point_methods};
  > struct java_lang_Class ints_class = {0, N(n_ints), &object_class, 0, 8, 0, 0, (struct method_record *)&int_class};
  > struct java_lang_Class chars_class = {0, N(n_chars), &object_class, 0, 8, 0, 0, (struct method_record *)&char_class};
  > struct field_record string_fields[] = {{N(n_data), 0, {4}, &chars_class}, {N(n_boffset), 0, {8}, &int_class},
  >                                        {N(n_count), 0, {12}, &int_class}};
  > struct java_lang_Class string_class = {0, N(n_string), &object_class, 3, 16, string_fields, 0, 0};
  > struct java_lang_Class strings_class = {0, N(n_strings), &object_class, 0, 8, 0, 0,
  >                                         (struct method_record *)&string_class};
  > struct vtable point_vtable = {&point_class}, ints_vtable = {&ints_class}, chars_vtable = {&chars_class},
  >               string_vtable = {&string_class}, strings_vtable = {&strings_class};
  > 
  > struct point pt = {&point_vtable, 3, 4, 5};
  > struct jint_array arr = {&ints_vtable, 4, {7, 7, 7, 2}};
  > struct chars hello = {&chars_vtable, 5, {'H', 'e', 'l', 'l', 'o'}};
  > struct string greeting = {&string_vtable, &hello, 8, 5};
  > struct strings pair = {&strings_vtable, 2, {0, &greeting}};
  > 
  > struct java_lang_Object *obj = (struct java_lang_Object *)&pt, *none = 0;
  > struct jint_array *numbers = &arr;
  > struct java_lang_Object *str = (struct java_lang_Object *)&greeting, *strs = (struct java_lang_Object *)&pair;
  > NAME(n_sub, "q/Sub"); NAME(n_w, "w"); int w_value = 9;
  > struct field_record sub_fields[] = {{N(n_w), 8, {(int) &w_value}, &int_class}};
  > struct java_lang_Class sub_class = {0, N(n_sub), &point_class, 1, 24, sub_fields, 1, point_methods + 3};
  > struct vtable sub_vtable = {&sub_class};
  > struct point sub_obj = {&sub_vtable, 1, 2, 3};
  > struct java_lang_Object *sub = (struct java_lang_Object *)&sub_obj;
  > NAME(n_empty, "");
  > struct java_lang_Class anon_class = {0, N(n_empty), &object_class, 0, 4, 0, 0, 0};
  > struct vtable anon_vtable = {&anon_class};
  > struct point anon_obj = {&anon_vtable, 1, 2, 3};
  > struct java_lang_Object *anon = (struct java_lang_Object *)&anon_obj;
  > NAME(n_loop, "Loop");
  > extern struct java_lang_Class loop_class;
  > struct java_lang_Class loop_class = {0, N(n_loop), &loop_class, 0, 4, 0, 0, 0};
  > struct vtable loop_vtable = {&loop_class};
  > struct point loop_obj = {&loop_vtable, 1, 2, 3};
  > struct java_lang_Object *loop = (struct java_lang_Object *)&loop_obj;
  > int main(void) { return 0; }
  > NAME(n_bad, "Bad");
  > struct java_lang_Class bad_class = {0, N(n_bad), &object_class, 1000000, 8, 0, 0, 0};
  > struct vtable bad_vtable = {&bad_class};
  > struct point bad_object = {&bad_vtable, 0, 0, 0};
  > struct java_lang_Object *bad = (struct java_lang_Object *)&bad_object;
  > struct jint_array huge = {&ints_vtable, 0x7fffffff, {0}};
  > struct jint_array *huge_ref = &huge;
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S java.c -o java.s
  $ sed -i -e 's/^\(\t\.half\t\)29\( *! DW_AT_language\)/\111\2/' -e 's/"java_lang_\([A-Za-z]*\)"/"java.lang.\1"/' \
  >   -e 's/"jint_array"/"int[]"/' java.s
  $ sparc-qel-elf-pelk -specs=leon3.specs java.s -o java

A reference shows its run-time class and address; the object behind it its fields; its class the declaration read
from the class object, with the base class, access, and the methods grouped by name (a constructor has no return
type). Once read, a class is known by name.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'show language' -ex 'print obj' -ex 'print none' \
  >   -ex 'print *obj' -ex 'ptype *obj' -ex 'whatis obj' -ex 'print (p.Point) obj' -ex 'print ((p.Point) obj).y' \
  >   -ex 'print p.Point.x' -ex 'print nope.x' -ex 'set print pretty on' -ex 'print *obj'
  The current source language is "auto; currently java".
  \$1 = p\.Point@0x[0-9a-f]+ (re)
  $2 = null
  $3 = {x: 3, y: 4, z: 5}
  type = class p.Point  extends java.lang.Object {
      public int x;
      private int y;
      protected long z;
  
      Point();
      void f();
      void f();
      void g();
  }
  type = java.lang.Object
  \$4 = p\.Point@0x[0-9a-f]+ (re)
  $5 = 4
  Cannot reference non-static field "x"
  unknown type `nope.x'
  $6 = {
    members of p.Point: 
    x: 3, 
    y: 4, 
    z: 5
  }

A class whose superclass is read from the program too names it after "extends"; its methods show with the names
the class object gives them.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'print *sub' -ex 'ptype *sub'
  $1 = {<p.Point> = {x: 1, y: 2, z: 3}, static w: 9}
  type = class q.Sub  extends p.Point {
      public static int w;
  
      void f();
  }

A reference to an array is a reference like any other; the array object shows its length and its elements in runs.
An index outside the array is refused; strings show their characters, decoded from UTF-16.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'print numbers' -ex 'print *numbers' -ex 'print numbers[3]' \
  >   -ex 'print numbers[0] + numbers[3]' -ex 'print numbers[4]' -ex 'print numbers[-1]' -ex 'whatis numbers[0]' \
  >   -ex 'print str' -ex 'print strs' -ex 'print *strs' -ex 'set print elements 1' -ex 'print *numbers'
  \$1 = int\[\]@0x[0-9a-f]+ (re)
  $2 = {length: 4, 0..2: 7, 3: 2}
  $3 = 2
  $4 = 9
  array index (4) out of bounds (length: 4)
  array index (-1) out of bounds (length: 4)
  type = int
  $5 = java.lang.String "Hello"
  \$6 = java\.lang\.String\[\]@0x[0-9a-f]+ (re)
  \$7 = \{length: 2, 0: null, 1: @0x[0-9a-f]+\} (re)
  $8 = {length: 4, 0..2: 7...}

A class object that claims more fields than a class can have, or an array longer than the address space, is refused
rather than believed; a class whose name is empty is shown as a class without a name.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'print bad' -ex 'print *huge_ref' -ex 'print anon' 2>&1
  $1 = Java class object has an invalid field_count (1000000)
  \$2 = Java array at 0x[0-9a-f]+ has an invalid length \(2147483647\) (re)
  \$3 = \{\.\.\.\}@0x[0-9a-f]+ (re)

A class object that makes its class its own superclass is refused each time the class is asked for.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'print loop' -ex 'print *loop' -ex 'ptype *loop' 2>&1
  $1 = The superclasses of Java class Loop lead back to it
  The superclasses of Java class Loop lead back to it
  The superclasses of Java class Loop lead back to it

An array class, like any other, is read once: the second use finds it by the name of its source form.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'print *strs' -ex 'print *strs' -ex 'maint print symbols syms' \
  >   > /dev/null && grep -c '^ class java.lang.String\[\] ' syms
  1

A variable object of the machine interface names a child after a class with dashes for dots, and a Java child has
no full expression.

  $ printf -- '-file-exec-and-symbols java\n-var-create - * *obj\n-var-list-children var1\n-var-info-path-expression var1.java-lang-Object\n' \
  >   | sparc-qel-elf-vesk -nx -q -i=mi | grep '^^done,'
  ^done,name="var1",numchild="4",value="{...}",type="p.Point",has_more="0"
  ^done,numchild="4",children=[child={name="var1.java-lang-Object",exp="java.lang.Object",numchild="1",type="java.lang.Object"},child={name="var1.public",exp="public",numchild="1"},child={name="var1.private",exp="private",numchild="2"},child={name="var1.protected",exp="protected",numchild="1"}],has_more="0"
  ^done,path_expr=""

A Java function's name as the debugging information gives none carries its parameter list and its return type.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'info functions ^main'
  All functions matching regular expression "^main":
  
  File java.c:
  int main()int;

Java's char is a UTF-16 code unit in the target's byte order, shown as the character it is; a byte is a number.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file java' -ex 'print (char) 0x263a' -ex "print (char) 'A'" \
  >   -ex 'print (byte) 65'
  $1 = '\x263a'
  $2 = 'A'
  $3 = 65
