#include "ld/script/builtin_scripts.h"

#include <algorithm>

namespace ld {
namespace {

// Each line of the template opens with the traits that a script must have to get it (a capital letter) or must lack
// (the small letter), and a bar. The traits are those of the variants below:
//   R  relocatable output       U  constructors are collected   S  shared library       P  position independent
//   C  relocations are combined W  the GOT is read-only too      N  data is not page aligned
// In the text, " @" stands for the address of a section (0 in relocatable output, else none), "{{...}}" for what only a
// final link gets, and "$BASE" and "$LIBDIR" for the start of the text segment and the library directory.
constexpr std::string_view script_template = R"(   |OUTPUT_FORMAT("elf32-sparc", "elf32-sparc", "elf32-sparc")
   |OUTPUT_ARCH(sparc)
r  |ENTRY(_start)
r  |SEARCH_DIR("$LIBDIR");
   |SECTIONS
   |{
   |  /* Read-only sections.  */
rs |  PROVIDE (__executable_start = SEGMENT_START("text-segment", $BASE));
r  |  . = SEGMENT_START("text-segment", $BASE) + SIZEOF_HEADERS;
s  |  .interp @ : { *(.interp) }
   |  .note.gnu.build-id : { *(.note.gnu.build-id) }
   |  .hash @ : { *(.hash) }
   |  .gnu.hash @ : { *(.gnu.hash) }
   |  .dynsym @ : { *(.dynsym) }
   |  .dynstr @ : { *(.dynstr) }
   |  .gnu.version @ : { *(.gnu.version) }
   |  .gnu.version_d @ : { *(.gnu.version_d) }
   |  .gnu.version_r @ : { *(.gnu.version_r) }
c  |  .rela.init @ : { *(.rela.init) }
c  |  .rela.text @ : { *(.rela.text{{ .rela.text.* .rela.gnu.linkonce.t.*}}) }
c  |  .rela.fini @ : { *(.rela.fini) }
c  |  .rela.rodata @ : { *(.rela.rodata{{ .rela.rodata.* .rela.gnu.linkonce.r.*}}) }
c  |  .rela.data.rel.ro @ : { *(.rela.data.rel.ro{{ .rela.data.rel.ro.* .rela.gnu.linkonce.d.rel.ro.*}}) }
c  |  .rela.data @ : { *(.rela.data{{ .rela.data.* .rela.gnu.linkonce.d.*}}) }
c  |  .rela.tdata @ : { *(.rela.tdata{{ .rela.tdata.* .rela.gnu.linkonce.td.*}}) }
c  |  .rela.tbss @ : { *(.rela.tbss{{ .rela.tbss.* .rela.gnu.linkonce.tb.*}}) }
c  |  .rela.ctors @ : { *(.rela.ctors) }
c  |  .rela.dtors @ : { *(.rela.dtors) }
c  |  .rela.got @ : { *(.rela.got) }
c  |  .rela.bss @ : { *(.rela.bss{{ .rela.bss.* .rela.gnu.linkonce.b.*}}) }
c  |  .rela.iplt @ :
C  |  .rela.dyn :
   |  {
C  |    *(.rela.init)
C  |    *(.rela.text .rela.text.* .rela.gnu.linkonce.t.*)
C  |    *(.rela.fini)
C  |    *(.rela.rodata .rela.rodata.* .rela.gnu.linkonce.r.*)
C  |    *(.rela.data .rela.data.* .rela.gnu.linkonce.d.*)
C  |    *(.rela.tdata .rela.tdata.* .rela.gnu.linkonce.td.*)
C  |    *(.rela.tbss .rela.tbss.* .rela.gnu.linkonce.tb.*)
C  |    *(.rela.ctors)
C  |    *(.rela.dtors)
C  |    *(.rela.got)
C  |    *(.rela.bss .rela.bss.* .rela.gnu.linkonce.b.*)
rs |    PROVIDE_HIDDEN (__rela_iplt_start = .);
   |    *(.rela.iplt)
rs |    PROVIDE_HIDDEN (__rela_iplt_end = .);
   |  }
   |  .rela.plt @ : { *(.rela.plt) }
   |
   |  /* Code. Gaps are filled with no-operation instructions.  */
   |  .init @ : { KEEP (*(SORT_NONE(.init))) } =0x01000000
   |  .text @ :
   |  {
r  |    *(.text.unlikely .text.*_unlikely .text.unlikely.*)
r  |    *(.text.exit .text.exit.*)
r  |    *(.text.startup .text.startup.*)
r  |    *(.text.hot .text.hot.*)
   |    *(.text .stub{{ .text.* .gnu.linkonce.t.*}})
   |    *(.gnu.warning)
   |  } =0x01000000
   |  .fini @ : { KEEP (*(SORT_NONE(.fini))) } =0x01000000
r  |  PROVIDE (__etext = .);
r  |  PROVIDE (_etext = .);
r  |  PROVIDE (etext = .);
   |
   |  .rodata @ : { *(.rodata{{ .rodata.* .gnu.linkonce.r.*}}) }
   |  .rodata1 @ : { *(.rodata1) }
   |  .eh_frame_hdr : { *(.eh_frame_hdr) }
   |  .eh_frame @ : ONLY_IF_RO { KEEP (*(.eh_frame)) }
   |  .gcc_except_table @ : ONLY_IF_RO { *(.gcc_except_table .gcc_except_table.*) }
   |  .exception_ranges @ : ONLY_IF_RO { *(.exception_ranges .exception_ranges*) }
   |
   |  /* Writable sections.  */
rn |  /* They begin on the next page, at the same offset, so the file needs no padding.  */
rn |  . = ALIGN (CONSTANT (MAXPAGESIZE)) - ((CONSTANT (MAXPAGESIZE) - .) & (CONSTANT (MAXPAGESIZE) - 1));
rn |  . = DATA_SEGMENT_ALIGN (CONSTANT (MAXPAGESIZE), CONSTANT (COMMONPAGESIZE));
N  |  . = .;
   |  .eh_frame @ : ONLY_IF_RW { KEEP (*(.eh_frame)) }
   |  .gcc_except_table @ : ONLY_IF_RW { *(.gcc_except_table .gcc_except_table.*) }
   |  .exception_ranges @ : ONLY_IF_RW { *(.exception_ranges .exception_ranges*) }
   |  .tdata @ : { *(.tdata{{ .tdata.* .gnu.linkonce.td.*}}) }
   |  .tbss @ : { *(.tbss{{ .tbss.* .gnu.linkonce.tb.*}}){{ *(.tcommon)}} }
   |  .preinit_array @ :
   |  {
rs |    PROVIDE_HIDDEN (__preinit_array_start = .);
   |    KEEP (*(.preinit_array))
rs |    PROVIDE_HIDDEN (__preinit_array_end = .);
   |  }
r  |  .init_array :
r  |  {
rs |    PROVIDE_HIDDEN (__init_array_start = .);
r  |    KEEP (*(SORT(.init_array.*)))
r  |    KEEP (*(.init_array))
rs |    PROVIDE_HIDDEN (__init_array_end = .);
r  |  }
r  |  .fini_array :
r  |  {
rs |    PROVIDE_HIDDEN (__fini_array_start = .);
r  |    KEEP (*(SORT(.fini_array.*)))
r  |    KEEP (*(.fini_array))
rs |    PROVIDE_HIDDEN (__fini_array_end = .);
r  |  }
r  |  /* The start files hold the two ends of these tables.  */
r  |  .ctors :
r  |  {
r  |    KEEP (*crtbegin.o(.ctors))
r  |    KEEP (*crtbegin?.o(.ctors))
r  |    KEEP (*(EXCLUDE_FILE (*crtend.o *crtend?.o) .ctors))
r  |    KEEP (*(SORT(.ctors.*)))
r  |    KEEP (*(.ctors))
r  |  }
r  |  .dtors :
r  |  {
r  |    KEEP (*crtbegin.o(.dtors))
r  |    KEEP (*crtbegin?.o(.dtors))
r  |    KEEP (*(EXCLUDE_FILE (*crtend.o *crtend?.o) .dtors))
r  |    KEEP (*(SORT(.dtors.*)))
r  |    KEEP (*(.dtors))
r  |  }
   |  .jcr @ : { KEEP (*(.jcr)) }
r  |  .data.rel.ro :
r  |  {
r  |    *(.data.rel.ro.local* .gnu.linkonce.d.rel.ro.local.*)
r  |    *(.data.rel.ro .data.rel.ro.* .gnu.linkonce.d.rel.ro.*)
r  |  }
   |  .dynamic @ : { *(.dynamic) }
rnw|  . = DATA_SEGMENT_RELRO_END (0, .);
   |  .got @ : { *(.got.plt) *(.igot.plt) *(.got) *(.igot) }
W  |  . = DATA_SEGMENT_RELRO_END (0, .);
   |  .plt @ : { *(.plt) }
   |  .iplt @ : { *(.iplt) }
   |  .data @ :
   |  {
   |    *(.data{{ .data.* .gnu.linkonce.d.*}})
U  |    SORT(CONSTRUCTORS)
   |  }
   |  .data1 @ : { *(.data1) }
r  |  _edata = .;
r  |  PROVIDE (edata = .);
r  |  . = .;
r  |  __bss_start = .;
   |  .bss @ :
   |  {
   |    *(.dynbss)
   |    *(.bss{{ .bss.* .gnu.linkonce.b.*}})
   |    *(COMMON)
r  |    /* Reach up to _end, but do not let that keep an empty section.  */
r  |    . = ALIGN(. != 0 ? 8 : 1);
   |  }
r  |  . = ALIGN(8);
r  |  . = SEGMENT_START("ldata-segment", .);
r  |  . = ALIGN(8);
r  |  _end = .;
r  |  PROVIDE (end = .);
rn |  . = DATA_SEGMENT_END (.);
   |
   |  /* Sections that are not loaded. Offsets into them count from 0.  */
   |  .stab 0 : { *(.stab) }
   |  .stabstr 0 : { *(.stabstr) }
   |  .stab.excl 0 : { *(.stab.excl) }
   |  .stab.exclstr 0 : { *(.stab.exclstr) }
   |  .stab.index 0 : { *(.stab.index) }
   |  .stab.indexstr 0 : { *(.stab.indexstr) }
   |  .comment 0 : { *(.comment) }
   |  .debug 0 : { *(.debug) }
   |  .line 0 : { *(.line) }
   |  .debug_srcinfo 0 : { *(.debug_srcinfo) }
   |  .debug_sfnames 0 : { *(.debug_sfnames) }
   |  .debug_aranges 0 : { *(.debug_aranges) }
   |  .debug_pubnames 0 : { *(.debug_pubnames) }
   |  .debug_info 0 : { *(.debug_info .gnu.linkonce.wi.*) }
   |  .debug_abbrev 0 : { *(.debug_abbrev) }
   |  .debug_line 0 : { *(.debug_line .debug_line.* .debug_line_end) }
   |  .debug_frame 0 : { *(.debug_frame) }
   |  .debug_str 0 : { *(.debug_str) }
   |  .debug_loc 0 : { *(.debug_loc) }
   |  .debug_macinfo 0 : { *(.debug_macinfo) }
   |  .debug_weaknames 0 : { *(.debug_weaknames) }
   |  .debug_funcnames 0 : { *(.debug_funcnames) }
   |  .debug_typenames 0 : { *(.debug_typenames) }
   |  .debug_varnames 0 : { *(.debug_varnames) }
   |  .debug_pubtypes 0 : { *(.debug_pubtypes) }
   |  .debug_ranges 0 : { *(.debug_ranges) }
   |  .debug_macro 0 : { *(.debug_macro) }
   |  .gnu.attributes 0 : { KEEP (*(.gnu.attributes)) }
r  |  /DISCARD/ : { *(.note.GNU-stack) *(.gnu_debuglink) *(.gnu.lto_*) }
   |}
)";

struct variant {
  std::string_view traits;
  std::string_view title;
};

/// The three scripts of one kind of output.
struct family {
  variant relro_now;
  variant combreloc;
  variant plain;
};

constexpr variant with_constructors{"RU", "Script for ld -Ur: link w/out relocation, do create constructors"};
constexpr variant relocatable{"R", "Script for ld -r: link without relocation"};
constexpr variant writable_text{"UN", "Script for -N: mix text and data on same page; don't align data"};
constexpr variant unpaged{"U", "Script for -n: mix text and data on same page"};
constexpr family position_independent{
    {"UPCW", "Script for -pie -z combreloc -z now -z relro: position independent executable, combine & sort relocs"},
    {"UPC", "Script for -pie -z combreloc: position independent executable, combine & sort relocs"},
    {"UP", "Script for ld -pie: link position independent executable"}};
constexpr family shared_library{
    {"UPSCW", "Script for --shared -z combreloc -z now -z relro: shared library, combine & sort relocs"},
    {"UPSC", "Script for --shared -z combreloc: shared library, combine & sort relocs"},
    {"UPS", "Script for ld --shared: link shared library"}};
constexpr family executable{{"UCW", "Script for -z combreloc -z now -z relro: combine and sort reloc sections"},
                            {"UC", "Script for -z combreloc: combine and sort reloc sections"},
                            {"U", "Default linker script, for normal executables"}};

variant choose_variant(const script_choice &choice) {
  if (choice.relocatable) return choice.build_constructors ? with_constructors : relocatable;
  if (!choice.text_read_only) return writable_text;
  if (!choice.magic_demand_paged) return unpaged;
  const family &kind = choice.pie ? position_independent : choice.shared ? shared_library : executable;
  if (!choice.combreloc) return kind.plain;
  return choice.relro_now ? kind.relro_now : kind.combreloc;
}

/// Whether the script meets every condition in a line's margin.
bool satisfies(const variant &script, std::string_view conditions) {
  return std::ranges::all_of(conditions, [&script](char letter) {
    if (letter == ' ') return true;
    const bool wanted = letter <= 'Z';
    const char trait = wanted ? letter : static_cast<char>(letter - 'a' + 'A');
    return (script.traits.find(trait) != std::string_view::npos) == wanted;
  });
}

void substitute(std::string &line, std::string_view mark, std::string_view replacement) {
  if (const size_t at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), replacement);
}

std::string expand_line(std::string_view text, const variant &script, std::string_view search_directory) {
  const bool final_link = satisfies(script, "r");
  std::string line(text);
  for (size_t open = line.find("{{"); open != std::string::npos; open = line.find("{{", open)) {
    const size_t close = line.find("}}", open);
    line.replace(open, close + 2 - open, final_link ? line.substr(open + 2, close - open - 2) : "");
  }
  substitute(line, " @", final_link ? "" : " 0");
  substitute(line, "$BASE", satisfies(script, "P") ? "0" : "0x10000");
  substitute(line, "$LIBDIR", search_directory);
  return line;
}

} // namespace

std::string builtin_script(const script_choice &choice, std::string_view search_directory) {
  const variant script = choose_variant(choice);
  std::string text = "/* " + std::string(script.title) + " */\n";
  for (std::string_view rest = script_template; !rest.empty();) {
    const size_t bar = rest.find('|');
    const size_t end = rest.find('\n') + 1;
    if (satisfies(script, rest.substr(0, bar)))
      text += expand_line(rest.substr(bar + 1, end - bar - 1), script, search_directory);
    rest.remove_prefix(end);
  }
  return text;
}

} // namespace ld
