// A target vector: one object-file format in one byte order. The rest of the library reaches formats only through it.
// Every operation has a default, so a format states only what it has. Failures set the library's error code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orx/core/architecture.h"
#include "orx/core/object_flags.h"
#include "orx/core/relocation.h"
#include "orx/core/section.h"
#include "orx/core/symbol.h"
#include "orx/core/types.h"

class output_stream;

/// The family of a format.
enum orx_flavour : uint8_t {
  orx_target_unknown_flavour = 0,
  orx_target_aout_flavour = 1,
  orx_target_coff_flavour = 2,
  /// Opened by no format of this library; the debugger's ECOFF reader is registered for it.
  orx_target_ecoff_flavour = 3,
  orx_target_elf_flavour = 5,
  orx_target_ieee_flavour = 6,
  orx_target_tekhex_flavour = 9,
  orx_target_srec_flavour = 10,
  orx_target_verilog_flavour = 11,
  orx_target_ihex_flavour = 12,
};

enum orx_endian : uint8_t { ORX_ENDIAN_BIG, ORX_ENDIAN_LITTLE, ORX_ENDIAN_UNKNOWN };

/// Formats of unknown byte order read and write numbers big-endian.
constexpr byte_order to_byte_order(orx_endian endian) {
  return endian == ORX_ENDIAN_LITTLE ? byte_order::little : byte_order::big;
}

/// The kind of archive that a format keeps its objects in. Naming it is all that a format has to do.
enum class archive_style : uint8_t {
  none,
  system_v, ///< The map is "/", the long-name table "//", and names end in '/'.
  bsd,      ///< The map is "__.SYMDEF", the long-name table "ARFILENAMES/", and names end in a blank.
};

struct orx_page_sizes {
  orx_vma maxpagesize = 0;
  orx_vma commonpagesize = 0;
};

/// The constants of a target vector.
struct orx_target_traits {
  std::string_view name;
  orx_flavour flavour = orx_target_unknown_flavour;
  orx_endian byteorder = ORX_ENDIAN_UNKNOWN; ///< Of section data.
  orx_endian header_byteorder = ORX_ENDIAN_UNKNOWN;
  ::object_flags object_flags;   ///< The flags of a file that the format can represent.
  ::section_flags section_flags; ///< The same for a section.
  char symbol_leading_char = 0;  ///< Stands before every C name; 0 for none.
  archive_style archives = archive_style::none;
  uint8_t match_priority = 0; ///< When several formats accept a file, the lowest wins.
  orx_page_sizes page_sizes;  ///< The defaults; `orx_library::page_sizes` has those in force.
};

/// A program header that the user asks for.
struct orx_phdr_request {
  uint32_t type = 0;
  std::optional<uint32_t> flags;
  std::optional<orx_vma> at; ///< The load address.
  bool includes_filehdr = false;
  bool includes_phdrs = false;
  std::span<asection *const> sections;
};

/// Vectors are constants: all that changes belongs to the handle that an operation is given.
class orx_target : public orx_target_traits {
public:
  orx_target(const orx_target &) = delete;
  orx_target &operator=(const orx_target &) = delete;

  /// The raw format accepts every file, so it is never guessed.
  bool is_raw_binary() const { return name == "binary"; }

  /// The same format in the other byte order, or null.
  virtual const orx_target *alternative_target() const { return nullptr; }

  // ---- Recognising. On success the handle has its private data, sections and architecture. A failure that leaves the
  // error at `orx_error_wrong_format` means "not mine", and any other stops detection; the caller undoes the trial.

  virtual bool object_p(orx &) const { return false; }
  virtual bool core_file_p(orx &) const { return false; }

  // ---- Writing. By default these refuse with `orx_error_invalid_operation`.

  /// Prepares a new output handle.
  virtual bool mkobject(orx &file) const;
  virtual bool mkcorefile(orx &file) const;

  /// Writes all that has not been written, when the handle is closed.
  virtual bool write_object_contents(orx &file) const;
  virtual bool write_corefile_contents(orx &file) const;

