// The published constants of the ELF object-file format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The first bytes of every ELF file.
inline constexpr std::array<uint8_t, 4> ELF_MAGIC = {0x7f, 'E', 'L', 'F'};

// Positions in `e_ident`.
inline constexpr size_t EI_CLASS = 4;
inline constexpr size_t EI_DATA = 5;
inline constexpr size_t EI_VERSION = 6;
inline constexpr size_t EI_OSABI = 7;
inline constexpr size_t EI_ABIVERSION = 8;
inline constexpr size_t EI_NIDENT = 16;

// Values in `e_ident`.
inline constexpr uint8_t ELFCLASS32 = 1;
inline constexpr uint8_t ELFCLASS64 = 2;
inline constexpr uint8_t ELFDATA2LSB = 1;
inline constexpr uint8_t ELFDATA2MSB = 2;
inline constexpr uint8_t EV_CURRENT = 1;
inline constexpr uint8_t ELFOSABI_NONE = 0;
inline constexpr uint8_t ELFOSABI_GNU = 3;

// File types.
inline constexpr uint16_t ET_NONE = 0;
inline constexpr uint16_t ET_REL = 1;
inline constexpr uint16_t ET_EXEC = 2;
inline constexpr uint16_t ET_DYN = 3;
inline constexpr uint16_t ET_CORE = 4;

// Machines.
inline constexpr uint16_t EM_NONE = 0;
inline constexpr uint16_t EM_SPARC = 2;
inline constexpr uint16_t EM_SPARC32PLUS = 18;
inline constexpr uint16_t EM_SPARCV9 = 43;

/// In `e_phnum`: the true count is the `sh_info` of section header 0.
inline constexpr uint32_t PN_XNUM = 0xffff;

// Section indices as the host holds them. The reserved range sits at the top of 32 bits, so that real indices of
// 0xff00 and above can be told from it. A file keeps the low 16 bits.
inline constexpr uint32_t SHN_UNDEF = 0;
inline constexpr uint32_t SHN_BAD = 0xfffffeff; ///< The section has no index in this file.
inline constexpr uint32_t SHN_LORESERVE = 0xffffff00;
inline constexpr uint32_t SHN_BEFORE = 0xffffff00; ///< In `sh_link`: order before all others.
inline constexpr uint32_t SHN_AFTER = 0xffffff01;  ///< In `sh_link`: order after all others.
inline constexpr uint32_t SHN_ABS = 0xfffffff1;
inline constexpr uint32_t SHN_COMMON = 0xfffffff2;
inline constexpr uint32_t SHN_XINDEX = 0xffffffff;
inline constexpr uint32_t SHN_HIRESERVE = 0xffffffff;

// The same, as a file holds them.
inline constexpr uint32_t SHN_FILE_LORESERVE = 0xff00;
inline constexpr uint32_t SHN_FILE_BEFORE = 0xff00;
inline constexpr uint32_t SHN_FILE_AFTER = 0xff01;
inline constexpr uint32_t SHN_FILE_XINDEX = 0xffff;

// Section types.
inline constexpr uint32_t SHT_NULL = 0;
inline constexpr uint32_t SHT_PROGBITS = 1;
inline constexpr uint32_t SHT_SYMTAB = 2;
inline constexpr uint32_t SHT_STRTAB = 3;
inline constexpr uint32_t SHT_RELA = 4;
inline constexpr uint32_t SHT_HASH = 5;
inline constexpr uint32_t SHT_DYNAMIC = 6;
inline constexpr uint32_t SHT_NOTE = 7;
inline constexpr uint32_t SHT_NOBITS = 8;
inline constexpr uint32_t SHT_REL = 9;
inline constexpr uint32_t SHT_SHLIB = 10;
inline constexpr uint32_t SHT_DYNSYM = 11;
inline constexpr uint32_t SHT_INIT_ARRAY = 14;
inline constexpr uint32_t SHT_FINI_ARRAY = 15;
inline constexpr uint32_t SHT_PREINIT_ARRAY = 16;
inline constexpr uint32_t SHT_GROUP = 17;
inline constexpr uint32_t SHT_SYMTAB_SHNDX = 18;
inline constexpr uint32_t SHT_LOOS = 0x60000000;
inline constexpr uint32_t SHT_GNU_ATTRIBUTES = 0x6ffffff5;
inline constexpr uint32_t SHT_GNU_HASH = 0x6ffffff6;
inline constexpr uint32_t SHT_GNU_LIBLIST = 0x6ffffff7;
inline constexpr uint32_t SHT_GNU_verdef = 0x6ffffffd;
inline constexpr uint32_t SHT_GNU_verneed = 0x6ffffffe;
inline constexpr uint32_t SHT_GNU_versym = 0x6fffffff;
inline constexpr uint32_t SHT_HIOS = 0x6fffffff;
inline constexpr uint32_t SHT_LOPROC = 0x70000000;
inline constexpr uint32_t SHT_HIPROC = 0x7fffffff;
inline constexpr uint32_t SHT_LOUSER = 0x80000000;
inline constexpr uint32_t SHT_HIUSER = 0xffffffff;

