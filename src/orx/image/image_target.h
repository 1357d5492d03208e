// What the text formats for memory images have in common.
#pragma once

#include <map>

#include "orx/core/handle.h"
#include "orx/core/target.h"

inline constexpr object_flags image_object_flags =
    HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS | WP_TEXT | D_PAGED;
inline constexpr section_flags image_section_flags =
    SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_CODE | SEC_DATA | SEC_ROM | SEC_HAS_CONTENTS;

/// The data of a file made of addressed records.
struct image_data : orx_private_data {
  std::multimap<orx_vma, byte_view> blocks; ///< What is to be written, by load address.
  std::vector<byte_vector> contents;        ///< What was read, by section index.
  orx_symbol_table symbols;
};

/// Makes a section of each run of data records with consecutive addresses.
class run_collector {
public:
  explicit run_collector(orx &file) : file_(file) {}

  bool continues_at(orx_vma address) const { return current_ && current_->vma + current_->size == address; }

  /// Adds the data of the record at `position` of the file.
  void add(orx_vma address, byte_view data, ufile_ptr position);

  /// The next record begins a section, wherever it lies.
  void end_run() { current_ = nullptr; }

private:
  orx &file_;
  asection *current_ = nullptr;
};

/// A format whose records carry load addresses. It gathers the loadable contents and writes them when it is closed.
class image_target : public orx_target {
public:
  bool mkobject(orx &file) const override;
  bool set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) const override;
  std::optional<byte_view> get_section_contents(asection &section, ufile_ptr offset,
                                                orx_size_type count) const override;
  bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const override;
  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override;
  void print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) const override;

protected:
  using orx_target::orx_target;
  ~image_target() = default;
};

/// Whether `size` bytes from `address` lie within the 32 bits that the records of `format` hold; otherwise says so.
/// Cutting the address would put the bytes somewhere else.
bool fits_image_address_space(const orx &file, orx_vma address, orx_size_type size, std::string_view format);

/// Adds a symbol to the table of a file that is being read.
asymbol &add_image_symbol(orx &file, std::string_view name, asection &section, symvalue value, symbol_flags flags);
