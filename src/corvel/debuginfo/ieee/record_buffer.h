// Records being written: bytes in chunks that are linked from one list to another, never copied.
#pragma once

#include "libquarn/bytes.h"
#include "orx/core/types.h"

#include <string_view>

namespace corvel::ieee {

class ieee_buflist {
public:
  bool empty() const { return chunks_.empty(); }
  void clear() { chunks_.clear(); }
  /// Takes the chunks of `other`, which is left empty.
  void append(ieee_buflist &other);
  /// All the bytes, in order.
  byte_vector bytes() const;

  void byte(uint8_t value);
  void bytes_2(unsigned value);
  /// In the shortest form.
  void number(uint64_t value);
  /// Fails, after a message, when the name is too long to be written.
  void id(std::string_view name);
  void asn(uint64_t name_index, uint64_t value);
  void atn65(uint64_t name_index, std::string_view name);
  /// NN: binds `name` to the index.
  void nn(uint64_t name_index, std::string_view name);
  /// The head of an ATN record: name index, type index and attribute.
  void atn(uint64_t name_index, uint64_t type_index, uint64_t attribute);
  /// The head of a BB record.
  void bb(uint8_t kind, std::string_view name);
  void be() { byte(0xf9); }

private:
  static constexpr size_t chunk_size = 490;

  std::vector<byte_vector> chunks_;
};

} // namespace corvel::ieee
