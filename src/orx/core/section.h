// Sections: the named, contiguous pieces of a file, and how they are made and found. Their bytes are read and written
// through section_contents.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "libquarn/flag_set.h"
#include "orx/core/types.h"

using section_flags = flag_set<asection>;

inline constexpr section_flags SEC_NO_FLAGS{};
inline constexpr section_flags SEC_ALLOC{0x1}; ///< Occupies memory at run time.
inline constexpr section_flags SEC_LOAD{0x2};  ///< Is loaded from the file.
inline constexpr section_flags SEC_RELOC{0x4};
inline constexpr section_flags SEC_READONLY{0x8};
inline constexpr section_flags SEC_CODE{0x10};
inline constexpr section_flags SEC_DATA{0x20};
inline constexpr section_flags SEC_ROM{0x40};
inline constexpr section_flags SEC_CONSTRUCTOR{0x80}; ///< A constructor list; reads as zeros.
inline constexpr section_flags SEC_HAS_CONTENTS{0x100};
inline constexpr section_flags SEC_NEVER_LOAD{0x200};
inline constexpr section_flags SEC_THREAD_LOCAL{0x400};
inline constexpr section_flags SEC_IS_COMMON{0x1000}; ///< Holds common symbols.
inline constexpr section_flags SEC_DEBUGGING{0x2000};
inline constexpr section_flags SEC_IN_MEMORY{0x4000}; ///< `contents` holds the bytes.
inline constexpr section_flags SEC_EXCLUDE{0x8000};   ///< Is left out of the output.
inline constexpr section_flags SEC_SORT_ENTRIES{0x10000};
inline constexpr section_flags SEC_LINK_ONCE{0x20000};       ///< A link keeps one copy.
inline constexpr section_flags SEC_LINK_DUPLICATES{0xc0000}; ///< The field that holds one of the next four.
inline constexpr section_flags SEC_LINK_DUPLICATES_DISCARD{};
inline constexpr section_flags SEC_LINK_DUPLICATES_ONE_ONLY{0x40000};
inline constexpr section_flags SEC_LINK_DUPLICATES_SAME_SIZE{0x80000};
inline constexpr section_flags SEC_LINK_DUPLICATES_SAME_CONTENTS{0xc0000};
inline constexpr section_flags SEC_LINKER_CREATED{0x100000};
inline constexpr section_flags SEC_KEEP{0x200000}; ///< Is never collected as garbage.
inline constexpr section_flags SEC_SMALL_DATA{0x400000};
inline constexpr section_flags SEC_MERGE{0x800000};    ///< Equal entries of `entsize` bytes may be merged.
inline constexpr section_flags SEC_STRINGS{0x1000000}; ///< The mergeable entries are strings.
inline constexpr section_flags SEC_GROUP{0x2000000};   ///< Lists the members of a section group.
inline constexpr section_flags SEC_COFF_SHARED_LIBRARY{0x4000000};
inline constexpr section_flags SEC_COFF_SHARED{0x8000000};
inline constexpr section_flags SEC_TIC54X_BLOCK{0x10000000};
inline constexpr section_flags SEC_TIC54X_CLINK{0x20000000};
inline constexpr section_flags SEC_ELF_REVERSE_COPY{0x40000000}; ///< Its words go to the output in reverse order.

enum compress_status_type : uint8_t {
  COMPRESS_SECTION_NONE,   ///< The contents are as in the file.
  COMPRESS_SECTION_DONE,   ///< `contents` holds the final bytes, compressed or decompressed.
  DECOMPRESS_SECTION_SIZED ///< The file holds `compressed_size` bytes that inflate to `size`.
};

/// The special handling that a link has chosen for a section's contents.
enum sec_info_kind : uint8_t {
  SEC_INFO_TYPE_NONE,
  SEC_INFO_TYPE_STABS,
  SEC_INFO_TYPE_MERGE,
  SEC_INFO_TYPE_EH_FRAME,
  SEC_INFO_TYPE_JUST_SYMS,
  SEC_INFO_TYPE_TARGET
};

/// A section. It lives in the arena of its handle; a format adds its own fields by derivation.
struct asection {
  std::string_view name; ///< Not owned: it must live as long as the handle. Change it with `orx_rename_section`.
  orx *owner = nullptr;  ///< Null for the standard sections.
  asection *next = nullptr;
  asection *prev = nullptr;
  asection *next_same_name = nullptr; ///< Belongs to the owner's name index; see `orx_get_next_section_by_name`.
  asymbol *symbol = nullptr;          ///< The section symbol.

  int id = 0;           ///< Unique among the sections of all handles of a library.
  int index = 0;        ///< The owner's section count when this one was made.
  int target_index = 0; ///< The format's number for the section.
  section_flags flags;

