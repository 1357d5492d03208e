/* The LEON3 board, with the whole program loaded into RAM. The RTEMS triple has this script as linkcmds. */

OUTPUT_FORMAT("elf32-sparc")
OUTPUT_ARCH(sparc)
ENTRY(__reset)

/* The start file calls these two only if they are linked in, so the script asks for them. */
EXTERN(exit atexit)

MEMORY
{
  ram (rwx) : ORIGIN = 0x40000000, LENGTH = 64M
}

/* The stack grows down from the end of RAM; the heap lies between the program and the stack. */
__stack_top = ORIGIN(ram) + LENGTH(ram);
__heap_end = __stack_top - 4M;

SECTIONS
{
  .text : { KEEP(*(.text.traps)) *(.text .text.* .gnu.linkonce.t.*) } > ram
  .init : { KEEP(*(SORT_NONE(.init))) } > ram
  .fini : { KEEP(*(SORT_NONE(.fini))) } > ram
  .rodata : { *(.rodata .rodata.* .gnu.linkonce.r.*) } > ram
  .eh_frame : { KEEP(*(.eh_frame)) } > ram

  .data : ALIGN(8)
  {
    __data_start = .;
    __preinit_array_start = .;
    KEEP(*(.preinit_array))
    __preinit_array_end = .;
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*))) KEEP(*(.init_array))
    __init_array_end = .;
    __fini_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array.*))) KEEP(*(.fini_array))
    __fini_array_end = .;
    KEEP(*crtbegin.o(.ctors)) KEEP(*(EXCLUDE_FILE(*crtend.o) .ctors)) KEEP(*(SORT(.ctors.*))) KEEP(*(.ctors))
    KEEP(*crtbegin.o(.dtors)) KEEP(*(EXCLUDE_FILE(*crtend.o) .dtors)) KEEP(*(SORT(.dtors.*))) KEEP(*(.dtors))
    *(.data .data.* .gnu.linkonce.d.*)
    . = ALIGN(8);
    _edata = .;
  } > ram
  __data_load = LOADADDR(.data);
  .got : { *(.got.plt) *(.got) } > ram

  /* The thread-local data: the image of the initialised ones, then the zeroed ones. The board has one thread, and
     this block is its own. The thread pointer, %g7, points just past the block, rounded up to the block's alignment,
     which is where the linker's offsets from it start. */
  .tdata : { *(.tdata .tdata.* .gnu.linkonce.td.*) } > ram
  .tbss : { *(.tbss .tbss.* .gnu.linkonce.tb.*) *(.tcommon) } > ram
  /* An empty section has no address to speak of, so the bounds of one are taken only when it has a size. */
  __tdata_load = SIZEOF(.tdata) ? LOADADDR(.tdata) : 0;
  __tdata_start = SIZEOF(.tdata) ? ADDR(.tdata) : 0;
  __tdata_end = __tdata_start + SIZEOF(.tdata);
  __tbss_start = SIZEOF(.tbss) ? ADDR(.tbss) : 0;
  __tbss_end = __tbss_start + SIZEOF(.tbss);
  __thread_pointer = ALIGN(SIZEOF(.tbss) ? __tbss_end : __tdata_end, MAX(ALIGNOF(.tdata), ALIGNOF(.tbss)));

  /* Zeroed thread-local data take no room in the addresses that follow them, so the room is kept here. */
  .bss ALIGN(MAX(., __thread_pointer), ALIGNOF(.bss)) : ALIGN(8)
  {
    __bss_start = .;
    *(.bss .bss.* .gnu.linkonce.b.*) *(COMMON)
    . = ALIGN(8);
    _end = .;
  } > ram
  ASSERT(_end <= __heap_end, "the program leaves no room for its stack")

  /DISCARD/ : { *(.note.GNU-stack) }
}
