/*
 * Lets a loaded shared library supply symbols and unwinding for run-time compiled code.
 * jit_reader_read_image hands the library an image and a set of call-backs; the library describes
 * symtabs, blocks and lines through them, and closing the object turns that description into an
 * object-file record. jit_unwinder asks the same library for the caller's registers and for frame
 * ids. Everything rests on loaded_jit_reader(), which the load command fills and the unload
 * command empties, so at most one reader is in use at a time.
 */
#include "vesk/readers/jit/jit_reader.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/readers/jit/jit_reader_interface.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/dynamic_library.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/target/target.h"
#include "vesk/types/type_construction.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <optional>
#include <vector>

/// What the reader describes, kept by the debugger until the object is closed.
struct vesk_block {
  // The parent is a block the reader opened earlier, or null for an outermost one; real_block
  // stays null until finalize_symtab makes the block.
  vesk_block *parent = nullptr;
  vesk::block *real_block = nullptr;
  VESK_CORE_ADDR begin = 0, end = 0;
  std::optional<std::string> name;
};

struct vesk_symtab {
  /// By `begin` descending, and among equal ones by `end` ascending.
  std::list<std::unique_ptr<vesk_block>> blocks;
  // Kept equal to the length of the list: finalize_symtab sizes the blockvector by it and counts
  // the slots down from it.
  int nblocks = 0;
  // Without a value until the reader gives at least one line; the finished symtab then gets no
  // line table.
  std::optional<std::vector<vesk::linetable_entry>> linetable;
  std::string file_name;
};

struct vesk_object {
  /// The most recently opened first.
  std::list<std::unique_ptr<vesk_symtab>> symtabs;
};