  orx_vma vma = 0; ///< The run-time address.
  orx_vma lma = 0; ///< The load address.
  orx_size_type size = 0;
  orx_size_type rawsize = 0; ///< The size before the link edited the section; 0 when that is `size`.
  orx_size_type compressed_size = 0;
  unsigned alignment_power = 0;
  unsigned entsize = 0;

  asection *output_section = nullptr; ///< Where an input section goes; the absolute section when it is discarded.
  orx_vma output_offset = 0;
  asection *kept_section = nullptr; ///< For a discarded duplicate, the copy that was kept.

  file_ptr filepos = 0;
  file_ptr rel_filepos = 0;
  byte_span contents; ///< The bytes, when they are held in memory. Not owned.

  std::span<arelent> relocation;  ///< The input relocations, once they have been read.
  std::span<arelent> orelocation; ///< The relocations to write; see `orx_set_reloc`.
  unsigned reloc_count = 0;

  compress_status_type compress_status = COMPRESS_SECTION_NONE;
  sec_info_kind sec_info_type = SEC_INFO_TYPE_NONE;
  bool user_set_vma : 1 = false;
  bool linker_mark : 1 = false;
  bool linker_has_input : 1 = false; ///< An input section was mapped to this output section.
  bool gc_mark : 1 = false;          ///< Survives garbage collection.
  bool segment_mark : 1 = false;     ///< Used while segments are laid out.
  bool use_rela_p : 1 = false;       ///< Its relocations carry explicit addends.

  user_slot link_data; ///< For the library's link code.
  user_slot userdata;  ///< For the program.

  /// The address of an input section in the output.
  orx_vma output_address() const { return output_section->vma + output_offset; }
};

/// The four sections that belong to no file. Each is its own output section.
extern constinit asection orx_std_section[4];

inline constexpr asection *orx_com_section_ptr = &orx_std_section[0]; ///< "*COM*": common symbols.
inline constexpr asection *orx_und_section_ptr = &orx_std_section[1]; ///< "*UND*": undefined symbols.
inline constexpr asection *orx_abs_section_ptr = &orx_std_section[2]; ///< "*ABS*": absolute values.
inline constexpr asection *orx_ind_section_ptr = &orx_std_section[3]; ///< "*IND*": indirect symbols.

inline bool orx_is_und_section(const asection *section) { return section == orx_und_section_ptr; }
inline bool orx_is_abs_section(const asection *section) { return section == orx_abs_section_ptr; }
inline bool orx_is_ind_section(const asection *section) { return section == orx_ind_section_ptr; }

/// True for the standard common section and for any other that holds common symbols.
inline bool orx_is_com_section(const asection *section) { return section && section->flags.any(SEC_IS_COMMON); }

/// True for the four standard sections.
inline bool orx_is_const_section(const asection *section) {
  return section == orx_com_section_ptr || orx_is_und_section(section) || orx_is_abs_section(section) ||
         orx_is_ind_section(section);
}

/// Whether the link has thrown `section` away.
inline bool discarded_section(const asection &section) {
  return !orx_is_abs_section(&section) && orx_is_abs_section(section.output_section) &&
         section.sec_info_type != SEC_INFO_TYPE_MERGE && section.sec_info_type != SEC_INFO_TYPE_JUST_SYMS;
}

// Making sections. The name is not copied. All return null, with `orx_error_invalid_operation`, once output has begun.

/// Always a new section, even when the name is taken.
asection *orx_make_section_anyway_with_flags(orx &file, std::string_view name, section_flags flags);
asection *orx_make_section_anyway(orx &file, std::string_view name);

/// A new section; null, with no error set, when the name is taken or is that of a standard section.
asection *orx_make_section_with_flags(orx &file, std::string_view name, section_flags flags);
asection *orx_make_section(orx &file, std::string_view name);

/// The section of that name, standard ones included, which is made when there is none.
asection *orx_make_section_old_way(orx &file, std::string_view name);

// Finding sections. One that was taken off the list is still found by its name.

asection *orx_get_section_by_name(const orx &file, std::string_view name);
asection *orx_get_next_section_by_name(const asection &section);

/// The first section of that name for which `accept(asection &)` holds, or null.
template <class Predicate>
asection *orx_get_section_by_name_if(const orx &file, std::string_view name, Predicate accept) {
  asection *section = orx_get_section_by_name(file, name);
  while (section && !accept(*section)) section = section->next_same_name;
  return section;
}

/// The first section of that name that the linker made, or null.
asection *orx_get_linker_section(const orx &file, std::string_view name);

/// `stem`, a dot and the first number from `*count` (or 1) that gives an unused name. `*count` becomes the next number.
std::string orx_get_unique_section_name(const orx &file, std::string_view stem, int *count = nullptr);

void orx_rename_section(asection &section, std::string_view name);

/// Refused with `orx_error_invalid_operation` once output has begun.
bool orx_set_section_size(asection &section, orx_size_type size);
