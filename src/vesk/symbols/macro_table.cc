#include "vesk/symbols/macro_table.h"

#include "libquarn/file_name.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/macro_expansion.h"

namespace vesk {
namespace {

int inclusion_depth(const macro_source_file *file) {
  int depth = 0;
  for (; file->included_by; file = file->included_by) ++depth;
  return depth;
}

/// Orders two positions of one unit in the preprocessed text; a null file is the unit's end.
int compare_locations(macro_source_file *file1, int line1, macro_source_file *file2, int line2) {
  if (!file1) return file2 ? 1 : 0;
  if (!file2) return -1;
  bool included1 = false, included2 = false;
  if (file1 != file2) {
    int depth1 = inclusion_depth(file1), depth2 = inclusion_depth(file2);
    for (; depth1 > depth2; --depth1) {
      line1 = file1->included_at_line;
      file1 = file1->included_by;
      included1 = true;
    }
    for (; depth2 > depth1; --depth2) {
      line2 = file2->included_at_line;
      file2 = file2->included_by;
      included2 = true;
    }
    while (file1 != file2) {
      vesk_assert(file1->included_by && file2->included_by);
      line1 = file1->included_at_line;
      file1 = file1->included_by;
      included1 = true;
      line2 = file2->included_at_line;
      file2 = file2->included_by;
      included2 = true;
    }
  }
  if (line1 != line2) return line1 < line2 ? -1 : 1;
  vesk_assert(!(included1 && included2));
  return included1 ? 1 : included2 ? -1 : 0;
}

int compare_keys(const macro_key &a, const macro_key &b) {
  if (const int by_name = a.name.compare(b.name); by_name != 0) return by_name;
  return compare_locations(a.start_file, a.start_line, b.start_file, b.start_line);
}

using key_iterator = std::map<const macro_key *, macro_definition *, macro_key_order>::iterator;

/// The definition of NAME that starts latest at or before FILE:LINE, when it is still in force there.
key_iterator find_definition(std::string_view name, macro_source_file *file, int line) {
  macro_table &table = *file->table;
  const macro_key probe{&table, name, file, line, nullptr, 0};
  auto at = table.definitions.lower_bound(&probe);
  if (at == table.definitions.end() || compare_keys(*at->first, probe) != 0) {
    if (at == table.definitions.begin()) return table.definitions.end();
    --at;
    if (at->first->name != name) return table.definitions.end();
  }
  if (compare_locations(file, line, at->first->end_file, at->first->end_line) < 0) return at;
  return table.definitions.end();
}

/// The one buffer of special macros' replacements, valid until the next lookup.
std::string &special_expansion() {
  static std::string text;
  return text;
}

const macro_definition *fixup_definition(macro_source_file *file, int line, const macro_definition *definition) {
  if (definition->kind != macro_object_like || definition->argc == macro_ordinary) return definition;
  static macro_definition expanded;
  expanded = *definition;
  special_expansion() =
      definition->argc == macro_FILE ? macro_stringify(macro_source_fullname(file)) : std::to_string(line);
  expanded.replacement = special_expansion();
  return &expanded;
}

bool same_definition(const macro_definition &a, macro_kind kind, const std::vector<std::string_view> &parameters,
                     std::string_view replacement) {
  if (a.kind != kind || a.replacement != replacement) return false;
  if (kind == macro_function_like) return a.argv == parameters;
  return true;
}

void define(macro_source_file *file, int line, std::string_view name, macro_kind kind, int argc,
            const std::vector<std::string_view> &parameters, std::string_view replacement) {
  macro_table &table = *file->table;
  if (!table.redef_ok) {
    if (const auto in_force = find_definition(name, file, line); in_force != table.definitions.end()) {
      const macro_key &key = *in_force->first;
      if (!same_definition(*in_force->second, kind, parameters, replacement))
        complaint(symfile_complaints(), "macro `%s' redefined at %s:%d; original definition at %s:%d",
                  std::string(name), macro_source_fullname(file), line, macro_source_fullname(key.start_file),
                  key.start_line);
      if (key.start_file == file && key.start_line == line) return;
    }
  }
  macro_definition &definition = table.definition_store.emplace_back();
  definition.table = &table;
  definition.kind = kind;
  definition.argc = argc;
  for (std::string_view parameter : parameters) definition.argv.push_back(table.store(parameter));
  definition.replacement = table.store(replacement);
  macro_key &key = table.keys.emplace_back(macro_key{&table, table.store(name), file, line, nullptr, 0});
  if (table.redef_ok) {
    if (auto same = table.definitions.find(&key); same != table.definitions.end()) {
      same->second = &definition;
      return;
    }
  }
  table.definitions.emplace(&key, &definition);
}

} // namespace

bool macro_key_order::operator()(const macro_key *a, const macro_key *b) const { return compare_keys(*a, *b) < 0; }

std::string_view macro_table::store(std::string_view text) {
  if (cache) return cache->insert(text);
  return texts.emplace_back(text);
}

std::unique_ptr<macro_table> new_macro_table(bool on_arena, bcache *cache, const char *comp_dir) {
  auto table = std::make_unique<macro_table>();
  table->on_arena = on_arena;
  table->cache = cache;
  if (comp_dir) {
    table->comp_dir = comp_dir;
    table->has_comp_dir = true;
  }
  return table;
}

macro_table *new_macro_table(objalloc &arena, bcache *cache, const char *comp_dir) {
  macro_table *table = arena.make<macro_table>();
  table->on_arena = true;
  table->cache = cache;
  if (comp_dir) {
    table->comp_dir = comp_dir;
    table->has_comp_dir = true;
  }
  return table;
}

macro_source_file *macro_set_main(macro_table &table, std::string_view filename) {
  vesk_assert(!table.main_source);
  macro_source_file &file = table.files.emplace_back();
  file.table = &table;
  file.filename = table.store(filename);
  table.main_source = &file;
  return &file;
}

macro_source_file *macro_main(macro_table &table) {
  vesk_assert(table.main_source);
  return table.main_source;
}

void macro_allow_redefinitions(macro_table &table) {
  vesk_assert(!table.on_arena);
  table.redef_ok = true;
}

macro_source_file *macro_include(macro_source_file *source, int line, std::string_view name) {
  auto &list = source->includes;
  auto at = list.begin();
  while (at != list.end() && (*at)->included_at_line < line) ++at;
  if (at != list.end() && (*at)->included_at_line == line) {
    complaint(symfile_complaints(), "both `%s' and `%s' allegedly #included at %s:%d", std::string(name),
              macro_source_fullname(*at), macro_source_fullname(source), line);
    while (at != list.end() && (*at)->included_at_line == line) {
      ++line;
      ++at;
    }
  }
  macro_source_file &file = source->table->files.emplace_back();
  file.table = source->table;
  file.filename = source->table->store(name);
  file.included_by = source;
  file.included_at_line = line;
  list.insert(at, &file);
  return &file;
}

macro_source_file *macro_lookup_inclusion(macro_source_file *file, std::string_view name) {
  if (filename_cmp(file->filename, name) == 0) return file;
  macro_source_file *best = nullptr;
  int best_depth = 0;
  for (macro_source_file *child : file->includes)
    if (macro_source_file *found = macro_lookup_inclusion(child, name)) {
      const int depth = inclusion_depth(found);
      if (!best || depth < best_depth) {
        best = found;
        best_depth = depth;
      }
    }
  return best;
}

void macro_define_object(macro_source_file *file, int line, std::string_view name, std::string_view replacement) {
  define(file, line, name, macro_object_like, macro_ordinary, {}, replacement);
}

void macro_define_function(macro_source_file *file, int line, std::string_view name,
                           const std::vector<std::string_view> &parameters, std::string_view replacement) {
  define(file, line, name, macro_function_like, int(parameters.size()), parameters, replacement);
}

void macro_define_special(macro_table &table) {
  macro_source_file *main = macro_main(table);
  define(main, -1, "__FILE__", macro_object_like, macro_FILE, {}, "");
  define(main, -1, "__LINE__", macro_object_like, macro_LINE, {}, "");
}

void macro_undef(macro_source_file *file, int line, std::string_view name) {
  macro_table &table = *file->table;
  const auto in_force = find_definition(name, file, line);
  if (in_force == table.definitions.end()) return;
  macro_key &key = const_cast<macro_key &>(*in_force->first);
  if (key.start_file == file && key.start_line == line) {
    table.definitions.erase(in_force);
    return;
  }
  if (key.end_file)
    complaint(symfile_complaints(), "macro '%s' is #undefined twice, at %s:%d and %s:%d", std::string(name),
              macro_source_fullname(file), line, macro_source_fullname(key.end_file), key.end_line);
  key.end_file = file;
  key.end_line = line;
}

const macro_definition *macro_lookup_definition(macro_source_file *file, int line, std::string_view name) {
  const auto at = find_definition(name, file, line);
  if (at == file->table->definitions.end()) return nullptr;
  return fixup_definition(file, line, at->second);
}

macro_source_file *macro_definition_location(macro_source_file *file, int line, std::string_view name,
                                             int *definition_line) {
  const auto at = find_definition(name, file, line);
  if (at == file->table->definitions.end()) return nullptr;
  *definition_line = at->first->start_line;
  return at->first->start_file;
}

void macro_for_each(macro_table &table, const macro_callback_fn &callback) {
  for (const auto &[key, definition] : table.definitions)
    callback(key->name, *fixup_definition(key->start_file, key->start_line, definition), key->start_file,
             key->start_line);
}

void macro_for_each_in_scope(macro_source_file *file, int line, const macro_callback_fn &callback) {
  for (const auto &[key, definition] : file->table->definitions)
    if (compare_locations(key->start_file, key->start_line, file, line) < 0 &&
        (!key->end_file || compare_locations(key->end_file, key->end_line, file, line) >= 0))
      callback(key->name, *fixup_definition(file, line, definition), key->start_file, key->start_line);
}

std::string macro_source_fullname(const macro_source_file *file) {
  const macro_table &table = *file->table;
  if (!table.has_comp_dir || file->filename.starts_with('/')) return std::string(file->filename);
  return table.comp_dir + "/" + std::string(file->filename);
}

} // namespace vesk
