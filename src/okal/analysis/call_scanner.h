// Finds the calls that are in the code, whether or not they were made.
#pragma once

#include "okal/data/profile.h"
#include "okal/symbols/executable.h"

namespace okal {

class call_scanner {
public:
  /// Reads the code if the options ask for static calls.
  call_scanner(const settings &options, const executable &program);

  /// Gives each direct call to the start of a symbol an arc, with a count of 0 when it is new.
  void add_static_calls(profile &data) const;

private:
  void sparc_find_call(profile &data, Sym &parent, address_range range) const;
  Sym *symbol_starting_at(profile &data, uint64_t address) const;

  tracer trace_;
  const executable &program_;
  std::optional<byte_view> core_text_space_;
};

} // namespace okal
