// Blocks: the lexical scopes of a compilation unit, each with its symbols. A block vector holds a unit's global
// block, its static block and then the others by start address, each after the blocks that enclose it.
#pragma once

#include "vesk/support/core_addr.h"

#include <string_view>
#include <vector>

namespace vesk {

class addrmap;
class dictionary;
struct symbol;
struct symtab;
struct using_direct;

enum block_enum : int { GLOBAL_BLOCK = 0, STATIC_BLOCK = 1, FIRST_LOCAL_BLOCK = 2 };

/// The C++ scope of a block, made when first needed.
struct block_namespace_info {
  std::string_view scope;
  using_direct *using_directives = nullptr;
};

struct block {
  /// [startaddr, endaddr)
  CORE_ADDR startaddr = 0, endaddr = 0;
  /// The function whose body this is, or null.
  symbol *function = nullptr;
  /// The enclosing block: null only for the global block.
  const block *superblock = nullptr;
  dictionary *dict = nullptr;
  block_namespace_info *namespace_info = nullptr;
};

/// Only a block vector's global block has this larger form, which names the symtab that owns the vector.
struct global_block : block {
  struct symtab *symtab = nullptr;
};

struct blockvector {
  /// Maps an address to its innermost block where blocks are not contiguous; null otherwise.
  addrmap *map = nullptr;
  std::vector<block *> blocks;
};

} // namespace vesk
