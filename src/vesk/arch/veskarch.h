// The architecture vector: everything the debugger knows about one architecture, byte order and OS ABI, as data and
// as methods. A vector is made by its architecture's initialiser, validated by the registry, and never changed after.
//
// Every component is declared once, in veskarch_components.def, from which come the member, its default, the
// accessor `veskarch_NAME`, the setter `set_veskarch_NAME`, the predicate `veskarch_NAME_p` where there is one, and
// the component's line in `veskarch_dump`.
#pragma once

#include "libquarn/objalloc.h"
#include "vesk/frames/frame_id.h"
#include "vesk/support/byte_order.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/support/registry.h"
#include "vesk/support/signals.h"
#include "vesk/symbols/code_map.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class orx;
struct asymbol;
struct floatformat;
struct orx_arch_info;
class disassemble_info;

namespace vesk {

class code_map;
class frame_info;
class objfile;
class regcache;
class target_ops;
class ui_file;
class value;
class value_ref_ptr;
struct agent_expr;
struct axs_value;
struct bp_target_info;
struct core_regset_section;
struct displaced_step_closure;
struct elf_internal_linux_prpsinfo;
struct minimal_symbol;
struct obj_section;
struct ravenscar_arch_ops;
struct reggroup;
struct regset;
struct stap_parse_info;
struct target_desc;
struct type;
struct veskarch_tdep;
struct veskarch_tdep_info;

enum register_status : int8_t;
/// What `info proc` is asked to show.
enum info_proc_what : int;

/// The OS ABIs that an architecture may be refined for; their names are in osabi.h.
enum vesk_osabi : int {
  VESK_OSABI_UNINITIALIZED = -1,
  VESK_OSABI_UNKNOWN = 0,
  VESK_OSABI_SVR4,
  VESK_OSABI_BRASK,
  VESK_OSABI_SOLARIS,
  VESK_OSABI_OSF1,
  VESK_OSABI_LINUX,
  VESK_OSABI_FREEBSD_AOUT,
  VESK_OSABI_FREEBSD_ELF,
  VESK_OSABI_NETBSD_AOUT,
  VESK_OSABI_NETBSD_ELF,
  VESK_OSABI_OPENBSD_ELF,
  VESK_OSABI_WINCE,
  VESK_OSABI_GO32,
  VESK_OSABI_IRIX,
  VESK_OSABI_HPUX_ELF,
  VESK_OSABI_HPUX_SOM,
  VESK_OSABI_QNXNTO,
  VESK_OSABI_WOLTAN,
  VESK_OSABI_AIX,
  VESK_OSABI_DICOS,
  VESK_OSABI_DARWIN,
  VESK_OSABI_SYMBIAN,
  VESK_OSABI_OPENVMS,
  VESK_OSABI_LYNXOS178,
  VESK_OSABI_NEWLIB,
  VESK_OSABI_INVALID
};

/// How a function hands back a value of some type.
enum return_value_convention : int {
  RETURN_VALUE_REGISTER_CONVENTION,
  RETURN_VALUE_STRUCT_CONVENTION,
  RETURN_VALUE_ABI_RETURNS_ADDRESS,
  RETURN_VALUE_ABI_PRESERVES_ADDRESS,
};

/// Where a parameter arrives at its function's entry: its first `register_bytes` bytes in the registers from
/// `first_register` on, the rest in the caller's frame from `stack_offset` bytes past the frame's arguments address.
/// A parameter passed `by_address` arrives as the address of a copy, in the same places.
struct parameter_arrival {
  int first_register = -1;
  /// The register that the function's own code names `first_register` by, where the set-up turns a register window
  /// (the caller's out registers are the callee's in registers); `first_register` itself where nothing turns.
  int body_register = -1;
  int register_bytes = 0;
  int stack_offset = -1;
  bool by_address = false;

