// Addresses in symbolic form, as seen from the section that is being disassembled.
#pragma once

#include "corvel/feyl/disassembly/label_table.h"
#include "corvel/feyl/dumped_object.h"

namespace corvel {

class address_names {
public:
  address_names(dumped_object &object, const label_table &labels, const asection &section);

  label_list section_labels() const { return own_labels_; }

  /// The label to name `address` by, or null. With `require_sec` it is one of this section.
  const label *find_symbol_for_address(orx_vma address, bool require_sec) const;

  /// Appends "address <name+distance>" for an operand or, with `require_sec`, for the start of a line.
  void append_address(std::string &text, orx_vma address, bool require_sec) const;

  /// The same for a given label; without one, the distance is from the start of the section.
  void append_labelled(std::string &text, orx_vma address, const label *base, bool skip_zeroes) const;

  /// Appends the bare number.
  void append_value(std::string &text, orx_vma value, bool skip_zeroes) const {
    append_hex(text, value & value_mask_, skip_zeroes ? 1 : digits_);
  }

  int digits() const { return digits_; }
  /// The bits of an address that the object has.
  orx_vma value_mask() const { return value_mask_; }

private:
  void append_file_offset(std::string &text, orx_vma address) const;

  dumped_object &object_;
  const asection &section_;
  label_list all_labels_, own_labels_;
  int digits_;
  orx_vma value_mask_;
  /// A call can reach its target by wrapping round the address space, unless the section was moved out of it.
  orx_vma target_mask_;
};

} // namespace corvel