// Section flags.
inline constexpr uint32_t SHF_WRITE = 0x1;
inline constexpr uint32_t SHF_ALLOC = 0x2;
inline constexpr uint32_t SHF_EXECINSTR = 0x4;
inline constexpr uint32_t SHF_MERGE = 0x10;
inline constexpr uint32_t SHF_STRINGS = 0x20;
inline constexpr uint32_t SHF_INFO_LINK = 0x40;
inline constexpr uint32_t SHF_LINK_ORDER = 0x80;
inline constexpr uint32_t SHF_OS_NONCONFORMING = 0x100;
inline constexpr uint32_t SHF_GROUP = 0x200;
inline constexpr uint32_t SHF_TLS = 0x400;
inline constexpr uint32_t SHF_MASKOS = 0x0ff00000;
inline constexpr uint32_t SHF_MASKPROC = 0xf0000000;
inline constexpr uint32_t SHF_EXCLUDE = 0x80000000;

// A section group is a flag word and then the indices of its members.
inline constexpr uint32_t GRP_ENTRY_SIZE = 4;
inline constexpr uint32_t GRP_COMDAT = 1;

// Segment types.
inline constexpr uint32_t PT_NULL = 0;
inline constexpr uint32_t PT_LOAD = 1;
inline constexpr uint32_t PT_DYNAMIC = 2;
inline constexpr uint32_t PT_INTERP = 3;
inline constexpr uint32_t PT_NOTE = 4;
inline constexpr uint32_t PT_SHLIB = 5;
inline constexpr uint32_t PT_PHDR = 6;
inline constexpr uint32_t PT_TLS = 7;
inline constexpr uint32_t PT_LOOS = 0x60000000;
inline constexpr uint32_t PT_GNU_EH_FRAME = 0x6474e550;
inline constexpr uint32_t PT_GNU_STACK = 0x6474e551;
inline constexpr uint32_t PT_GNU_RELRO = 0x6474e552;
inline constexpr uint32_t PT_HIOS = 0x6fffffff;
inline constexpr uint32_t PT_LOPROC = 0x70000000;
inline constexpr uint32_t PT_HIPROC = 0x7fffffff;

// Segment flags.
inline constexpr uint32_t PF_X = 1;
inline constexpr uint32_t PF_W = 2;
inline constexpr uint32_t PF_R = 4;

/// The symbol index that names no symbol.
inline constexpr uint32_t STN_UNDEF = 0;

// Symbol bindings.
inline constexpr uint8_t STB_LOCAL = 0;
inline constexpr uint8_t STB_GLOBAL = 1;
inline constexpr uint8_t STB_WEAK = 2;
inline constexpr uint8_t STB_LOOS = 10;
inline constexpr uint8_t STB_GNU_UNIQUE = 10;

// Symbol types.
inline constexpr uint8_t STT_NOTYPE = 0;
inline constexpr uint8_t STT_OBJECT = 1;
inline constexpr uint8_t STT_FUNC = 2;
inline constexpr uint8_t STT_SECTION = 3;
inline constexpr uint8_t STT_FILE = 4;
inline constexpr uint8_t STT_COMMON = 5;
inline constexpr uint8_t STT_TLS = 6;
inline constexpr uint8_t STT_RELC = 8;
inline constexpr uint8_t STT_SRELC = 9;
inline constexpr uint8_t STT_GNU_IFUNC = 10;

// Symbol visibilities, the low bits of `st_other`.
inline constexpr uint8_t STV_DEFAULT = 0;
inline constexpr uint8_t STV_INTERNAL = 1;
inline constexpr uint8_t STV_HIDDEN = 2;
inline constexpr uint8_t STV_PROTECTED = 3;
inline constexpr uint8_t STV_MASK = 3;

