// An arena: many small objects, allocated by moving a pointer and given back all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

/// Owns everything made from it until it is destroyed or released to a mark. Objects never move. Destructors run,
/// newest first, only for types that have one. Exhaustion ends the run through `xmalloc_failed`, as a failed `new`
/// does, except in `objalloc_alloc`.
class objalloc {
  struct chunk;
  struct finalizer;

public:
  /// A point in the arena's history, to which `release` can return.
  class position {
    friend class objalloc;
    chunk *chunks = nullptr;
    finalizer *finalizers = nullptr;
    std::byte *next = nullptr;
    std::byte *limit = nullptr;
  };

  /// Every block is aligned at least this much.
  static constexpr size_t alignment = 8;

  objalloc() = default;
  objalloc(objalloc &&other) noexcept : now_(std::exchange(other.now_, {})), chunk_size_(other.chunk_size_) {}
  objalloc &operator=(objalloc &&other) noexcept;
  ~objalloc() { objalloc_free(); }

  /// Uninitialised memory, or null when there is none; the arena stays usable.
  [[nodiscard]] void *objalloc_alloc(size_t size) noexcept {
    // The room left is a multiple of the alignment, so a size that fits still fits when rounded up.
    if (size - 1 < static_cast<size_t>(now_.limit - now_.next)) return take(size);
    return allocate_slowly(size);
  }

  /// Uninitialised memory.
  [[nodiscard]] void *allocate(size_t size, size_t align = alignment) {
    if (align > alignment) return allocate_aligned(size, align);
    void *block = objalloc_alloc(size);
    if (block == nullptr) exhausted(size);
    return block;
  }

  /// A new `T`; an aggregate may be given its members.
  template <class T, class... Args> [[nodiscard]] T *make(Args &&...args) {
    finalizer *record = reserve_finalizer<T>();
    void *block = allocate(sizeof(T), alignof(T));
    T *object = nullptr;
    if constexpr (requires { T(std::forward<Args>(args)...); }) {
      object = ::new (block) T(std::forward<Args>(args)...);
    } else {
      object = ::new (block) T{std::forward<Args>(args)...};
    }
    enlist(record, object, 1);
    return object;
  }

  /// `count` value-initialised objects: numbers and pointers are zero.
  template <class T> [[nodiscard]] std::span<T> make_array(size_t count) {
    finalizer *record = reserve_finalizer<T>();
    T *first = allocate_array<T>(count);
    std::uninitialized_value_construct_n(first, count);
    enlist(record, first, count);
    return {first, count};
  }

  /// A copy of `items`.
  template <class T> [[nodiscard]] std::span<std::remove_const_t<T>> copy_array(std::span<T> items) {
    using item = std::remove_const_t<T>;
    finalizer *record = reserve_finalizer<item>();
    item *first = allocate_array<item>(items.size());
    std::uninitialized_copy(items.begin(), items.end(), first);
    enlist(record, first, items.size());
    return {first, items.size()};
  }

  /// A copy of `text`. A NUL follows it, so its `data()` is a C string.
  [[nodiscard]] std::string_view copy(std::string_view text) {
    auto *characters = static_cast<char *>(allocate(text.size() + 1));
    characters[text.copy(characters, text.size())] = '\0';
    return {characters, text.size()};
  }

  [[nodiscard]] position mark() const { return now_; }

  /// Gives back everything allocated since `mark` was taken. Later marks become invalid.
  void release(position mark) noexcept;

  /// Gives back everything.
  void objalloc_free() noexcept { release({}); }

  /// Gives back everything but the largest chunk, which the arena fills again from its start: for an arena that is
  /// filled and emptied many times over, as a reader's for each unit of a file, so that each filling does not take
  /// its room from the heap again in growing steps.
  void recycle() noexcept;

  /// The bytes of the chunks taken from the heap, for statistics.
  [[nodiscard]] size_t memory_used() const noexcept;

private:
  struct finalizer {
    finalizer *older;
    void (*destroy)(void *first, size_t count);
    void *first;
    size_t count;
  };

  static constexpr size_t first_chunk_size = 4064;

  static constexpr size_t round_up(size_t size) { return (size + alignment - 1) & ~(alignment - 1); }

  void *take(size_t size) noexcept { return std::exchange(now_.next, now_.next + round_up(size)); }
  void *allocate_slowly(size_t size) noexcept;
  void *allocate_aligned(size_t size, size_t align);
  [[noreturn]] static void exhausted(size_t size);
  std::byte *add_chunk(size_t size) noexcept;

  template <class T> T *allocate_array(size_t count) {
    constexpr size_t item_size = sizeof(T[1]);
    if (count > std::numeric_limits<size_t>::max() / item_size) exhausted(std::numeric_limits<size_t>::max());
    return static_cast<T *>(allocate(count * item_size, alignof(T)));
  }

  /// The record is taken before the object is built, so that a finished object is never left without one.
  template <class T> finalizer *reserve_finalizer() {
    return std::is_trivially_destructible_v<T> ? nullptr : allocate_array<finalizer>(1);
  }

  template <class T>
  void enlist([[maybe_unused]] finalizer *record, [[maybe_unused]] T *first, [[maybe_unused]] size_t count) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      const auto destroy = [](void *objects, size_t n) { std::destroy_n(static_cast<T *>(objects), n); };
      now_.finalizers = ::new (record) finalizer{now_.finalizers, destroy, first, count};
    }
  }

  position now_;
  size_t chunk_size_ = first_chunk_size;
};
