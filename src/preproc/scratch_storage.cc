// Token runs and scratch buffers: the lexer's storage, allocated in large blocks and never freed one by one.
#include "preproc/lexer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Hands out the lexer's memory: token slots in linked runs of fixed size, and byte buffers that
// pass between their users and the free list `free_buffs`. A run is created when the one before it
// fills up and stays linked, so a later walk over the same runs allocates nothing. A byte request
// searches the free list first and goes to the heap only when nothing there fits. The allocators
// at the end cut pieces from `a_buff` and `u_buff` by advancing `cur`, and put a new buffer in
// front when the current one is too small.
constexpr unsigned run_slots = 250;
constexpr size_t min_buff_size = 8000;

constexpr size_t buff_size_for(size_t min_size) { return (std::max(min_size, min_buff_size) + 7) & ~size_t{7}; }

/// One block: the data area followed by the record, whose address is the area's limit.
_cpp_buff *new_buff(size_t len) {
  // The length is a multiple of 8, so that the record placed at `base + len` is aligned: 100
  // becomes 8000, and 8001 becomes 8008.
  len = buff_size_for(len);
  auto *base = static_cast<unsigned char *>(::operator new(len + sizeof(_cpp_buff)));
  auto *result = ::new (base + len) _cpp_buff;
  result->base = result->cur = base;
  result->limit = base + len;
  return result;
}

} // namespace

void _cpp_init_tokenrun(tokenrun &run, unsigned count) {
  run.storage = std::make_unique<cpp_token[]>(count);
  run.base = run.storage.get();
  run.limit = run.base + count;
  run.next = nullptr;
}

tokenrun *next_tokenrun(tokenrun *run) {
  if (!run->next) {
    run->owned_next = std::make_unique<tokenrun>();
    run->next = run->owned_next.get();
    _cpp_init_tokenrun(*run->next, run_slots);
    run->next->prev = run;
  }
  return run->next;
}

cpp_token *_cpp_temp_token(cpp_reader *pfile) {
  // Lookahead tokens after the current slot move one slot on, so the new slot overwrites none of them.
  if (pfile->lookaheads) {
    unsigned left = pfile->lookaheads;
    tokenrun *run = pfile->cur_run;
    // The slots from the current one to the end of the lookaheads, across runs.
    std::vector<std::pair<tokenrun *, cpp_token *>> slots;
    cpp_token *slot = pfile->cur_token;
    // One slot more than there are lookaheads is collected, since the last of them needs somewhere
    // to go; this may create a new run.
    for (unsigned i = 0; i <= left; ++i) {
      if (slot == run->limit) {
        run = next_tokenrun(run);
        slot = run->base;
      }
      slots.emplace_back(run, slot++);
    }
    // Copying runs from the back, so that each token is read before its slot is overwritten. With
    // two lookaheads, slot 1 goes to slot 2 and then slot 0 to slot 1.
    for (size_t i = slots.size() - 1; i > 0; --i) *slots[i].second = *slots[i - 1].second;
  }

  if (pfile->cur_token == pfile->cur_run->limit) {
    pfile->cur_run = next_tokenrun(pfile->cur_run);
    pfile->cur_token = pfile->cur_run->base;
  }
  // The new token takes its location from the slot before it, which for the first slot of a run is
  // the last slot of the previous run. The very first slot has none before it.
  cpp_token *previous = pfile->cur_token == pfile->cur_run->base
                            ? (pfile->cur_run->prev ? pfile->cur_run->prev->limit - 1 : nullptr)
                            : pfile->cur_token - 1;
  cpp_token *result = pfile->cur_token++;
  *result = cpp_token{};
  result->src_loc = previous ? previous->src_loc : unknown_location;
  return result;
}

_cpp_buff *_cpp_get_buff(cpp_reader *pfile, size_t min_size) {
  for (_cpp_buff **p = &pfile->free_buffs; *p; p = &(*p)->next) {
    const size_t size = static_cast<size_t>((*p)->limit - (*p)->base);
    // A buffer much bigger than needed is left for a bigger request.
    if (size >= min_size && size <= min_size * 3 / 2 + min_buff_size) {
      _cpp_buff *result = *p;
      *p = result->next;
      result->next = nullptr;
      result->cur = result->base;
      return result;
    }
  }
  return new_buff(min_size);
}