// Dynamic tags.
inline constexpr uint32_t DT_NULL = 0;
inline constexpr uint32_t DT_NEEDED = 1;
inline constexpr uint32_t DT_PLTRELSZ = 2;
inline constexpr uint32_t DT_PLTGOT = 3;
inline constexpr uint32_t DT_HASH = 4;
inline constexpr uint32_t DT_STRTAB = 5;
inline constexpr uint32_t DT_SYMTAB = 6;
inline constexpr uint32_t DT_RELA = 7;
inline constexpr uint32_t DT_RELASZ = 8;
inline constexpr uint32_t DT_RELAENT = 9;
inline constexpr uint32_t DT_STRSZ = 10;
inline constexpr uint32_t DT_SYMENT = 11;
inline constexpr uint32_t DT_INIT = 12;
inline constexpr uint32_t DT_FINI = 13;
inline constexpr uint32_t DT_SONAME = 14;
inline constexpr uint32_t DT_RPATH = 15;
inline constexpr uint32_t DT_SYMBOLIC = 16;
inline constexpr uint32_t DT_REL = 17;
inline constexpr uint32_t DT_RELSZ = 18;
inline constexpr uint32_t DT_RELENT = 19;
inline constexpr uint32_t DT_PLTREL = 20;
inline constexpr uint32_t DT_DEBUG = 21;
inline constexpr uint32_t DT_TEXTREL = 22;
inline constexpr uint32_t DT_JMPREL = 23;
inline constexpr uint32_t DT_BIND_NOW = 24;
inline constexpr uint32_t DT_INIT_ARRAY = 25;
inline constexpr uint32_t DT_FINI_ARRAY = 26;
inline constexpr uint32_t DT_INIT_ARRAYSZ = 27;
inline constexpr uint32_t DT_FINI_ARRAYSZ = 28;
inline constexpr uint32_t DT_RUNPATH = 29;
inline constexpr uint32_t DT_FLAGS = 30;
inline constexpr uint32_t DT_PREINIT_ARRAY = 32;
inline constexpr uint32_t DT_PREINIT_ARRAYSZ = 33;
inline constexpr uint32_t DT_CHECKSUM = 0x6ffffdf8;
inline constexpr uint32_t DT_PLTPADSZ = 0x6ffffdf9;
inline constexpr uint32_t DT_MOVEENT = 0x6ffffdfa;
inline constexpr uint32_t DT_MOVESZ = 0x6ffffdfb;
inline constexpr uint32_t DT_FEATURE = 0x6ffffdfc;
inline constexpr uint32_t DT_POSFLAG_1 = 0x6ffffdfd;
inline constexpr uint32_t DT_SYMINSZ = 0x6ffffdfe;
inline constexpr uint32_t DT_SYMINENT = 0x6ffffdff;
inline constexpr uint32_t DT_GNU_HASH = 0x6ffffef5;
inline constexpr uint32_t DT_CONFIG = 0x6ffffefa;
inline constexpr uint32_t DT_DEPAUDIT = 0x6ffffefb;
inline constexpr uint32_t DT_AUDIT = 0x6ffffefc;
inline constexpr uint32_t DT_PLTPAD = 0x6ffffefd;
inline constexpr uint32_t DT_MOVETAB = 0x6ffffefe;
inline constexpr uint32_t DT_SYMINFO = 0x6ffffeff;
inline constexpr uint32_t DT_VERSYM = 0x6ffffff0;
inline constexpr uint32_t DT_RELACOUNT = 0x6ffffff9;
inline constexpr uint32_t DT_RELCOUNT = 0x6ffffffa;
inline constexpr uint32_t DT_FLAGS_1 = 0x6ffffffb;
inline constexpr uint32_t DT_VERDEF = 0x6ffffffc;
inline constexpr uint32_t DT_VERDEFNUM = 0x6ffffffd;
inline constexpr uint32_t DT_VERNEED = 0x6ffffffe;
inline constexpr uint32_t DT_VERNEEDNUM = 0x6fffffff;
inline constexpr uint32_t DT_AUXILIARY = 0x7ffffffd;
inline constexpr uint32_t DT_USED = 0x7ffffffe;
inline constexpr uint32_t DT_FILTER = 0x7fffffff;

