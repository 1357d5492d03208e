Scripts add commands, prefix commands with sub-commands, settings and convenience functions of their own. A
`vesk.VeskError` reports a user's mistake with just its message; any other error is reported as print-stack says.

  $ cat > data.c <<'END'
  > struct point { int x, y; } origin = {3, 4};
  > int main(void) { return origin.x; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g data.c -o data
  $ cat > commands.py <<'END'
  > class Greet(vesk.Command):
  >     """Greet someone.
  > Usage: greet NAME"""
  >     def __init__(self):
  >         super().__init__("greet", vesk.COMMAND_USER)
  >     def invoke(self, argument, from_tty):
  >         args = vesk.string_to_argv(argument)
  >         if not args:
  >             raise vesk.VeskError("greet needs a name")
  >         print("Hello, %s!" % " and ".join(args))
  >     def complete(self, text, word):
  >         return [n for n in ("alice", "albert", 7, "bob") if isinstance(n, str) and n.startswith(word)]
  > Greet()
  > 
  > class Tools(vesk.Command):
  >     """Tools of ours."""
  >     def __init__(self):
  >         super().__init__("tools", vesk.COMMAND_SUPPORT, prefix=True)
  > Tools()
  > 
  > class Count(vesk.Command):
  >     """Count the arguments."""
  >     def __init__(self):
  >         super().__init__("tools count", vesk.COMMAND_SUPPORT, vesk.COMPLETE_FILENAME)
  >     def invoke(self, argument, from_tty):
  >         print(len(vesk.string_to_argv(argument)), "arguments")
  > Count()
  > 
  > class Silent(vesk.Command):
  >     def __init__(self):
  >         super().__init__("info silent", vesk.COMMAND_STATUS)
  > Silent()
  > 
  > for bad in (lambda: vesk.Command("nowhere thing", vesk.COMMAND_USER), lambda: vesk.Command("print thing", vesk.COMMAND_USER),
  >             lambda: vesk.Command("   ", vesk.COMMAND_USER), lambda: vesk.Command("x", 99),
  >             lambda: vesk.Command("x", vesk.COMMAND_USER, 9), lambda: Greet().__init__()):
  >     try:
  >         bad()
  >     except Exception as e:
  >         print(type(e).__name__, e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'source commands.py' -ex 'greet Ann "Bo Bo"' -ex 'greet' \
  >   -ex 'help greet' -ex 'tools count a b c' -ex 'help tools' -ex 'tools' -ex 'info silent' \
  >   -ex 'complete greet al' -ex 'complete tools count /et' 2>&1
  RuntimeError Could not find command prefix nowhere.
  RuntimeError 'print' is not a prefix command.
  RuntimeError No command name found.
  RuntimeError Invalid command class argument.
  RuntimeError Invalid completion type argument.
  RuntimeError Command object already initialized.
  Hello, Ann and Bo Bo!
  greet needs a name
  Greet someone.
  Usage: greet NAME
  3 arguments
  Tools of ours.
  
  List of tools subcommands:
  
  tools count -- Count the arguments
  
  Type "help tools" followed by tools subcommand name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.
  Python command object missing 'invoke' method.
  greet albert
  greet alice
  tools count /etc

A parameter is a setting like the debugger's own: `set` and `show` reach it, and the script reads and writes its
`value`, which is checked against its kind.

  $ cat > parameters.py <<'END'
  > class Verbosity(vesk.Parameter):
  >     """How much the tools say."""
  >     set_doc = "Set how much the tools say."
  >     show_doc = "How much the tools say is"
  >     def __init__(self):
  >         super().__init__("verbosity", vesk.COMMAND_SUPPORT, vesk.PARAM_ENUM, ["quiet", "normal", "loud"])
  > verbosity = Verbosity()
  > 
  > class Limit(vesk.Parameter):
  >     def __init__(self):
  >         super().__init__("print tool-limit", vesk.COMMAND_DATA, vesk.PARAM_UINTEGER)
  >     def get_set_string(self):
  >         return "The limit is now %s." % self.value
  >     def get_show_string(self, value):
  >         return "Tools stop after " + value + " items."
  > limit = Limit()
  > 
  > print(verbosity.value, limit.value)
  > limit.value = 5
  > print(limit.value, vesk.parameter("print tool-limit"))
  > limit.value = 0
  > print(limit.value)
  > for bad in (lambda: setattr(limit, "value", -1), lambda: setattr(limit, "value", "x"),
  >             lambda: setattr(verbosity, "value", "shouting"), lambda: delattr(limit, "value"),
  >             lambda: vesk.Parameter("p", vesk.COMMAND_USER, vesk.PARAM_BOOLEAN),
  >             lambda: vesk.Parameter("p", vesk.COMMAND_DATA, 9), lambda: vesk.Parameter("p", vesk.COMMAND_DATA, vesk.PARAM_ENUM),
  >             lambda: vesk.Parameter("p", vesk.COMMAND_DATA, vesk.PARAM_ENUM, []),
  >             lambda: vesk.Parameter("p", vesk.COMMAND_DATA, vesk.PARAM_BOOLEAN, ["a"]),
  >             lambda: vesk.parameter("no-such-setting"), lambda: vesk.parameter("version"),
  >             lambda: vesk.parameter("print")):
  >     try:
  >         bad()
  >     except Exception as e:
  >         print(type(e).__name__, e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'source parameters.py' -ex 'show verbosity' \
  >   -ex 'set verbosity loud' -ex 'show verbosity' -ex 'python print(verbosity.value)' \
  >   -ex 'set print tool-limit 12' -ex 'show print tool-limit' -ex 'set verbosity weird' 2>&1
  quiet 0
  5 5
  None
  RuntimeError Range exceeded.
  RuntimeError The value must be integer.
  RuntimeError The value must be member of an enumeration.
  RuntimeError Cannot delete a parameter's value.
  RuntimeError Invalid command class argument.
  RuntimeError Invalid parameter class argument.
  RuntimeError An enumeration is required for PARAM_ENUM.
  RuntimeError The enumeration is empty.
  RuntimeError Only PARAM_ENUM accepts a fourth argument.
  RuntimeError Could not find parameter `no-such-setting'.
  RuntimeError `version' is not a parameter.
  RuntimeError `print' is not a parameter.
  How much the tools say is quiet
  Set how much the tools say.
  How much the tools say is loud
  loud
  The limit is now 12.
  Tools stop after 12 items.
  Undefined item: "weird".

A convenience function is called in expressions with values for arguments.

  $ cat > functions.py <<'END'
  > class Plus(vesk.Function):
  >     """Adds its arguments."""
  >     def __init__(self):
  >         super().__init__("plus")
  >     def invoke(self, *args):
  >         total = 0
  >         for a in args:
  >             total = total + a
  >         return total
  > Plus()
  > class Oops(vesk.Function):
  >     def __init__(self):
  >         super().__init__("oops")
  >     def invoke(self, n):
  >         if int(n) == 0:
  >             raise vesk.VeskError("no zeros here")
  >         return 1 / 0
  > Oops()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'source functions.py' -ex 'print $plus(1, 2, origin.x)' \
  >   -ex 'print $oops(0)' -ex 'print $oops(1)' -ex 'help function plus' 2>&1
  $1 = 6
  no zeros here
  Python Exception <class 'ZeroDivisionError'> division by zero: 
  Error occurred in Python convenience function: division by zero
  Adds its arguments.
