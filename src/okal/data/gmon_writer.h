// Writes a profile back as one data file.
#pragma once

#include "okal/data/profile.h"

namespace okal {

/// In the format that the options name. A count too large for its field is continued in further records, which readers
/// add up; where that cannot be done, and on any other failure, the run ends and an earlier file stays as it is.
void gmon_out_write(const settings &options, const profile &data, byte_order order, std::string_view filename);

} // namespace okal