void _cpp_release_buff(cpp_reader *pfile, _cpp_buff *buff) {
  // The whole chain is released at once, so `buff` must not be null and its tail must be found
  // before the old free list is hung on it.
  _cpp_buff *end = buff;
  while (end->next) end = end->next;
  end->next = pfile->free_buffs;
  pfile->free_buffs = buff;
}

void _cpp_free_buff(_cpp_buff *buff) {
  while (buff) {
    // The record lies inside the block being deleted, so `next` has to be read first.
    _cpp_buff *next = buff->next;
    ::operator delete(buff->base);
    buff = next;
  }
}

_cpp_buff *_cpp_append_extend_buff(cpp_reader *pfile, _cpp_buff *buff, size_t min_extra) {
  // Twice the room covers the bytes copied from `cur` on and leaves as much again: with 100 bytes
  // of room and `min_extra` 50, 250 are requested and 150 remain after the copy.
  const size_t size = min_extra + 2 * buff->room();
  _cpp_buff *new_buff = _cpp_get_buff(pfile, size);
  // Any former successor is dropped from the chain here, so `buff` should be its last buffer.
  buff->next = new_buff;
  std::memcpy(new_buff->base, buff->cur, buff->room());
  return new_buff;
}

void _cpp_extend_buff(cpp_reader *pfile, _cpp_buff **pbuff, size_t min_extra) {
  const size_t size = min_extra + 2 * (*pbuff)->room();
  _cpp_buff *new_buff = _cpp_get_buff(pfile, size);
  std::memcpy(new_buff->base, (*pbuff)->cur, (*pbuff)->room());
  // Here the new buffer goes in front of the old one, and the caller's pointer moves to it.
  new_buff->next = *pbuff;
  *pbuff = new_buff;
}

void bufring_append(cpp_reader *pfile, const unsigned char *text, size_t length, _cpp_buff **first, _cpp_buff **last) {
  if (!*first) {
    *first = *last = _cpp_get_buff(pfile, length);
  } else if ((*last)->room() < length) {
    // The last buffer is filled to its limit before another is added. With 30 bytes of room and
    // 100 to append, 30 go here and 70 into the next buffer.
    const size_t fits = (*last)->room();
    std::memcpy((*last)->cur, text, fits);
    (*last)->cur += fits;
    text += fits;
    length -= fits;
    *last = _cpp_append_extend_buff(pfile, *last, length);
  }
  std::memcpy((*last)->cur, text, length);
  (*last)->cur += length;
}

namespace {

unsigned char *bump(cpp_reader *pfile, _cpp_buff *&current, size_t length, size_t align) {
  auto fits = [&] {
    if (!current) return false;
    const auto address = reinterpret_cast<uintptr_t>(current->cur);
    const size_t pad = (align - address % align) % align;
    return current->room() >= pad + length;
  };
  if (!fits()) {
    // The padding is always less than `align`, so this size suffices wherever the new buffer
    // starts.
    _cpp_buff *buff = _cpp_get_buff(pfile, length + align);
    buff->next = current;
    current = buff;
  }
  const auto address = reinterpret_cast<uintptr_t>(current->cur);
  current->cur += (align - address % align) % align;
  return std::exchange(current->cur, current->cur + length);
}

} // namespace

unsigned char *_cpp_aligned_alloc(cpp_reader *pfile, size_t length) {
  return bump(pfile, pfile->a_buff, length, alignof(std::max_align_t));
}

unsigned char *_cpp_unaligned_alloc(cpp_reader *pfile, size_t length) {
  _cpp_buff *current = pfile->u_buff;
  if (current && current->room() >= length) return std::exchange(current->cur, current->cur + length);
  return bump(pfile, pfile->u_buff, length, 1);
}
