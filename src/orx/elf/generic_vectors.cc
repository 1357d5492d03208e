// The vectors "elf32-big" and "elf32-little".
#include "orx/elf/backend.h"
#include "orx/elf/vectors.h"

namespace {

class generic_elf_backend final : public elf_backend_data {
public:
  constexpr generic_elf_backend(std::string_view vector_name, orx_endian order)
      : elf_backend_data(vector_name, order, {.maxpagesize = 1, .commonpagesize = 1}, {}) {}

  const orx_target *alternative_target() const override {
    return byteorder == ORX_ENDIAN_BIG ? &elf32_le_vec() : &elf32_be_vec();
  }
};

constexpr generic_elf_backend big_endian_backend("elf32-big", ORX_ENDIAN_BIG);
constexpr generic_elf_backend little_endian_backend("elf32-little", ORX_ENDIAN_LITTLE);

} // namespace

const orx_target &elf32_be_vec() { return big_endian_backend; }
const orx_target &elf32_le_vec() { return little_endian_backend; }
