// Types that the C units of one file share. Units include the same headers, and each describes again the types they
// declare: an entry that describes its type in the same way as an entry of a unit read before, in everything the
// reader of types looks at and in everything that it refers to, takes the type already made for that entry, as the
// units that refer to one type unit share its type. The types stay the file's, and die with it.
#pragma once

#include "vesk/readers/dwarf/units.h"

#include <utility>
#include <vector>

namespace vesk {

/// What a unit keeps while it is expanded, beside what its entries keep of their signatures: its entries whose types
/// it may give to the units read after it.
struct shared_type_scratch {
  std::vector<std::pair<die_info *, type_signature>> offered;
  /// The unit's producer, language and header, which the readers consult beside the entries.
  type_signature unit;
  /// A complaint was made while a type was read, or an error marker was made, whose name holds the unit's offset:
  /// the unit gives none of its types to others, which would then not complain of them or would show its offset.
  bool unshareable = false;
};

/// Prepares a unit that is about to be expanded; only a C unit of the main file takes part.
void begin_shared_types(dwarf2_cu &cu);
/// The type that a unit read before made for an entry that describes the same type, recorded for the entry and
/// marked as shared; null when there is none (the entry is then offered to the units read later) or the entry
/// cannot be described.
type *find_shared_type(die_info *die, dwarf2_cu &cu);
/// Gives the types of the offered entries to the units read later, when the unit was read without a complaint and
/// made no error marker; in every case ends what `begin_shared_types` began.
void end_shared_types(dwarf2_cu &cu);
/// Notes that an error marker was made for the unit.
inline void note_error_marker(dwarf2_cu &cu) {
  if (cu.shared_types) cu.shared_types->unshareable = true;
}

/// Where the unit reads a type: a complaint made meanwhile keeps the unit's types its own.
class type_reading {
public:
  explicit type_reading(dwarf2_cu &cu);
  ~type_reading();
  type_reading(const type_reading &) = delete;
  type_reading &operator=(const type_reading &) = delete;

private:
  dwarf2_cu &cu_;
  unsigned long complaints_;
};

} // namespace vesk
