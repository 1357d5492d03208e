// The object-file dumper: finds the objects in the files that it is given and runs the chosen displays on each.
#pragma once

#include "corvel/common/utility.h"
#include "corvel/feyl/dumped_object.h"

namespace corvel {

class dumper : public utility {
public:
  using utility::utility;

private:
  int execute() override;

  void display_file(std::string_view name);
  /// False when archives are nested so deeply that the rest of the file is given up.
  bool display_any_orx(orx &file, unsigned level);
  bool display_archive(orx &archive, unsigned level);
  void display_object_orx(orx &file);
  void dump_orx(orx &file);
  void report_failure(std::string_view name);

  std::optional<dump_run> run_;
};

} // namespace corvel
