// The copier: one object file or archive into another, converted and edited on the way.
#pragma once

#include "corvel/trasker/copy_utility.h"

namespace corvel {

class copier : public copy_utility {
public:
  using copy_utility::copy_utility;

private:
  int execute() override;
  void check_byte_lane() const;
  bool copy(std::string_view input, std::optional<std::string_view> output);
};

} // namespace corvel
