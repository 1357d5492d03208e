The machine interface reads one command a line and answers each with one record; every line it writes is checked
against the protocol's output grammar. A line without a dash is the console's: it is echoed on the log stream and its
output comes as console records.

  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/mi_records.py"; }
  $ mi <<'END'
  > -list-features
  > 12-vesk-version
  > -foo
  > 4-foo --thread 1
  > print 1
  > -exec-next --thread 1x
  > -exec-continue --all --thread 1
  > -thread-info --frame 0
  > -thread-info --thread 1
  > -interpreter-exec console "echo one\n" "echo two\n"
  > -interpreter-exec console "frob"
  > -interpreter-exec nosuch x
  > -interpreter-exec console
  > -info-vesk-mi-command -exec-run
  > -info-vesk-mi-command nothing
  > -info-vesk-mi-command ada-task-info
  > -enable-timings maybe
  > -list-target-features
  > 7-vesk-exit
  > END
  =thread-group-added,id="i1"
  (vesk) 
  ^done,features=["frozen-varobjs","pending-breakpoints","thread-info","data-read-memory-bytes","breakpoint-notifications","ada-task-info","language-option","info-vesk-mi-command","undefined-command-error-code","exec-run-start-option","python"]
  (vesk) 
  ~"Ostrel vesk (VESK) 7.7\n"
  ~"Copyright (C) 2026 The Ostrel authors.\n"
  ~"This program has absolutely no warranty.\n"
  ~"It is not promised to be fit for any particular purpose.\n"
  ~"It may be copied only as its authors allow.\n"
  ~"Type \"show copying\" and \"show warranty\" for the notices in full.\n"
  ~"This VESK was configured as \"--host=x86_64-linux-gnu --target=sparc-qel-elf\".\nType \"show configuration\" for configuration details."
  ~"\nFor bug reporting instructions, please see:\n<bugs@ostrel.example>.\n"
  ~"Find the VESK manual and other documentation resources online at:\n<https://ostrel.example/vesk/documentation/>.\n"
  ~"For help, type \"help\".\n"
  ~"Type \"apropos word\" to search for commands related to \"word\".\n"
  12^done
  (vesk) 
  ^error,msg="Undefined MI command: foo",code="undefined-command"
  (vesk) 
  4^error,msg="Undefined MI command: foo",code="undefined-command"
  (vesk) 
  &"print 1\n"
  ~"$1 = 1"
  ~"\n"
  ^done
  (vesk) 
  ^error,msg="Invalid value for the '--thread' option"
  (vesk) 
  ^error,msg="Cannot specify --thread together with --all"
  (vesk) 
  ^error,msg="Cannot specify --frame without --thread"
  (vesk) 
  ^error,msg="Invalid thread id: 1"
  (vesk) 
  ~"one\n"
  ~"two\n"
  ^done
  (vesk) 
  &"Undefined command: \"frob\".  Try \"help\".\n"
  ^error,msg="Undefined command: \"frob\".  Try \"help\"."
  (vesk) 
  ^error,msg="-interpreter-exec: could not find interpreter \"nosuch\""
  (vesk) 
  ^error,msg="-interpreter-exec: Usage: -interpreter-exec interp command"
  (vesk) 
  ^done,command={exists="true"}
  (vesk) 
  ^done,command={exists="false"}
  (vesk) 
  ^done,command={exists="true"}
  (vesk) 
  ^error,msg="-enable-timings: Usage: enable-timings {yes|no}"
  (vesk) 
  ^done,features=[]
  (vesk) 
  7^exit

The end of the input quits, as "-vesk-exit" does.

  $ echo '-list-target-features' | mi
  =thread-group-added,id="i1"
  (vesk) 
  ^done,features=[]
  (vesk) 

