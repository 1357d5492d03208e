// What an ELF file has beyond the generic handle.
#pragma once

#include "orx/elf/attributes.h"
#include "orx/elf/section.h"
#include "orx/elf/segment_map.h"
#include "orx/elf/string_table.h"
#include "orx/elf/symbol.h"
#include "orx/elf/versions.h"

#include <forward_list>
#include <functional>

/// What the notes of a core file tell about the process.
struct elf_core_data {
  int signal = 0;
  int pid = 0;
  int lwpid = 0; ///< The thread of interest.
  std::optional<std::string_view> program;
  std::optional<std::string_view> command;
};

/// What is known of a file only while it is being written.
struct elf_output_data {
  std::vector<elf_segment_map> seg_map;        ///< In the order of the program headers.
  std::optional<uint64_t> program_header_size; ///< The bytes set aside for them, once that is decided.
  std::optional<orx_vma> maxpagesize;          ///< For this file alone, in place of the vector's.
  uint32_t stack_flags = 0;                    ///< Not 0: the flags of a PT_GNU_STACK segment.
  asection *eh_frame_hdr = nullptr;            ///< The input section that a PT_GNU_EH_FRAME segment is wanted for.
  /// Runs when everything has been written, and may write over some of it. This is how a build id gets in.
  std::function<bool(orx &)> after_write_object_contents;

  bool flags_init = false;                ///< `e_flags` has been decided.
  bool has_merged_input = false;          ///< The attributes of a link's first input have been taken over.
  std::optional<bool> little_endian_data; ///< Of the input that was merged last.

  elf_strtab_hash section_names;
  std::vector<asymbol *> section_syms; ///< By `asection::index`: the symbol that stands for it in the table.
  uint64_t next_file_pos = 0;          ///< The end of what has been placed.
  bool tables_are_numbered = false;    ///< The section names and the symbol tables have their indices.
};

struct elf_obj_tdata : orx_private_data {
  /// `e_phnum`, `e_shnum` and `e_shstrndx` are the true values, also where the file has an escape.
  elf_internal_ehdr elf_header;
  std::vector<elf_internal_shdr *> elf_sect_ptr; ///< The section headers by index; none is null.
  std::vector<elf_internal_phdr> phdr;

  // The special tables, and their indices, which are 0 for those that the file lacks.
  elf_internal_shdr symtab_hdr;
  elf_internal_shdr symtab_shndx_hdr;
  elf_internal_shdr strtab_hdr;
  elf_internal_shdr shstrtab_hdr;
  elf_internal_shdr dynsymtab_hdr;
  uint32_t symtab_section = 0;
  uint32_t symtab_shndx_section = 0;
  uint32_t strtab_section = 0;
  uint32_t dynsymtab_section = 0;
  uint32_t dynversym_section = 0;
  uint32_t dynverdef_section = 0;
  uint32_t dynverref_section = 0;

  // The canonical symbols, once they have been read.
  std::span<elf_symbol_type> symbols;
  std::span<elf_symbol_type> dynamic_symbols;

  std::vector<elf_internal_verdef> verdef; ///< By version index - 1; see versions.h.
  std::vector<elf_internal_verneed> verref;
  /// The sizes of those two. In an output they become the `sh_info` of the version sections.
  uint32_t cverdefs = 0;
  uint32_t cverrefs = 0;

  elf_object_attributes attributes;
  byte_view build_id;                     ///< Empty without one.
  std::forward_list<byte_view> sdt_notes; ///< The descriptors of the probe notes, the last in the file first.
  bool has_gnu_symbols = false;           ///< An output has IFUNC or unique symbols, which its OS ABI must announce.

  elf_core_data core;
  std::unique_ptr<elf_output_data> o; ///< Null in a file that is only read.

  uint32_t num_elf_sections() const { return elf_sect_ptr.size(); }
};

/// Only for an ELF object or core file.
inline elf_obj_tdata &elf_tdata(const orx &file) { return file.data<elf_obj_tdata>(); }
inline elf_internal_ehdr &elf_elfheader(const orx &file) { return elf_tdata(file).elf_header; }
inline elf_output_data &elf_output(const orx &file) { return *elf_tdata(file).o; }

/// The section made from the header with that index, or null.
inline asection *orx_section_from_elf_index(const orx &file, uint32_t index) {
  const auto &headers = elf_tdata(file).elf_sect_ptr;
  return index < headers.size() ? headers[index]->orx_section : nullptr;
}

/// The program headers; nothing, with `orx_error_wrong_format`, for a file of another format.
std::optional<std::span<const elf_internal_phdr>> orx_get_elf_phdrs(const orx &file);
