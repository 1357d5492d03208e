// Which symbols go to the output of a copy, under which names and with which bindings.
#pragma once

#include "corvel/trasker/settings.h"
#include "orx/core/handle.h"

namespace corvel {

/// Edits the input's own symbols, so that its relocations follow. The sections must have been given their outputs.
class symbol_filter {
public:
  symbol_filter(const copy_settings &settings, orx &input, const orx &output)
      : settings_(settings), input_(input), output_(output) {}

  /// The table of the output. Nothing, after a message, when a symbol that was to go has to stay.
  std::optional<orx_symbol_table> filter_symbols(const orx_symbol_table &symbols);

private:
  bool has_work() const;
  void mark_symbols_used_in_relocations(const orx_symbol_table &symbols) const;
  void rename(asymbol &symbol) const;
  bool survives_stripping(const asymbol &symbol);
  bool is_kept_by_kind(const asymbol &symbol) const;
  bool loses_its_section(const asymbol &symbol) const;
  void rebind(asymbol &symbol) const;

  bool is_listed(const asymbol &symbol, const symbol_list &list) const {
    return settings_.is_specified_symbol(symbol.name, list);
  }

  const copy_settings &settings_;
  orx &input_;
  const orx &output_;
  bool failed_ = false;
};

/// The relocations of an input section, where a format that has none gives none. Nothing when they cannot be read.
std::optional<std::span<arelent>> read_relocations(asection &section, const orx_symbol_table &symbols);

} // namespace corvel