Thread groups are the inferiors. A breakpoint made by a console command is announced, with its condition's string
escaped once; the inferior's search path and the source path take directories in front. An option error names the
command as the front end sent it.

  $ cat > prog.c <<'END'
  > const char *s = "a";
  > int main(void) { return s[0]; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ mi <<'END' | sed "s|$PATH|PATH|; s|$PWD|PWD|g"
  > -file-exec-and-symbols prog
  > break main if s[0] == "a"[0]
  > -environment-path -r /opt/x
  > -environment-directory -r /src
  > -environment-pwd x
  > -add-inferior
  > -list-thread-groups
  > -list-thread-groups i1
  > -list-thread-groups i9
  > -list-thread-groups j1
  > -list-thread-groups --recurse 2
  > -list-thread-groups --recurse
  > -environment-directory -x /src
  > -exec-run --frob
  > -remove-inferior i2
  > -remove-inferior i1
  > -remove-inferior 1
  > -remove-inferior i99999999999
  > -target-detach i9
  > -target-detach 1x
  > -thread-select
  > -thread-list-ids x
  > -inferior-tty-set /dev/null
  > -inferior-tty-show
  > -inferior-tty-show -x
  > END
  =thread-group-added,id="i1"
  (vesk) 
  ^done
  (vesk) 
  &"break main if s[0] == \"a\"[0]\n"
  ~"Breakpoint 1 at 0x4000227c: file prog.c, line 2.\n"
  =breakpoint-created,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="main",file="prog.c",fullname="PWD/prog.c",line="2",thread-groups=["i1"],cond="s[0] == \"a\"[0]",times="0",original-location="main"}
  ^done
  (vesk) 
  &"Warning: /opt/x: No such file or directory.\n"
  ^done,path="/opt/x:PATH"
  (vesk) 
  &"Warning: /src: No such file or directory.\n"
  ^done,source-path="/src:$cdir:$cwd"
  (vesk) 
  ^error,msg="-environment-pwd: No arguments allowed"
  (vesk) 
  =thread-group-added,id="i2"
  ^done,inferior="i2"
  (vesk) 
  ^done,groups=[{id="i2",type="process"},{id="i1",type="process",executable="PWD/prog"}]
  (vesk) 
  ^done,threads=[]
  (vesk) 
  ^error,msg="Non-existent thread group id '9'"
  (vesk) 
  ^error,msg="invalid syntax of group id 'j1'"
  (vesk) 
  ^error,msg="only '0' and '1' are valid values for the '--recurse' option"
  (vesk) 
  ^error,msg="-list-thread-groups: Option --recurse requires an argument"
  (vesk) 
  ^error,msg="-environment-directory: Unknown option ``x''"
  (vesk) 
  ^error,msg="-exec-run: Unknown option ``-frob''"
  (vesk) 
  =thread-group-removed,id="i2"
  ^done
  (vesk) 
  ^error,msg="Cannot remove last inferior"
  (vesk) 
  ^error,msg="the thread group id is syntactically invalid"
  (vesk) 
  ^error,msg="the thread group id is syntactically invalid"
  (vesk) 
  ^error,msg="Non-existent thread-group id '9'"
  (vesk) 
  ^error,msg="Invalid identifier '1x'"
  (vesk) 
  ^error,msg="-thread-select: USAGE: threadnum."
  (vesk) 
  ^error,msg="-thread-list-ids: No arguments required."
  (vesk) 
  ^done
  (vesk) 
  ^done,inferior_tty_terminal="/dev/null"
  (vesk) 
  ^error,msg="-inferior-tty-show: Usage: No args"
  (vesk) 

Version 1 of the protocol runs the console's commands for the working directory and the paths. With logging on,
the records go to the log file too; with timings on, each result tells how long its command took.

  $ printf '%s\n' '-environment-pwd' '-vesk-set logging file log.txt' '-vesk-set logging redirect off' \
  >   '-vesk-set logging on' '-list-target-features' '-vesk-set logging off' '-enable-timings' \
  >   '-info-vesk-mi-command --language c foo' '-enable-timings no' '-list-target-features' \
  >   | mi -i=mi1 | sed -e "s|$PWD|PWD|" -e 's/"[0-9]*\.[0-9]\{5\}"/"S"/g'
  =thread-group-added,id="i1"
  (vesk) 
  ~"Working directory PWD.\n"
  ^done
  (vesk) 
  ^done
  (vesk) 
  ^done
  (vesk) 
  ^done
  (vesk) 
  ^done,features=[]
  (vesk) 
  ^done
  (vesk) 
  ^done
  (vesk) 
  ^done,command={exists="false"},time={wallclock="S",user="S",system="S"}
  (vesk) 
  ^done
  (vesk) 
  ^done,features=[]
  (vesk) 
  $ cat log.txt
  ^done
  (vesk) 
  ^done,features=[]
  (vesk) 

A change to a breakpoint is announced when a console command makes it; the machine interface's own commands answer
for their changes themselves and announce nothing. The breakpoint table is a tuple of its counts, headers and rows.

  $ printf '%s\n' '-file-exec-and-symbols prog' 'break main' '-break-disable 1' 'disable 1' '-break-delete 1' \
  >   'break main' 'delete 2' '-break-list' | mi | sed "s|$PWD|PWD|g" | grep -v '^(vesk) $'
  =thread-group-added,id="i1"
  ^done
  &"break main\n"
  ~"Breakpoint 1 at 0x4000227c: file prog.c, line 2.\n"
  =breakpoint-created,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="main",file="prog.c",fullname="PWD/prog.c",line="2",thread-groups=["i1"],times="0",original-location="main"}
  ^done
  ^done
  &"disable 1\n"
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="n",addr="0x4000227c",func="main",file="prog.c",fullname="PWD/prog.c",line="2",thread-groups=["i1"],times="0",original-location="main"}
  ^done
  ^done
  &"break main\n"
  ~"Breakpoint 2 at 0x4000227c: file prog.c, line 2.\n"
  =breakpoint-created,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="main",file="prog.c",fullname="PWD/prog.c",line="2",thread-groups=["i1"],times="0",original-location="main"}
  ^done
  &"delete 2\n"
  =breakpoint-deleted,id="2"
  ^done
  ^done,BreakpointTable={nr_rows="0",nr_cols="6",hdr=[{width="7",alignment="-1",col_name="number",colhdr="Num"},{width="14",alignment="-1",col_name="type",colhdr="Type"},{width="4",alignment="-1",col_name="disp",colhdr="Disp"},{width="3",alignment="-1",col_name="enabled",colhdr="Enb"},{width="10",alignment="-1",col_name="addr",colhdr="Address"},{width="40",alignment="2",col_name="what",colhdr="What"}],body=[]}
