// Per-object registries: a module keeps data of its own on an object it does not own (an object-file record, a
// program space, an address space, an inferior, an object-file handle), and is told when the object goes away.
#pragma once

#include "vesk/support/errors.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace vesk {

/// The keys of one kind of object, in the order they were registered; `Owner` is the kind.
template <class Owner> class registry_keys {
public:
  struct key_record {
    unsigned index;
    /// Called, when set, in the first pass of clearing an object's data; then `free` in the second pass.
    std::function<void(Owner &, std::any &)> save, free;
  };

  static registry_keys &instance() {
    static registry_keys keys;
    return keys;
  }
  const key_record &add(std::function<void(Owner &, std::any &)> save, std::function<void(Owner &, std::any &)> free) {
    records_.push_back(std::make_unique<key_record>(
        key_record{.index = unsigned(records_.size()), .save = std::move(save), .free = std::move(free)}));
    return *records_.back();
  }
  const std::vector<std::unique_ptr<key_record>> &records() const { return records_; }

private:
  std::vector<std::unique_ptr<key_record>> records_;
};

/// A typed key: the data that one module keeps on each object of kind `Owner`.
template <class Owner, class Data> class registry_key {
public:
  /// Registers the key; `free` (which may be empty) is told when an object's data is cleared.
  explicit registry_key(std::function<void(Owner &, Data &)> free = {}, std::function<void(Owner &, Data &)> save = {})
      : record_(registry_keys<Owner>::instance().add(wrap(std::move(save)), wrap(std::move(free)))) {}

  unsigned index() const { return record_.index; }

private:
  static std::function<void(Owner &, std::any &)> wrap(std::function<void(Owner &, Data &)> f) {
    if (!f) return {};
    return [f = std::move(f)](Owner &owner, std::any &slot) { f(owner, std::any_cast<Data &>(slot)); };
  }
  const typename registry_keys<Owner>::key_record &record_;
};

/// The slots an object of kind `Owner` carries, one for each key registered when the object was made.
template <class Owner> class registry_fields {
public:
  registry_fields() : slots_(registry_keys<Owner>::instance().records().size()) {}

  template <class Data> Data *get(const registry_key<Owner, Data> &key) {
    auto &slot = slot_of(key.index());
    return slot.has_value() ? std::any_cast<Data>(&slot) : nullptr;
  }
  template <class Data> Data &set(const registry_key<Owner, Data> &key, Data value) {
    auto &slot = slot_of(key.index());
    slot = std::move(value);
    return std::any_cast<Data &>(slot);
  }
  template <class Data> Data &emplace(const registry_key<Owner, Data> &key) {
    if (Data *data = get(key)) return *data;
    return set(key, Data{});
  }

  /// Clears every slot: first each key's save callback, then each key's free callback, then the values.
  void clear(Owner &owner) {
    const auto &records = registry_keys<Owner>::instance().records();
    for (unsigned i = 0; i < slots_.size(); ++i)
      if (slots_[i].has_value() && records[i]->save) records[i]->save(owner, slots_[i]);
    for (unsigned i = 0; i < slots_.size(); ++i)
      if (slots_[i].has_value() && records[i]->free) records[i]->free(owner, slots_[i]);
    for (auto &slot : slots_) slot.reset();
  }

private:
  std::any &slot_of(unsigned index) {
    vesk_assert(index < slots_.size());
    return slots_[index];
  }
  std::vector<std::any> slots_;
};

} // namespace vesk