  /// By default, `orx_default_set_arch_mach`.
  virtual bool set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) const;
  virtual bool set_private_flags(orx &, uint32_t /*flags*/) const { return true; }
  virtual bool record_phdr(orx &, const orx_phdr_request &) const { return true; }

  /// Switches to the format's own machine code (0) or to one of its alternatives; false when there is no such one.
  virtual bool alt_mach_code(orx &, int /*alternative*/) const { return false; }

  // ---- Sections.

  /// A blank section in the arena of `file`, of the format's own type.
  virtual asection *make_empty_section(orx &file) const;

  /// Sees each new section once it has its name, flags, owner and section symbol, and may refuse it.
  virtual bool new_section_hook(asection &) const { return true; }

  /// A range of the stored bytes, which the caller has checked against the size. By default, from `filepos`.
  virtual std::optional<byte_view> get_section_contents(asection &section, ufile_ptr offset, orx_size_type count) const;

  /// Writes a range that the caller has checked. By default, at `filepos`.
  virtual bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const;

  virtual bool is_group_section(const asection &) const { return false; }

  /// The name of the group that `section` is a member of, for messages.
  virtual std::optional<std::string_view> group_name(const asection &) const { return std::nullopt; }

  // ---- Copying what only the format knows from an input to an output. These are called on the output's vector.

  virtual bool copy_private_header_data(orx & /*input*/, orx & /*output*/) const { return true; }
  virtual bool copy_private_orx_data(orx & /*input*/, orx & /*output*/) const { return true; }
  virtual bool copy_private_section_data(asection & /*input*/, asection & /*output*/) const { return true; }
  virtual bool copy_private_symbol_data(orx & /*input*/, asymbol & /*from*/, orx & /*output*/, asymbol & /*to*/) const {
    return true;
  }

  /// Merges the format flags of one more input into `output`, reporting what does not go together.
  virtual bool merge_private_orx_data(orx & /*input*/, orx & /*output*/) const { return true; }

  // ---- Symbols.

  /// A blank symbol in the arena of `file`, of the format's own type.
  virtual asymbol *make_empty_symbol(orx &file) const;

  /// The symbol table; by default empty. The symbols belong to the handle.
  virtual std::optional<orx_symbol_table> canonicalize_symtab(orx &) const { return orx_symbol_table{}; }

  /// By default refused with `orx_error_invalid_operation`.
  virtual std::optional<orx_symbol_table> canonicalize_dynamic_symtab(orx &file) const;

  /// Symbols that the format makes up to label addresses, such as PLT entries; by default none.
  virtual std::optional<orx_symbol_table> get_synthetic_symtab(orx &, std::span<asymbol *const> /*symbols*/,
                                                               std::span<asymbol *const> /*dynamic_symbols*/) const {
    return orx_symbol_table{};
  }

  virtual void print_symbol(orx &, output_stream &, const asymbol &, orx_print_symbol_type) const {}
  virtual symbol_info get_symbol_info(orx &, const asymbol &symbol) const { return orx_symbol_info(symbol); }

  /// By default, a name that begins with 'L' where C names begin with '_', and with '.' elsewhere.
  virtual bool is_local_label_name(std::string_view label) const;

  /// The line numbers kept with a function symbol.
  virtual std::span<const alent> get_lineno(orx &, const asymbol &) const { return {}; }

  // ---- Relocations.

  /// The relocations of `section`, resolved against the file's `symbols`; by default none. They belong to the handle.
  virtual std::optional<std::span<arelent>> canonicalize_reloc(asection &,
                                                               std::span<asymbol *const> /*symbols*/) const {
    return std::span<arelent>{};
  }

  /// By default refused with `orx_error_invalid_operation`.
  virtual std::optional<std::vector<arelent>> canonicalize_dynamic_reloc(orx &file,
                                                                         std::span<asymbol *const> symbols) const;

  /// The howto for a generic code or for the format's own name; by default null, with `orx_error_invalid_operation`.
  virtual const reloc_howto_type *reloc_type_lookup(const orx &file, orx_reloc_code_real_type code) const;
  virtual const reloc_howto_type *reloc_name_lookup(std::string_view relocation) const;

  // ---- Describing a file.

  /// Prints the format's own headers for the dumper.
  virtual bool print_private_orx_data(orx &, output_stream &) const { return true; }

  /// Whether addresses are sign-extended; by default nothing, with `orx_error_wrong_format`.
  virtual std::optional<bool> sign_extend_vma() const;

  // ---- Core files. By default these answer nothing, 0 or false, with `orx_error_invalid_operation`.

  virtual std::optional<std::string_view> core_file_failing_command(orx &core) const;
  virtual int core_file_failing_signal(orx &core) const;
  virtual int core_file_pid(orx &core) const;
  virtual bool core_file_matches_executable_p(orx &core, orx &executable) const;

protected:
  constexpr explicit orx_target(const orx_target_traits &traits) : orx_target_traits(traits) {}
  ~orx_target() = default;
};

/// For formats that record the command: whether its base name is that of `executable`, or is not known.
bool generic_core_file_matches_executable_p(orx &core, orx &executable);
