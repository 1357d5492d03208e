Every command that "help all" lists is found by the name it is listed under, and its help begins with the summary
shown there: the list names each command through its prefixes, as one types it. (A deprecated alias warns first.)

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help all' | grep -a ' -- ' > listed
  $ names=(); while IFS= read -r line; do names+=(-ex "echo ==${line%% -- *}\\n" -ex "help ${line%% -- *}"); done < listed
  $ sparc-qel-elf-vesk -nx -q -batch "${names[@]}" > helps 2>&1
  $ python3 - listed helps <<'END'
  > import sys
  > listed = [line.rstrip("\n").split(" -- ", 1) for line in open(sys.argv[1], errors="replace")]
  > first, name, warned = {}, None, False
  > for line in open(sys.argv[2], errors="replace"):
  >     line = line.rstrip("\n")
  >     if line.startswith("=="):
  >         name, warned = line[2:], False
  >     elif name in first or line == "" and warned:
  >         continue
  >     elif line.startswith("Warning: ") or line.startswith("Use '") and warned:
  >         warned = True
  >     else:
  >         first[name] = line
  > for name, summary in listed:
  >     if not first.get(name, "").lower().startswith(summary.lower().rstrip(".")):
  >         print(f"{name}: {first.get(name)}")
  > END

The statistics settings of each command are named under "maintenance set" and "maintenance show", where they are.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help maintenance show per-command' | sed -n 3,7p
  List of maintenance show per-command subcommands:
  
  maintenance show per-command space -- Show whether to display per-command space usage
  maintenance show per-command symtab -- Show whether to display per-command symtab statistics
  maintenance show per-command time -- Show whether to display per-command execution time
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help maintenance set per-command' | grep -a '^Type "help'
  Type "help maintenance set per-command" followed by maintenance set per-command subcommand name for full documentation.