// Bits of DT_FLAGS.
inline constexpr uint32_t DF_ORIGIN = 0x1;
inline constexpr uint32_t DF_SYMBOLIC = 0x2;
inline constexpr uint32_t DF_TEXTREL = 0x4;
inline constexpr uint32_t DF_BIND_NOW = 0x8;
inline constexpr uint32_t DF_STATIC_TLS = 0x10;

// Bits of DT_FLAGS_1.
inline constexpr uint32_t DF_1_NOW = 0x1;
inline constexpr uint32_t DF_1_GLOBAL = 0x2;
inline constexpr uint32_t DF_1_GROUP = 0x4;
inline constexpr uint32_t DF_1_NODELETE = 0x8;
inline constexpr uint32_t DF_1_LOADFLTR = 0x10;
inline constexpr uint32_t DF_1_INITFIRST = 0x20;
inline constexpr uint32_t DF_1_NOOPEN = 0x40;
inline constexpr uint32_t DF_1_ORIGIN = 0x80;
inline constexpr uint32_t DF_1_INTERPOSE = 0x400;
inline constexpr uint32_t DF_1_NODEFLIB = 0x800;
inline constexpr uint32_t DF_1_NODUMP = 0x1000;

// Symbol versions.
inline constexpr uint16_t VER_DEF_CURRENT = 1;
inline constexpr uint16_t VER_NEED_CURRENT = 1;
inline constexpr uint16_t VER_FLG_BASE = 0x1;
inline constexpr uint16_t VER_FLG_WEAK = 0x2;
inline constexpr uint16_t VER_NDX_LOCAL = 0;
inline constexpr uint16_t VER_NDX_GLOBAL = 1;
inline constexpr uint16_t VERSYM_VERSION = 0x7fff;
inline constexpr uint16_t VERSYM_HIDDEN = 0x8000;

/// Parts a symbol's name from its version.
inline constexpr char ELF_VER_CHR = '@';

// Note types of objects.
inline constexpr uint32_t NT_VERSION = 1;
inline constexpr uint32_t NT_GNU_BUILD_ID = 3;
inline constexpr uint32_t NT_STAPSDT = 3;

// Note types of core files.
inline constexpr uint32_t NT_PRSTATUS = 1;
inline constexpr uint32_t NT_FPREGSET = 2;
inline constexpr uint32_t NT_PRPSINFO = 3;
inline constexpr uint32_t NT_AUXV = 6;
inline constexpr uint32_t NT_PSINFO = 13;
inline constexpr uint32_t NT_WIN32PSTATUS = 18;
inline constexpr uint32_t NT_PPC_VMX = 0x100;
inline constexpr uint32_t NT_PPC_VSX = 0x102;
inline constexpr uint32_t NT_X86_XSTATE = 0x202;
inline constexpr uint32_t NT_S390_HIGH_GPRS = 0x300;
inline constexpr uint32_t NT_S390_TIMER = 0x301;
inline constexpr uint32_t NT_S390_TODCMP = 0x302;
inline constexpr uint32_t NT_S390_TODPREG = 0x303;
inline constexpr uint32_t NT_S390_CTRS = 0x304;
inline constexpr uint32_t NT_S390_PREFIX = 0x305;
inline constexpr uint32_t NT_S390_LAST_BREAK = 0x306;
inline constexpr uint32_t NT_S390_SYSTEM_CALL = 0x307;
inline constexpr uint32_t NT_S390_TDB = 0x308;
inline constexpr uint32_t NT_ARM_VFP = 0x400;
inline constexpr uint32_t NT_ARM_TLS = 0x401;
inline constexpr uint32_t NT_ARM_HW_BREAK = 0x402;
inline constexpr uint32_t NT_ARM_HW_WATCH = 0x403;
inline constexpr uint32_t NT_FILE = 0x46494c45;
inline constexpr uint32_t NT_PRXFPREG = 0x46e62b7f;
inline constexpr uint32_t NT_SIGINFO = 0x53494749;

// Object-attribute tags that every vendor shares.
inline constexpr uint32_t Tag_NULL = 0;
inline constexpr uint32_t Tag_File = 1;
inline constexpr uint32_t Tag_Section = 2;
inline constexpr uint32_t Tag_Symbol = 3;
inline constexpr uint32_t Tag_compatibility = 32;
