#include "vesk/symbols/program_space.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"

namespace vesk {
namespace {

struct program_space_state {
  int last_program_space_num = 0;
  int highest_address_space_num = 0;
};

program_space_state &state() {
  static program_space_state s;
  return s;
}

} // namespace

program_space::program_space() = default;

program_space::~program_space() {
  // The records go first: freeing one still looks at its program space.
  while (!objfiles.empty()) objfiles.pop_back();
  registry_data.clear(*this);
}

std::vector<std::unique_ptr<program_space>> &program_spaces() {
  static std::vector<std::unique_ptr<program_space>> spaces;
  return spaces;
}

program_space *&current_program_space() {
  static program_space *current = nullptr;
  return current;
}

std::vector<std::unique_ptr<address_space>> &address_spaces() {
  static std::vector<std::unique_ptr<address_space>> spaces;
  return spaces;
}

address_space *new_address_space() {
  address_spaces().push_back(std::make_unique<address_space>(++state().highest_address_space_num));
  return address_spaces().back().get();
}

int address_space_num(const address_space &space) { return space.num; }

program_space *add_program_space(address_space *aspace) {
  auto space = std::make_unique<program_space>();
  space->num = ++state().last_program_space_num;
  space->aspace = aspace;
  auto &spaces = program_spaces();
  spaces.insert(spaces.begin(), std::move(space));
  return spaces.front().get();
}

void set_current_program_space(program_space *space) {
  if (space == current_program_space()) return;
  vesk_assert_as(space != nullptr, "set_current_program_space", "pspace != NULL");
  current_program_space() = space;
  if (const auto flush = installed_program_space_services().reinit_frame_cache) flush();
}

program_space_services &installed_program_space_services() {
  static program_space_services installed;
  return installed;
}

namespace {

/// Frees what the space holds while it is current, then the space itself; the current space is restored.
void release_program_space(program_space *space) {
  vesk_assert_as(space != current_program_space(), "release_program_space", "pspace != current_program_space");
  {
    scoped_restore_current_program_space restore;
    set_current_program_space(space);
    // First the breakpoints bound to the space, and the places of others in it, which would outlive it.
    breakpoint_program_space_exit(space);
    const program_space_services &services = installed_program_space_services();
    if (services.no_shared_libraries) services.no_shared_libraries();
    if (services.exec_close) services.exec_close();
    free_all_objfiles();
    // Freeing the records set the breakpoints again with this space current, which gives a breakpoint at an address
    // a place here once more.
    breakpoint_program_space_exit(space);
    space->target_sections.sections.clear();
    space->added_solibs.clear();
    space->deleted_solibs.clear();
    space->registry_data.clear(*space);
  }
  auto &spaces = program_spaces();
  std::erase_if(spaces, [&](const auto &owned) { return owned.get() == space; });
}

} // namespace

void remove_program_space(program_space *space) { release_program_space(space); }

void prune_program_spaces(const std::function<bool(const program_space &)> &bound) {
  std::vector<program_space *> unused;
  for (const auto &space : program_spaces())
    if (space.get() != current_program_space() && !bound(*space)) unused.push_back(space.get());
  for (program_space *space : unused) release_program_space(space);
}

int number_of_program_spaces() { return int(program_spaces().size()); }

program_space *initialize_progspace() {
  if (!current_program_space()) current_program_space() = add_program_space(new_address_space());
  return current_program_space();
}

} // namespace vesk
