// The stripper: the copier's engine, run over any number of files, each of which it replaces.
#pragma once

#include "corvel/trasker/copy_utility.h"

namespace corvel {

class stripper : public copy_utility {
public:
  using copy_utility::copy_utility;

private:
  int execute() override;
  bool strip(std::string_view name);
};

} // namespace corvel