  bool in_registers_only() const { return first_register >= 0 && stack_offset < 0; }
  bool in_frame_only() const { return first_register < 0 && stack_offset >= 0; }
  bool split() const { return first_register >= 0 && stack_offset >= 0; }
};

/// A value that code computes from a register: what register `regnum` held plus `addend`; a constant alone where
/// `regnum` is -1.
struct register_sum {
  int regnum = -1;
  int64_t addend = 0;
  bool operator==(const register_sum &) const = default;
};

/// Where part of a value lies at some pc: in register `regnum`, or in memory at its value plus `offset`, `size`
/// bytes.
struct value_place {
  int regnum = -1;
  bool in_memory = false;
  int offset = 0;
  int size = 0;
};

/// A store in a delay slot that has not yet run: the address past the slot, and the register it stores, `bytes`
/// bytes of it (two registers from `regnum` on for a doubleword).
struct delay_slot_store {
  CORE_ADDR past = 0;
  int regnum = -1;
  int bytes = 0;
  bool operator==(const delay_slot_store &) const = default;
};

/// The load with which a delay slot gives a register its value: `bytes` of memory, sign-extended where `is_signed`,
/// at the sum of the registers `base` and `index` (-1 for none) and `offset`, registers that the code from the pc up
/// to the slot leaves alone.
struct delay_slot_load {
  int base = -1;
  int index = -1;
  int64_t offset = 0;
  int bytes = 0;
  bool is_signed = false;
  bool operator==(const delay_slot_load &) const = default;
};

/// What a step through straight code asks of the stop it starts from: the address of the instruction that runs after
/// the one at the pc (past a delayed transfer, the one its slot leads to), and, numbered as the map of a function's
/// code numbers them, the registers that hold the frame (code that writes them leaves it) and those in which a call
/// leaves its return address.
struct straight_step_registers {
  CORE_ADDR next_pc = 0;
  register_set frame_registers = 0;
  register_set return_address_registers = 0;
};

/// The keys from which a vector is chosen.
struct veskarch_info {
  const orx_arch_info *arch_info = nullptr;
  orx_endian byte_order = ORX_ENDIAN_UNKNOWN;
  orx_endian byte_order_for_code = ORX_ENDIAN_UNKNOWN;
  ::orx *abfd = nullptr;
  veskarch_tdep_info *tdep_info = nullptr;
  vesk_osabi osabi = VESK_OSABI_UNINITIALIZED;
  const target_desc *tdesc = nullptr;
};

/// One memory region of a process: its start, size and permissions; an answer other than 0 stops the walk.
using find_memory_region_ftype =
    std::function<int(CORE_ADDR vaddr, ULONGEST size, int read, int write, int exec, int modified)>;
/// Called with each object file in search order until it answers true.
using iterate_over_objfiles_ftype = std::function<bool(objfile *file)>;

class veskarch;

#define VESK_SIG_arch(...) (veskarch * arch __VA_OPT__(, ) __VA_ARGS__)
#define VESK_SIG_plain(...) (__VA_ARGS__)

// The type of each method component: `veskarch_NAME_ftype`.
#define VESK_VALUE(name, type, init, predicate, dump)
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset)
#define VESK_METHOD(name, vector, result, params, args, init, predicate)                                               \
  using veskarch_##name##_ftype = result VESK_SIG_##vector params;
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD

/// Prints the architecture's own part of the vector's dump.
using veskarch_dump_tdep_ftype = void(veskarch *arch, ui_file &file);

class veskarch {
public:
  veskarch(const veskarch &) = delete;
  veskarch &operator=(const veskarch &) = delete;

  /// Set by the registry once the vector is validated; from then on nothing changes it.
  bool initialized_p = false;
  /// The vector's own memory.
  objalloc obstack;
  const orx_arch_info *arch_info = nullptr;
  orx_endian byte_order = ORX_ENDIAN_BIG;
  orx_endian byte_order_for_code = ORX_ENDIAN_BIG;
  vesk_osabi osabi = VESK_OSABI_UNKNOWN;
  const target_desc *tdesc = nullptr;
  /// The architecture's private data, owned by its initialiser.
  veskarch_tdep *tdep = nullptr;
  veskarch_dump_tdep_ftype *dump_tdep = nullptr;
  /// The data that other modules keep for each architecture.
  registry_fields<veskarch> data;

private:
  friend struct veskarch_access;
  veskarch() = default;

#define VESK_VALUE(name, type, init, predicate, dump) type name{};
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset) type name{};
#define VESK_METHOD(name, vector, result, params, args, init, predicate) veskarch_##name##_ftype *name = nullptr;
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
};

// The generated families.
#define VESK_PREDICATE_0(name)
#define VESK_PREDICATE_1(name) int veskarch_##name##_p(veskarch *arch);
#define VESK_VALUE(name, type, init, predicate, dump)                                                                  \
  type veskarch_##name(veskarch *arch);                                                                                \
  void set_veskarch_##name(veskarch *arch, type name);                                                                 \
  VESK_PREDICATE_##predicate(name)
#define VESK_VALUE_CHECKED(name, type, init, predicate, dump, unset) VESK_VALUE(name, type, init, predicate, dump)
#define VESK_METHOD(name, vector, result, params, args, init, predicate)                                               \
  result veskarch_##name VESK_SIG_arch params;                                                                         \
  void set_veskarch_##name(veskarch *arch, veskarch_##name##_ftype *name);                                             \
  VESK_PREDICATE_##predicate(name)
