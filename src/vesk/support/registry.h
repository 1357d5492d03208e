// Per-object registries: a module keeps data of its own on an object it does not own (an object-file record, a
// program space, an address space, an inferior, an object-file handle), and is told when the object's data goes.
//
// Every key of a kind is registered before the first object of that kind is made (by the modules' initialisers), since
// an object's slots are counted when it is made. The owner of an object calls `clear` when the object's data must go:
// every save callback runs while every other module's data is still in place, then every free callback, and then the
// values are destroyed.
#pragma once

#include "vesk/support/errors.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vesk {

/// The value that one key keeps on one object, whatever its type.
class registry_slot {
public:
  virtual ~registry_slot() = default;
};

template <class Data> class registry_value final : public registry_slot {
public:
  explicit registry_value(Data data) : data(std::move(data)) {}
  Data data;
};

/// The keys of one kind of object, in the order they were registered; `Owner` is the kind.
template <class Owner> class registry_keys {
public:
  using callback = std::function<void(Owner &, registry_slot &)>;
  struct key_record {
    unsigned index;
    /// Each may be empty. `save` runs in the first pass of clearing an object's data, `free` in the second.
    callback save, free;
  };

  static registry_keys &instance() {
    static registry_keys keys;
    return keys;
  }
  const key_record &add(callback save, callback free) {
    records_.push_back(std::make_unique<key_record>(
        key_record{.index = unsigned(records_.size()), .save = std::move(save), .free = std::move(free)}));
    return *records_.back();
  }
  const std::vector<std::unique_ptr<key_record>> &records() const { return records_; }

private:
  std::vector<std::unique_ptr<key_record>> records_;
};

/// A typed key: the data that one module keeps on each object of kind `Owner`. `Data` may be move-only.
template <class Owner, class Data> class registry_key {
public:
  using callback = std::function<void(Owner &, Data &)>;

  /// Registers the key; `free` and `save` (either may be empty) are told when an object's data is cleared.
  explicit registry_key(callback free = {}, callback save = {})
      : record_(registry_keys<Owner>::instance().add(wrap(std::move(save)), wrap(std::move(free)))) {}
  registry_key(const registry_key &) = delete;
  registry_key &operator=(const registry_key &) = delete;

  unsigned index() const { return record_.index; }

private:
  static typename registry_keys<Owner>::callback wrap(callback f) {
    if (!f) return {};
    return [f = std::move(f)](Owner &owner, registry_slot &slot) {
      f(owner, static_cast<registry_value<Data> &>(slot).data);
    };
  }
  const typename registry_keys<Owner>::key_record &record_;
};

/// The slots that an object of kind `Owner` carries, one for each key registered when the object was made.
template <class Owner> class registry_fields {
public:
  registry_fields() : slots_(registry_keys<Owner>::instance().records().size()) {}
  registry_fields(const registry_fields &) = delete;
  registry_fields &operator=(const registry_fields &) = delete;

  /// The value kept under `key`, or null until one is set.
  template <class Data> Data *get(const registry_key<Owner, Data> &key) {
    auto &slot = slot_of(key.index());
    return slot ? &static_cast<registry_value<Data> &>(*slot).data : nullptr;
  }
  template <class Data> Data &set(const registry_key<Owner, Data> &key, Data value) {
    auto &slot = slot_of(key.index());
    slot = std::make_unique<registry_value<Data>>(std::move(value));
    return static_cast<registry_value<Data> &>(*slot).data;
  }
  template <class Data> Data &emplace(const registry_key<Owner, Data> &key) {
    if (Data *data = get(key)) return *data;
    return set(key, Data{});
  }
  /// Destroys the value kept under `key`, without callbacks.
  template <class Data> void reset(const registry_key<Owner, Data> &key) { slot_of(key.index()).reset(); }

  /// The number of slots, fixed when the object was made.
  size_t size() const { return slots_.size(); }

  /// Clears every slot of `owner`: each key's save callback in key order, then each key's free callback, then the
  /// values. A slot is looked at again just before its callback, so one that an earlier callback reset is skipped.
  void clear(Owner &owner) {
    const auto &records = registry_keys<Owner>::instance().records();
    for (unsigned i = 0; i < slots_.size(); ++i)
      if (slots_[i] && records[i]->save) records[i]->save(owner, *slots_[i]);
    for (unsigned i = 0; i < slots_.size(); ++i)
      if (slots_[i] && records[i]->free) records[i]->free(owner, *slots_[i]);
    for (auto &slot : slots_) slot.reset();
  }

private:
  std::unique_ptr<registry_slot> &slot_of(unsigned index) {
    vesk_assert(index < slots_.size());
    return slots_[index];
  }
  std::vector<std::unique_ptr<registry_slot>> slots_;
};

} // namespace vesk