namespace vesk {
namespace {

// The function table comes from the library, so it must not be used once the handle is gone.
struct jit_reader {
  vesk_reader_funcs *functions = nullptr;
  dynamic_library handle;
};

std::optional<jit_reader> &loaded_jit_reader() {
  static std::optional<jit_reader> reader;
  return reader;
}

template <class... Args> void jit_log(format_string<Args...> format, const Args &...arguments) {
  if (jit_debug()) fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

// The symbol call-backs.

vesk_object *jit_object_open_impl(vesk_symbol_callbacks *) { return new vesk_object; }

// The symtab belongs to the object; the reader gets a plain pointer, which stays valid as more
// symtabs are added. A null file name is kept as an empty one.
vesk_symtab *jit_symtab_open_impl(vesk_symbol_callbacks *, vesk_object *object, const char *file_name) {
  auto made = std::make_unique<vesk_symtab>();
  made->file_name = file_name ? file_name : "";
  object->symtabs.push_front(std::move(made));
  return object->symtabs.front().get();
}

// Keeps the reader's description only; no debugger block is made before the object is closed. The
// name is copied, and a null name leaves the block nameless, which finalize_symtab takes for a
// scope.
vesk_block *jit_block_open_impl(vesk_symbol_callbacks *, vesk_symtab *symtab, vesk_block *parent, VESK_CORE_ADDR begin,
                                VESK_CORE_ADDR end, const char *name) {
  auto made = std::make_unique<vesk_block>();
  made->parent = parent;
  made->begin = begin;
  made->end = end;
  if (name) made->name = name;
  // Outer blocks come before the blocks they hold, so that each block finds its parent's made block.
  auto place = std::ranges::find_if(symtab->blocks, [&](const std::unique_ptr<vesk_block> &b) {
    // Finds the first block that starts lower, or starts equally and ends higher. With 0x100-0x200
    // in the list, both 0x120-0x140 and 0x100-0x180 go in front of it. finalize_symtab fills its
    // slots from the top, which turns the order round.
    return b->begin < begin || (b->begin == begin && end < b->end);
  });
  vesk_block *result = made.get();
  symtab->blocks.insert(place, std::move(made));
  ++symtab->nblocks;
  return result;
}

// Nothing to do: the symtab stays with its object, and jit_object_close_impl finishes all of them
// together.
void jit_symtab_close_impl(vesk_symbol_callbacks *, vesk_symtab *) {}

// A further call replaces the earlier table and does not add to it; an empty or null one leaves it
// as it is. The lines are copied, so the reader keeps its own array.
void jit_symtab_line_mapping_add_impl(vesk_symbol_callbacks *, vesk_symtab *symtab, int nlines,
                                      vesk_line_mapping *lines) {
  if (nlines < 1 || lines == nullptr) return;
  std::vector<linetable_entry> table;
  table.reserve(size_t(nlines));
  for (int i = 0; i < nlines; ++i) table.push_back({.line = lines[i].line, .pc = CORE_ADDR(lines[i].pc)});
  symtab->linetable = std::move(table);
}

enum vesk_status jit_target_read_impl(VESK_CORE_ADDR address, void *buffer, int length) {
  // A negative length is refused before the cast to size_t, which would turn -1 into a huge count.
  if (length < 0 || buffer == nullptr) return VESK_FAIL;
  return target_read_memory(CORE_ADDR(address), static_cast<uint8_t *>(buffer), size_t(length)) ? VESK_SUCCESS
                                                                                                : VESK_FAIL;
}

/// One symtab of the object: its blocks become the blockvector's slots from the highest down to 2, in list order.
void finalize_symtab(vesk_symtab &stab, objfile &record) {
  // The finished symtab's tables and blocks are made in the record's arena and not in the reader's
  // description, which is destroyed after the close.
  objalloc &arena = record.objfile_obstack;
  symtab *made = allocate_symtab(stab.file_name, record);
  set_symtab_primary(*made, true);
  made->dirname = {};
  if (stab.linetable) {
    auto *table = arena.make<linetable>();
    table->items = arena.copy_array(std::span(*stab.linetable));
    made->linetable = table;
  }
  auto *bv = arena.make<blockvector>();
  // The first slots are for the global and the static block. With three blocks there are five
  // slots, and the list fills 4, 3 and 2.
  bv->blocks.assign(size_t(stab.nblocks) + FIRST_LOCAL_BLOCK, nullptr);
  made->blockvector = bv;
  symbols_changed();

  // Starts from the first block's range and is widened in the loop to span all blocks. The global
  // and static blocks get that range, which is 0 to 0 when there are no blocks.
  CORE_ADDR begin = stab.blocks.empty() ? 0 : CORE_ADDR(stab.blocks.front()->begin);
  CORE_ADDR end = stab.blocks.empty() ? 0 : CORE_ADDR(stab.blocks.front()->end);
  // Every function symbol returns void: the reader gives no types.
  type *void_type = init_type(TYPE_CODE_VOID, 1, 0, "void", &record);
  type *function_type = lookup_function_type(void_type);
  size_t slot = size_t(stab.nblocks) + FIRST_LOCAL_BLOCK - 1;
  for (const std::unique_ptr<vesk_block> &gb : stab.blocks) {
    block *b = allocate_block(arena);
    b->startaddr = CORE_ADDR(gb->begin);
    b->endaddr = CORE_ADDR(gb->end);
    b->dict = dict_create_linear(arena, nullptr);
    // A block without a name stands for a scope, not a function.
    if (gb->name) {
      symbol *function = allocate_symbol(record);
      function->domain = VAR_DOMAIN;
      function->aclass_index = LOC_BLOCK;
      function->symtab = made;
      function->type = function_type;
      symbol_set_names(function->ginfo, *gb->name, true, record);
      // Symbol and block point to each other, so the function is reached from its block. It is not
      // entered in a dictionary here.
      function->ginfo.value.block = b;
      b->function = function;
    }
    begin = std::min(begin, b->startaddr);
    end = std::max(end, b->endaddr);
    // Remembered for the second pass below, which needs the made block of every parent.
    gb->real_block = b;
    bv->blocks[slot--] = b;
  }

  global_block *global = allocate_global_block(arena);
  global->startaddr = begin;
  global->endaddr = end;
  global->dict = dict_create_linear(arena, nullptr);
  set_block_symtab(*global, made);
  bv->blocks[GLOBAL_BLOCK] = global;
  block *statics = allocate_block(arena);
  statics->startaddr = begin;
  statics->endaddr = end;
  statics->dict = dict_create_linear(arena, nullptr);
  statics->superblock = global;
  bv->blocks[STATIC_BLOCK] = statics;

  // A pass of its own, since the list puts later starts first: a block that starts after its
  // parent is made before it, and the parent's real_block would still be null in the first loop.
  // Blocks without a parent go under the static block.
  for (const std::unique_ptr<vesk_block> &gb : stab.blocks)
    gb->real_block->superblock = gb->parent ? gb->parent->real_block : statics;
}

// Takes back the object that jit_object_open_impl handed out, so the reader must not use it, its
// symtabs or its blocks afterwards.
void jit_object_close_impl(vesk_symbol_callbacks *cb, vesk_object *object) {
  std::unique_ptr<vesk_object> owned(object);
  // There is no image handle behind this record, so the architecture is taken from the target and
  // the minimal symbol table is closed without entries.
  objfile *record = allocate_objfile(nullptr, "<< JIT compiled code >>", OBJF_NOT_FILENAME);
  if (record->per_orx) record->per_orx->arch = target_veskarch();
  terminate_minimal_symbol_table(*record);
  for (const std::unique_ptr<vesk_symtab> &stab : owned->symtabs) finalize_symtab(*stab, *record);
  // priv_data points to the entry address that jit_reader_read_image was called with. Once it is
  // noted, the record is found at unregistration and freed at exit like those made by the ordinary
  // reader.
  set_jit_objfile_entry_address(*record, *static_cast<const CORE_ADDR *>(cb->priv_data));
}

// The unwinder.

/// The registers of the caller of one frame, as the reader gave them.
class jit_unwind_private final : public frame_cache {
public:
  explicit jit_unwind_private(frame_info *frame, size_t registers) : this_frame(frame), registers(registers) {}
  ~jit_unwind_private() override {
    // Each value carries its own release function, because the reader may have allocated it in a
    // way of its own.
    for (vesk_reg_value *value : registers)
      if (value && value->free) value->free(value);
  }
  frame_info *this_frame;
  // Indexed by the architecture's register numbers, not by DWARF numbers; null where the reader
  // gave nothing. Empty in the object that this_id makes.
  std::vector<vesk_reg_value *> registers;
};

void free_reg_value(vesk_reg_value *value) { std::free(value); }

// Gives the reader a register of the frame being unwound, asked for by DWARF number. The result is
// the reader's to release through its free member, or to hand on to reg_set.
vesk_reg_value *jit_unwind_reg_get_impl(vesk_unwind_callbacks *cb, int regnum) {
  auto *priv = static_cast<jit_unwind_private *>(cb->priv_data);
  veskarch *arch = get_frame_arch(priv->this_frame);
  const int reg = veskarch_dwarf2_reg_to_regnum(arch, regnum);
  // A number that names no register has no value.
  const int size = reg >= 0 && reg < veskarch_num_regs(arch) ? register_size(arch, reg) : 0;
  // The register's bytes follow the structure in the same allocation, hence the added size. For an
  // unknown register that is 0, and the value comes back undefined.
  auto *value = static_cast<vesk_reg_value *>(std::calloc(1, sizeof(vesk_reg_value) + size_t(size)));
  if (!value) malloc_failure(long(sizeof(vesk_reg_value)) + size);
  value->size = size;
  value->free = free_reg_value;
  value->defined = size > 0 && deprecated_frame_register_read(priv->this_frame, reg, value->value);
  return value;
}

// Takes over the value in each case that returns: it is stored, or released at once when the
// number names no register. Setting a register again releases the value stored before.
void jit_unwind_reg_set_impl(vesk_unwind_callbacks *cb, int regnum, vesk_reg_value *value) {
  auto *priv = static_cast<jit_unwind_private *>(cb->priv_data);
  if (priv->registers.empty()) internal_error(__FILE__, __LINE__, "%s", "priv->registers");
  const int reg = veskarch_dwarf2_reg_to_regnum(get_frame_arch(priv->this_frame), regnum);
  if (reg < 0 || size_t(reg) >= priv->registers.size()) {
    jit_log("Could not recognize DWARF regnum %d", regnum);
    if (value && value->free) value->free(value);
    return;
  }
  vesk_reg_value *&slot = priv->registers[size_t(reg)];
  if (slot && slot->free) slot->free(slot);
  slot = value;
}

class jit_unwinder final : public frame_unwind {
public:
  constexpr jit_unwinder() : frame_unwind(NORMAL_FRAME) {}

  // Unwinds the frame right here: the reader's unwind function reads registers and memory and
  // stores the caller's registers through the call-backs. Success claims the frame, and
  // prev_register later answers from what was stored.
  bool sniffer(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    if (!loaded_jit_reader()) return false;
    if (this_cache) internal_error(__FILE__, __LINE__, "%s", "!*cache");
    veskarch *arch = get_frame_arch(this_frame);
    auto priv = std::make_unique<jit_unwind_private>(this_frame, size_t(veskarch_num_regs(arch)));
    vesk_unwind_callbacks callbacks{.reg_get = jit_unwind_reg_get_impl,
                                    .reg_set = jit_unwind_reg_set_impl,
                                    .target_read = jit_target_read_impl,
                                    .priv_data = priv.get()};
    vesk_reader_funcs *funcs = loaded_jit_reader()->functions;
    if (funcs->unwind(funcs, &callbacks) == VESK_SUCCESS) {
      jit_log("Successfully unwound frame using JIT reader.\n");
      // Moving the pointer hands the registers to the frame's cache. On failure priv is destroyed
      // instead, along with any values the reader had set already.
      this_cache = std::move(priv);
      return true;
    }
    jit_log("Could not unwind frame using JIT reader.\n");
    return false;
  }

  void this_id(frame_info *this_frame, frame_cache_slot &, frame_id &id) const override {
    if (!loaded_jit_reader()) internal_error(__FILE__, __LINE__, "%s", "loaded_jit_reader");
    // Room for no registers and a null reg_set: computing an id may read registers and memory, but
    // stores nothing.
    jit_unwind_private priv(this_frame, 0);
    vesk_unwind_callbacks callbacks{.reg_get = jit_unwind_reg_get_impl,
                                    .reg_set = nullptr,
                                    .target_read = jit_target_read_impl,
                                    .priv_data = &priv};
    vesk_reader_funcs *funcs = loaded_jit_reader()->functions;
    const vesk_frame_id made = funcs->get_frame_id(funcs, &callbacks);
    id = frame_id_build(CORE_ADDR(made.stack_address), CORE_ADDR(made.code_address));
  }

  // Answers from the stored registers without calling the reader. A register that the reader did
  // not set, or set as undefined, is reported as optimized out.
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    auto *priv = static_cast<jit_unwind_private *>(this_cache.get());
    if (priv == nullptr) return frame_unwind_got_optimized(this_frame, regnum);
    if (priv->registers.empty()) internal_error(__FILE__, __LINE__, "%s", "priv->registers");
    const vesk_reg_value *value =
        regnum >= 0 && size_t(regnum) < priv->registers.size() ? priv->registers[size_t(regnum)] : nullptr;
    if (value == nullptr || !value->defined) return frame_unwind_got_optimized(this_frame, regnum);
    return frame_unwind_got_bytes(this_frame, regnum,
                                  std::span<const uint8_t>(value->value, size_t(std::max(value->size, 0))));
  }
};

// The commands.

void jit_reader_load_command(command_args args, int) {
  if (args == nullptr || *args == '\0') error("No reader name provided.");
  if (loaded_jit_reader()) error("JIT reader already loaded.  Run jit-reader-unload first.");
  const std::string name = args;
  // An absolute path is taken as it is; "my_reader.so" is looked for in jit_reader_dir().
  const std::string path = name.starts_with('/') ? name : jit_reader_dir() + "/" + name;
  jit_log("Opening shared object %s.\n", path);
  dynamic_library handle = vesk_dlopen(path);
  // From here on, an error unloads the library again as the handle goes.
  constexpr const char *init_name = "vesk_init_reader";
  auto *init = reinterpret_cast<vesk_reader_funcs *(*)()>(handle.symbol(init_name));
  if (init == nullptr) error("Could not locate initialization function: %s.", init_name);
  vesk_reader_funcs *funcs = init();
  // The version is compared before the reader is stored, so the other functions of the table are
  // called only for a reader of the same interface version.
  if (funcs == nullptr || funcs->reader_version != VESK_READER_INTERFACE_VERSION)
    error("Reader version does not match VESK version.");
  // The last step, after every check: an error further up leaves no reader registered.
  loaded_jit_reader().emplace(jit_reader{.functions = funcs, .handle = std::move(handle)});
}

void jit_reader_unload_command(command_args, int) {
  if (!loaded_jit_reader()) error("No JIT reader loaded.");
  vesk_reader_funcs *funcs = loaded_jit_reader()->functions;
  // Has to come before the reset: the function is part of the library, which is unloaded with the
  // handle.
  funcs->destroy(funcs);
  loaded_jit_reader().reset();
}

} // namespace

std::string &jit_reader_dir() {
  static std::string directory;
  return directory;
}

bool jit_reader_loaded() { return loaded_jit_reader().has_value(); }

bool jit_reader_read_image(std::span<uint8_t> image, CORE_ADDR entry_address) {
  if (!loaded_jit_reader()) return false;
  vesk_symbol_callbacks callbacks{.object_open = jit_object_open_impl,
                                  .symtab_open = jit_symtab_open_impl,
                                  .block_open = jit_block_open_impl,
                                  .symtab_close = jit_symtab_close_impl,
                                  .object_close = jit_object_close_impl,
                                  .line_mapping_add = jit_symtab_line_mapping_add_impl,
                                  .target_read = jit_target_read_impl,
                                  .priv_data = &entry_address};
  vesk_reader_funcs *funcs = loaded_jit_reader()->functions;
  return funcs->read(funcs, &callbacks, image.data(), long(image.size())) == VESK_SUCCESS;
}

const frame_unwind &jit_frame_unwind() {
  // One object serves all architectures, since what belongs to a frame is kept in that frame's
  // cache.
  static const jit_unwinder unwinder;
  return unwinder;
}

void _initialize_jit_reader() {
  // Without dynamic loading the commands are not registered, so no reader can be loaded and
  // jit_reader_loaded() stays false.
  if (!is_dl_available()) return;
  // The help text takes in the directory as it stands now, so jit_reader_dir() has to be set
  // before this runs.
  cmd_list_element *c = add_com(
      "jit-reader-load", no_class, jit_reader_load_command,
      "Load FILE as debug info reader and unwinder for JIT compiled code.\nUsage: jit-reader-load FILE\nTry to load "
      "file FILE as a debug info reader (and unwinder) for\nJIT compiled code.  The file is loaded from " +
          jit_reader_dir() + ",\nrelocated relative to the VESK executable if required.");
  set_cmd_completer(c, filename_completer);
  c = add_com("jit-reader-unload", no_class, jit_reader_unload_command,
              "Unload the currently loaded JIT debug info reader.\nUsage: jit-reader-unload FILE\n\nDo \"help "
              "jit-reader-load\" for info on loading debug info readers.");
  set_cmd_completer(c, filename_completer);
}

} // namespace vesk
