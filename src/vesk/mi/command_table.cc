#include "vesk/mi/command_table.h"

#include "vesk/support/errors.h"

#include <array>
#include <memory>

namespace vesk {
namespace {

constexpr unsigned mi_table_size = 227;

struct command_table {
  std::array<std::unique_ptr<mi_cmd>, mi_table_size> buckets;
  mi_lookup_statistics statistics;
};

command_table &table() {
  // Never destroyed: the commands live as long as the program, and freeing them one by one would only slow its exit.
  static command_table &t = *new command_table;
  return t;
}

unsigned name_hash(std::string_view name) {
  unsigned hash = 0;
  for (const char c : name) hash = (hash * 64 + static_cast<unsigned char>(c)) % mi_table_size;
  return hash;
}

/// The bucket holding `name`, or the empty one where it would go; null when the table is full without it.
std::unique_ptr<mi_cmd> *find_bucket(std::string_view name) {
  command_table &t = table();
  unsigned index = name_hash(name);
  for (unsigned probes = 0; probes < mi_table_size; ++probes) {
    std::unique_ptr<mi_cmd> &bucket = t.buckets[index];
    if (bucket == nullptr || bucket->name == name) return &bucket;
    ++t.statistics.rehash;
    index = (index + 1) % mi_table_size;
  }
  return nullptr;
}

void insert(std::unique_ptr<mi_cmd> row) {
  std::unique_ptr<mi_cmd> *bucket = find_bucket(row->name);
  if (bucket == nullptr) internal_error(__FILE__, __LINE__, "the MI command table is full");
  if (*bucket != nullptr) internal_error(__FILE__, __LINE__, "command `%s' appears to be duplicated", row->name);
  *bucket = std::move(row);
}

} // namespace

mi_suppress_notification &mi_suppressed() {
  static mi_suppress_notification flags;
  return flags;
}

void mi_add_command(std::string_view name, mi_cmd_argv_ftype function, bool mi_suppress_notification::*suppress) {
  auto row = std::make_unique<mi_cmd>();
  row->name = name;
  row->argv_func = function;
  row->suppress_notification = suppress;
  insert(std::move(row));
}

void mi_add_cli_command(std::string_view name, std::string_view cli, bool args_p,
                        bool mi_suppress_notification::*suppress) {
  auto row = std::make_unique<mi_cmd>();
  row->name = name;
  row->cli.cmd = cli;
  row->cli.args_p = args_p;
  row->suppress_notification = suppress;
  insert(std::move(row));
}

const mi_cmd *mi_lookup(std::string_view name) {
  std::unique_ptr<mi_cmd> *bucket = find_bucket(name);
  if (bucket == nullptr || *bucket == nullptr) {
    ++table().statistics.miss;
    return nullptr;
  }
  ++table().statistics.hit;
  return bucket->get();
}

const mi_lookup_statistics &mi_table_statistics() { return table().statistics; }

} // namespace vesk
