// A profile symbol: the stretch of code, a function or a source line, that time and calls are credited to.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace okal {

struct Source_File;
struct Sym;

/// The calls from one symbol to another.
struct Arc {
  bool is_self_call() const { return parent == child; }

  Sym *parent = nullptr;
  Sym *child = nullptr;
  uint64_t count = 0;
  double time = 0;       ///< The callee's own ticks that go to the caller.
  double child_time = 0; ///< Likewise those of its descendants.
};

struct basic_block {
  uint64_t addr = 0;
  uint64_t calls = 0;
};

/// A symbol's place in the call graph. Times are in ticks.
struct call_graph_node {
  uint64_t self_calls = 0;
  double child_time = 0;
  unsigned index = 0; ///< The rank by total time, from 1.
  int top_order = 0;  ///< Above that of every callee outside its cycle; 0 before the numbering gets here.
  bool print_flag = false;
  struct {
    double total() const { return self + child; }

    double fract = 0; ///< How much of the time counts.
    double self = 0;
    double child = 0;
  } prop;
  struct {
    unsigned num = 0;    ///< 0 outside cycles.
    Sym *head = nullptr; ///< The header of the cycle, or else the symbol itself.
    Sym *next = nullptr; ///< The next member; for a header, the first.
  } cyc;
  /// In the order in which they were made.
  std::vector<Arc *> parents, children;
};

struct Sym {
  static constexpr size_t block_limit = 10;

  bool is_cycle_header() const { return cg.cyc.num != 0 && cg.cyc.head == this; }
  bool shares_cycle_with(const Sym &other) const { return cg.cyc.num != 0 && cg.cyc.num == other.cg.cyc.num; }

  uint64_t addr = 0;
  uint64_t end_addr = 0; ///< The last address covered; 0 until the table is finished.
  std::string_view name = {};
  const Source_File *file = nullptr;
  unsigned line_num = 0;
  bool is_func = false;
  bool is_static = false;
  bool is_bb_head = false; ///< Comes from a symbol list, not from the line information.
  bool mapped = false;     ///< Stands for a whole object file, whose name it bears.

  uint64_t ncalls = 0;
  std::vector<basic_block> blocks = {};
  struct {
    double time = 0;
  } hist = {};
  call_graph_node cg = {};
};

} // namespace okal
