  $ . "$TESTDIR/setup.sh"

One function for each model reads a thread-local variable; `all` adds up what they find.

  $ general() { echo "sethi %tgd_hi22($1), %o0; add %o0, %tgd_lo10($1), %o0"; }
  $ pic models \
  >   "$(begin general)" "$(general one)" 'add %l7, %o0, %o0, %tgd_add(one); call __tls_get_addr, %tgd_call(one); nop' "$fetch" \
  >   "$(begin delayed)" "$(general two)" 'call __tls_get_addr, %tgd_call(two); add %l7, %o0, %o0, %tgd_add(two)' "$fetch" \
  >   "$(begin private)" "$(general four)" 'add %l7, %o0, %o0, %tgd_add(four); call __tls_get_addr, %tgd_call(four); nop' "$fetch" \
  >   "$(begin module)" 'sethi %tldm_hi22(eight), %o0; add %o0, %tldm_lo10(eight), %o0; add %l7, %o0, %o0, %tldm_add(eight)' \
  >   'call __tls_get_addr, %tldm_call(eight); nop; sethi %tldo_hix22(eight), %o1; xor %o1, %tldo_lox10(eight), %o1' \
  >   'add %o0, %o1, %o0, %tldo_add(eight)' "$fetch" \
  >   "$(begin initial)" 'sethi %tie_hi22(sixteen), %o1; add %o1, %tie_lo10(sixteen), %o1' \
  >   'ld [%l7 + %o1], %o0, %tie_ld(sixteen); add %g7, %o0, %o0, %tie_add(sixteen)' "$fetch" \
  >   "$(begin all)" 'clr %i0' "$(printf 'call %s; nop; add %%i0, %%o0, %%i0\n' general delayed private module initial)" 'ret; restore' \
  >   '.section .tdata, "awT"; .align 4; .skip 2000; four: .word 4; eight: .word 8'
  $ object variables '.section .tdata, "awT"; .align 4; .global one, two, sixteen; one: .word 1; two: .word 2; sixteen: .word 16'
  $ object main '.global main; main: save %sp, -96, %sp; call all; sethi %tle_hix22(own), %l0; xor %l0, %tle_lox10(own), %l0' \
  >   'ld [%g7 + %l0], %l0; ret; restore %o0, %l0, %o0' '.section .tdata, "awT"; .align 4; own: .word 32'
  $ object runtime '.global __tls_get_addr; .type __tls_get_addr, #function' \
  >   '__tls_get_addr: ld [%o0], %o1; ld [%o0 + 4], %o0; retl; add %o0, %o1, %o0'

In a static program they all become constant offsets from the thread pointer, which here is the end of the variables.

  $ object thread '.global thread; thread: set block_end, %g7; ba,a _start' '.section .tdata, "awT"; .align 4' \
  >   '.section .block_end, "aw"; .align 4; block_end:'
  $ echo 'SECTIONS { . = 0x10000; .text : { *(.text) } .tdata : { *(.tdata) } .data : { *(.block_end) *(.got) } }' > script
  $ run -T script -e thread main.o models.o variables.o thread.o
  63

In a library they stay what they are.

  $ library runtime; library models variables.o runtime.so
  $ ld start.o main.o models.so runtime.so -o program; load program models.so runtime.so
  63
  $ dynamic_relocations models.so | grep TLS | sort
  TLS_DTPMOD32 *ABS*
  TLS_DTPMOD32 *ABS*
  TLS_DTPMOD32 one
  TLS_DTPMOD32 two
  TLS_DTPOFF32 one
  TLS_DTPOFF32 two
  TLS_TPOFF32 sixteen

A library may bring its own function for finding them.

  $ echo '{ global: all; local: *; };' > map; library models variables.o runtime.o --version-script map
  $ ld start.o main.o models.so -o program; load program models.so
  63

A program loads the offsets of a library's variables from its GOT.

  $ library variables; ld start.o main.o models.o variables.so runtime.so -o program; load program variables.so
  63
  $ dynamic_relocations program | sort
  TLS_TPOFF32 one
  TLS_TPOFF32 sixteen
  TLS_TPOFF32 two

A program cannot know them beforehand, and a symbol is either thread-local or not.

  $ object direct '.global main; main: sethi %tle_hix22(one), %o0'
  $ ld start.o direct.o variables.so -o program
  ld: direct.o(.text+0x0): unresolvable R_SPARC_TLS_LE_HIX22 relocation against symbol `one'
  ld: final link failed: Bad value
  [1]
  $ pic mixed 'sethi %tie_hi22(x), %o0; sethi %hi(x), %o0'; library mixed
  ld: mixed.o: `x' accessed both as normal and thread local symbol
  mixed.o: error adding symbols: Bad value
  [1]
