#include "libquarn/objalloc.h"

#include "libquarn/program.h"

#include <algorithm>

/// The header of a block taken from the heap; its data follows.
struct objalloc::chunk {
  chunk *older;
  size_t size;
};

namespace {

/// Chunks double up to this size: an archive member's arena stays small, and a link's makes few trips to the heap.
constexpr size_t largest_chunk_size = size_t{256} * 1024;

/// A request above this fraction of a chunk gets a chunk of its own, which bounds the room abandoned in the last one.
constexpr size_t big_request_divisor = 8;

constexpr size_t largest_request = std::numeric_limits<ptrdiff_t>::max() / 2;

} // namespace

objalloc &objalloc::operator=(objalloc &&other) noexcept {
  if (this != &other) {
    objalloc_free();
    now_ = std::exchange(other.now_, {});
    chunk_size_ = other.chunk_size_;
  }
  return *this;
}

std::byte *objalloc::add_chunk(size_t size) noexcept {
  static_assert(sizeof(chunk) % alignment == 0 && first_chunk_size % alignment == 0);
  void *memory = ::operator new(sizeof(chunk) + size, std::nothrow);
  if (memory == nullptr) return nullptr;
  now_.chunks = ::new (memory) chunk{now_.chunks, size};
  return static_cast<std::byte *>(memory) + sizeof(chunk);
}

void *objalloc::allocate_slowly(size_t size) noexcept {
  if (size == 0) return objalloc_alloc(1);
  if (size > largest_request) return nullptr;
  if (size > chunk_size_ / big_request_divisor) return add_chunk(size);

  std::byte *data = add_chunk(chunk_size_);
  if (data == nullptr) return nullptr;
  now_.next = data;
  now_.limit = data + chunk_size_;
  chunk_size_ = std::min(chunk_size_ * 2, largest_chunk_size);
  return take(size);
}

void objalloc::exhausted(size_t size) { xmalloc_failed(size); }

void *objalloc::allocate_aligned(size_t size, size_t align) {
  if (size > largest_request) exhausted(size);
  size_t room = size + align - alignment;
  void *block = allocate(room);
  return std::align(align, size, block, room);
}

size_t objalloc::memory_used() const noexcept {
  size_t total = 0;
  for (const chunk *c = now_.chunks; c != nullptr; c = c->older) total += c->size;
  return total;
}

void objalloc::recycle() noexcept {
  chunk *largest = now_.chunks;
  for (chunk *c = now_.chunks; c != nullptr; c = c->older)
    if (c->size > largest->size) largest = c;
  if (largest == nullptr) return;
  // Out of the list, the largest chunk outlives the release of everything else.
  for (chunk **link = &now_.chunks; *link != nullptr; link = &(*link)->older)
    if (*link == largest) {
      *link = largest->older;
      break;
    }
  objalloc_free();
  largest->older = nullptr;
  std::byte *data = reinterpret_cast<std::byte *>(largest) + sizeof(chunk);
  now_.chunks = largest;
  now_.next = data;
  now_.limit = data + largest->size;
}

void objalloc::release(position mark) noexcept {
  while (now_.finalizers != mark.finalizers) {
    const finalizer *record = std::exchange(now_.finalizers, now_.finalizers->older);
    record->destroy(record->first, record->count);
  }
  while (now_.chunks != mark.chunks) ::operator delete(std::exchange(now_.chunks, now_.chunks->older));
  now_ = mark;
}
