// The index builder's command line.
#pragma once

#include "corvel/ar/settings.h"
#include "corvel/common/utility.h"

namespace corvel {

class index_builder : public utility {
public:
  using utility::utility;

private:
  int execute() override;
  int ranlib_touch(std::string_view name);

  archiver_settings settings_;
};

} // namespace corvel