#include "vesk/arch/veskarch_components.def"
#undef VESK_VALUE
#undef VESK_VALUE_CHECKED
#undef VESK_METHOD
#undef VESK_PREDICATE_0
#undef VESK_PREDICATE_1

// The bookkeeping, read-only: it comes from the request the vector was made for.
const orx_arch_info *veskarch_orx_arch_info(veskarch *arch);
orx_endian veskarch_byte_order(veskarch *arch);
orx_endian veskarch_byte_order_for_code(veskarch *arch);
vesk_osabi veskarch_osabi(veskarch *arch);
const target_desc *veskarch_target_desc(veskarch *arch);
struct veskarch_tdep *veskarch_tdep(veskarch *arch);

/// A new, unfinished vector with every default, for an architecture's initialiser.
veskarch *veskarch_alloc(const veskarch_info &info, struct veskarch_tdep *tdep);
/// Releases a vector that its initialiser abandons; a finished vector is never freed.
void veskarch_free(veskarch *arch);
/// Zeroed memory that lives as long as the vector.
void *veskarch_obstack_zalloc(veskarch *arch, size_t size);
/// Fills what the initialiser left unset, and raises an internal error naming every mandatory component it did not
/// set. The registry calls this once on each new vector.
void verify_veskarch(veskarch *arch);
/// Every component, in the order of the names, then the architecture's own part.
void veskarch_dump(veskarch *arch, ui_file &file);

/// The level of `set debug arch`: 1 traces the registry, 2 also every accessor.
unsigned &veskarch_debug();

/// Data that a module keeps on every vector, made on first use: either from the vector's arena alone (`pre_init`,
/// also while the vector is being built) or from the finished vector (`post_init`). Keys are made by the modules'
/// initialisers, before the first vector; a vector has slots only for the keys made before it.
template <class Data> class veskarch_data_key {
public:
  using pre_init_ftype = std::function<Data(objalloc &)>;
  using post_init_ftype = std::function<Data(veskarch &)>;

  static veskarch_data_key pre(pre_init_ftype make) { return veskarch_data_key(std::move(make), {}); }
  static veskarch_data_key post(post_init_ftype make) { return veskarch_data_key({}, std::move(make)); }

  /// The slot's value, made on first use; null while a post-init value cannot be made yet.
  Data *get(veskarch *arch) const;
  /// Stores a value in an empty slot of a key without a pre-init function, so that its post-init never runs for
  /// this vector.
  void deprecated_set(veskarch *arch, Data value) const;

private:
  veskarch_data_key(pre_init_ftype pre, post_init_ftype post)
      : pre_init_(std::move(pre)), post_init_(std::move(post)), key_(std::make_unique<registry_key<veskarch, Data>>()) {
  }
  void check_index(veskarch *arch) const;

  pre_init_ftype pre_init_;
  post_init_ftype post_init_;
  std::unique_ptr<registry_key<veskarch, Data>> key_;
  /// Cleared while the post-init function runs, which must not ask for its own key.
  mutable bool init_p_ = true;
};

/// Raises the internal error of a failed condition about the vector's data slots.
[[noreturn]] void veskarch_data_failed(const char *condition);

template <class Data> void veskarch_data_key<Data>::check_index(veskarch *arch) const {
  if (arch == nullptr) veskarch_data_failed("veskarch != NULL");
  if (key_->index() >= arch->data.size()) veskarch_data_failed("data->index < veskarch->nr_data");
}

template <class Data> Data *veskarch_data_key<Data>::get(veskarch *arch) const {
  check_index(arch);
  if (Data *kept = arch->data.get(*key_)) return kept;
  if (pre_init_) return &arch->data.set(*key_, pre_init_(arch->obstack));
  if (!arch->initialized_p || !post_init_) return nullptr;
  if (!init_p_) veskarch_data_failed("data->init_p");
  init_p_ = false;
  struct restore {
    bool &flag;
    ~restore() { flag = true; }
  } guard{init_p_};
  Data made = post_init_(*arch);
  return &arch->data.set(*key_, std::move(made));
}

template <class Data> void veskarch_data_key<Data>::deprecated_set(veskarch *arch, Data value) const {
  check_index(arch);
  if (arch->data.get(*key_) != nullptr) veskarch_data_failed("veskarch->data[data->index] == NULL");
  if (pre_init_) veskarch_data_failed("data->pre_init == NULL");
  arch->data.set(*key_, std::move(value));
}

} // namespace vesk
