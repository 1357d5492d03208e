// An address space that is zero wherever nothing else was stored, for formats that leave zeros out.
#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <unordered_map>

#include "orx/core/types.h"

class sparse_memory {
public:
  static constexpr size_t block_size = 32;

  void store(orx_vma address, byte_view data);
  void load(orx_vma address, byte_span buffer) const;

  /// Calls `visit(address, bytes)`, until it returns false, for each block in which something but zeros was stored.
  /// The chunk that was begun last comes first.
  template <class Visit> bool for_each_block(Visit visit) const {
    for (const chunk &each : chunks_)
      for (size_t i = 0; i < each.used.size(); ++i)
        if (each.used[i] &&
            !visit(each.vma + i * block_size, byte_view(each.bytes).subspan(i * block_size, block_size)))
          return false;
    return true;
  }

private:
  static constexpr size_t chunk_size = 8192;

  struct chunk {
    orx_vma vma;
    std::array<uint8_t, chunk_size> bytes{};
    std::bitset<chunk_size / block_size> used;
  };

  chunk *find(orx_vma address) const;

  std::deque<chunk> chunks_;
  std::unordered_map<orx_vma, chunk *> by_address_;
};
