// Types, symbols and locations that the debugger reads from damaged DWARF in process: the file is loaded with
// `file`, every unit is expanded, and every symbol of every block has its type walked and, when that needs no
// frame, its value read. The file is then discarded again, so that each input starts afresh.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/initialisers.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/value.h"
#include "vesk/values/variable_reading.h"

#include <unordered_set>

namespace {

using namespace vesk;

void run(const std::string &line) {
  (void)catch_exception(RETURN_MASK_ALL, [&] { execute_command(line.c_str(), 0); });
}

/// Visits a type and what it is made of, each once.
void walk(type *t, std::unordered_set<type *> &seen, int depth = 0) {
  if (t == nullptr || depth > 64 || !seen.insert(t).second) return;
  (void)t->name();
  (void)t->length;
  (void)catch_exception(RETURN_MASK_ALL, [&] { walk(check_typedef(t), seen, depth + 1); });
  walk(t->target(), seen, depth + 1);
  for (const field &f : t->fields()) walk(f.type, seen, depth + 1);
  if (range_bounds *b = t->main_type->bounds()) (void)b->high;
}

void read_symbols(objfile &record) {
  std::unordered_set<type *> seen;
  for (symtab *s : record.symtabs) {
    if (s == nullptr || s->blockvector == nullptr || !s->primary) continue;
    for (const block *b : s->blockvector->blocks) {
      block_iterator iterator;
      for (symbol *sym = block_iterator_first(b, iterator); sym; sym = block_iterator_next(iterator)) {
        walk(sym->type, seen);
        (void)catch_exception(RETURN_MASK_ALL, [&] {
          if (symbol_read_needs_frame(*sym)) return;
          value_ref_ptr v = default_read_var_value(*sym, nullptr);
          if (v) (void)value_contents_for_printing(*v);
        });
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("program", as_text(data, size));
  run("set complaints 1000");
  run("file " + file);
  run("maintenance expand-symtabs");
  for (const auto &record : current_program_space()->objfiles) read_symbols(*record);
  run("info types .");
  run("maintenance print symbols /dev/null");
  run("file");
  return 0;
}
