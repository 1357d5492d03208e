// Memory transfer through the target stack: where the bytes of each read and write come from, in a fixed order
// (overlays, read-only sections, trace frames, memory regions, the data cache, the layers), and the loops over
// partial transfers that read and write whole buffers, documents, strings and searches.

#include "libquarn/format.h"
#include "orx/core/section.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/target/dcache.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"
#include "vesk/target/target_debug.h"

#include <algorithm>
#include <cstring>

namespace vesk {
namespace {

/// A memory request names the flattened record's layers by the record itself; its transfers start at the top.
target_ops &real_layer(target_ops &layer) { return &layer == &current_target() ? *layer.beneath : layer; }

// The kinds that take the full path through overlays, regions and cache. Raw memory is left out on
// purpose: `target_xfer_partial` sends it straight to the layers.
bool memory_object(target_object object) {
  return object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_STACK_MEMORY || object == TARGET_OBJECT_CODE_MEMORY;
}

/// Reads from the live target while the trace frame is deselected.
LONGEST target_read_live_memory(CORE_ADDR address, uint8_t *buffer, ULONGEST length) {
  target_context &context = target_ctx();
  const int frame = context.trace_frame_number();
  // With -1 no frame is selected, so the read below skips the trace frame step that led here and
  // cannot come back to this function.
  context.set_trace_frame_number(-1);
  // The destructor puts the frame back even when the read throws, for instance on an interrupt.
  struct restore {
    target_context &context;
    int frame;
    ~restore() { context.set_trace_frame_number(frame); }
  } guard{context, frame};
  return target_read(current_target(), TARGET_OBJECT_MEMORY, nullptr, buffer, address, LONGEST(length));
}

/// Reads of read-only sections that a trace frame does not hold come from the live target.
int64_t memory_xfer_live_readonly_partial(target_ops &layer, uint8_t *readbuf, CORE_ADDR address, ULONGEST length) {
  const target_section *section = target_section_by_addr(layer, address);
  // Writable memory may have changed since the frame was collected, so a live value would mislead;
  // it is reported as unavailable instead.
  if (!section || !section->the_orx_section->flags.any(SEC_READONLY)) return TARGET_XFER_E_UNAVAILABLE;
  const target_section_table *table = target_get_section_table(layer);
  for (const target_section &s : table->sections) {
    if (s.addr > address) continue;
    if (address >= s.endaddr) continue;
    // Stops at the section's end, since what follows may be writable. With a section
    // 0x1000-0x1100, a request for 0x40 bytes at 0x10f0 is cut to 0x10, and the caller's loop asks
    // again for the rest.
    const ULONGEST count = std::min<ULONGEST>(length, s.endaddr - address);
    const LONGEST got = target_read_live_memory(address, readbuf, count);
    // No bytes and a failed read both become unavailable, which is what the frame's user needs to
    // know.
    return got > 0 ? got : int64_t(TARGET_XFER_E_UNAVAILABLE);
  }
  return TARGET_XFER_E_UNAVAILABLE;
}

// Makes one step of a transfer and returns the bytes moved or a negative error code; callers loop
// for the rest. One of `readbuf` and `writebuf` is null and the other gives the direction. The
// sources before the region check apply to reads only, and any of them may answer at once or
// shorten `len` for the steps after it.
int64_t memory_xfer_partial_1(target_ops &layer, target_object object, uint8_t *readbuf, const uint8_t *writebuf,
                              CORE_ADDR memaddr, ULONGEST len) {
  target_context &context = target_ctx();
  if (readbuf) {
    // An unmapped overlay is read at its mapped address, from the sections of its name.
    if (auto overlay = context.unmapped_overlay(memaddr))
      if (const target_section_table *table = target_get_section_table(layer))
        return section_table_xfer_memory_partial(readbuf, nullptr, overlay->first, len, table->sections,
                                                 overlay->second.c_str());
    // Under this setting a read in a read-only section is answered through the section table and
    // no layer is asked, so a change the program made to such memory does not show.
    if (trust_readonly()) {
      const target_section *section = target_section_by_addr(layer, memaddr);
      if (section && section->the_orx_section->flags.any(SEC_READONLY))
        return section_table_xfer_memory_partial(readbuf, nullptr, memaddr, len,
                                                 target_get_section_table(layer)->sections, nullptr);
    }
    // No value from the context lets the request go on whole, while an empty list means that the
    // frame holds none of the range.
    if (context.trace_frame_number() != -1)
      if (auto available = context.traceframe_available_memory(memaddr, len)) {
        // The start is not in the frame, so only the gap before the first collected range is
        // tried. For 0x100 bytes at 0x1000 with that range at 0x1040, `len` becomes 0x40, and the
        // caller's next step starts at 0x1040, inside the frame.
        if (available->empty() || available->front().first != memaddr) {
          if (!available->empty()) len = std::min<ULONGEST>(len, available->front().first - memaddr);
          return memory_xfer_live_readonly_partial(layer, readbuf, memaddr, len);
        }
        // The frame holds the start. The read is cut to the collected length and goes on below to
        // the layers.
        len = std::min<ULONGEST>(len, ULONGEST(available->front().second));
      }
  }

  const mem_region region = lookup_mem_region(memaddr);
  ULONGEST reg_len = len;
  // The region is looked up for the first byte only, so the step must end where it does. In
  // 0x2000-0x3000 a request for 0x40 bytes at 0x2ff0 moves 0x10. A `hi` of 0 means the region has
  // no upper bound.
  if (region.hi != 0 && memaddr + len > region.hi) reg_len = region.hi - memaddr;
  // The access mode is checked before the cache is consulted, so cached bytes cannot get round it.
  // A flash write raises an error where the other refusals return a code.
  switch (region.attrib.mode) {
  case MEM_RO:
    if (writebuf) return TARGET_XFER_E_IO;
    break;
  case MEM_WO:
    if (readbuf) return TARGET_XFER_E_IO;
    break;
  case MEM_FLASH:
    if (writebuf) error("Writing to flash memory forbidden in this context");
    break;
  case MEM_NONE: return TARGET_XFER_E_IO;
  case MEM_RW: break;
  }

  // The cache is used only with a selected process and a program record, and only outside trace
  // frames: a frame's old bytes must not land in lines that live reads use. Within that, either
  // the region allows caching or the object is stack or code with its own cache enabled.
  const bool program = context.inferior_ptid() != null_ptid && context.have_program_record();
  if (program && context.trace_frame_number() == -1 &&
      (region.attrib.cache || (stack_cache_enabled_p() && object == TARGET_OBJECT_STACK_MEMORY) ||
       (code_cache_enabled_p() && object == TARGET_OBJECT_CODE_MEMORY))) {
    dcache_struct &cache = target_dcache_get_or_init();
    // The cache counts in int, so a huge request is cut to INT32_MAX and the caller's loop brings
    // the remainder.
    const int piece = int(std::min<ULONGEST>(reg_len, ULONGEST(INT32_MAX)));
    // One function serves both directions through a non-const pointer, so a write has to cast
    // const away.
    const int moved = writebuf ? dcache_xfer_memory(layer, cache, memaddr, const_cast<uint8_t *>(writebuf), piece, true)
                               : dcache_xfer_memory(layer, cache, memaddr, readbuf, piece, false,
                                                    object == TARGET_OBJECT_CODE_MEMORY    ? dcache_use::code
                                                    : object == TARGET_OBJECT_STACK_MEMORY ? dcache_use::stack
                                                                                           : dcache_use::data);
    // The cache's count carries no reason for a failure, so zero and negative counts both become
    // an I/O error.
    return moved <= 0 ? int64_t(TARGET_XFER_E_IO) : moved;
  }

  const int64_t moved = raw_memory_xfer_partial(layer, readbuf, writebuf, memaddr, LONGEST(reg_len));
  // Bytes written past the cache reach the lines that hold them.
  if (writebuf && moved > 0 && context.have_program_record() && target_dcache_init_p() && !region.attrib.cache &&
      ((stack_cache_enabled_p() && object != TARGET_OBJECT_STACK_MEMORY) ||
       (code_cache_enabled_p() && object != TARGET_OBJECT_CODE_MEMORY)))
    dcache_update(*target_dcache_get(), memaddr, writebuf, int(moved));
  return moved;
}

// Keeps inserted breakpoints out of the caller's sight, around the step that moves the bytes.
int64_t memory_xfer_partial(target_ops &layer, target_object object, uint8_t *readbuf, const uint8_t *writebuf,
                            CORE_ADDR memaddr, ULONGEST len) {
  // Answered before any lookup, so an empty request succeeds even at an address that cannot be
  // reached.
  if (len == 0) return 0;
  if (readbuf) {
    const int64_t moved = memory_xfer_partial_1(layer, object, readbuf, nullptr, memaddr, len);
    // Puts the original bytes back over breakpoint instructions, in the `moved` bytes only,
    // because the rest of the buffer was not filled. Nothing is replaced when the user asked to
    // see the breakpoints.
    if (moved > 0 && !show_memory_breakpoints())
      target_ctx().breakpoint_xfer_memory(readbuf, nullptr, nullptr, memaddr, ULONGEST(moved));
    return moved;
  }
  // A write keeps the inserted breakpoints: their saved bytes take the new ones, and the instructions stay.
  len = std::min<ULONGEST>(len, 4096);
  // The caller's bytes are const and must stay as they are, so the breakpoint instructions go into
  // a copy. The limit keeps that copy small: a write of 10000 bytes takes steps of 4096, 4096 and
  // 1808 if the layers take each in full.
  std::vector<uint8_t> buffer(writebuf, writebuf + len);
  target_ctx().breakpoint_xfer_memory(nullptr, buffer.data(), writebuf, memaddr, len);
  return memory_xfer_partial_1(layer, object, nullptr, buffer.data(), memaddr, len);
}

// Builds the whole line before writing it. The bytes are added only for a transfer that moved
// some, and only as many as it moved, since the rest of a read buffer holds nothing from the
// target.
void trace_transfer(target_ops &layer, target_object object, const char *annex, uint8_t *readbuf,
                    const uint8_t *writebuf, ULONGEST offset, ULONGEST length, int64_t result) {
  std::string line =
      ::format("%s:target_xfer_partial (%d, %s, %s, %s, %s, %s) = %s", layer.shortname(), int(object),
               annex ? annex : "(null)", host_address_to_string(readbuf), host_address_to_string(writebuf),
               core_addr_to_string_nz(offset), pulongest(length), ::format("%ld", long(result)));
  const uint8_t *bytes = writebuf ? writebuf : readbuf;
  if (result > 0 && bytes) line += trace_bytes(bytes, ULONGEST(result), targetdebug());
  fputs_unfiltered(line + "\n", *vesk_stdlog());
}

} // namespace

// The single step that the reads and writes of this file rest on. It returns the bytes moved, 0
// when there is no more, or a negative error code, and it may move less than asked, so callers
// loop or check the count.
int64_t target_xfer_partial(target_ops &given, target_object object, const char *annex, uint8_t *readbuf,
                            const uint8_t *writebuf, ULONGEST offset, ULONGEST length) {
  target_ops &layer = real_layer(given);
  // Checked for any object, not only memory, and before a layer or the cache has seen the write.
  if (writebuf && !permissions().may_write_memory)
    error("Writing to memory is not allowed (addr %s, len %s)", phex_nz(offset, 8), pulongest(length));
  int64_t result;
  if (memory_object(object))
    result = memory_xfer_partial(layer, object, readbuf, writebuf, offset, length);
  else if (object == TARGET_OBJECT_RAW_MEMORY) {
    result = raw_memory_xfer_partial(layer, readbuf, writebuf, offset, LONGEST(length));
    // A raw write, such as a breakpoint's, reaches the cached lines too: code lines outlive the stop.
    if (writebuf && result > 0 && target_dcache_init_p())
      dcache_update(*target_dcache_get(), offset, writebuf, int(result));
  } else
    result = layer.xfer_partial(object, annex, readbuf, writebuf, offset, length);
  // Logged after the transfer, so one that throws leaves no line.
  if (targetdebug()) trace_transfer(layer, object, annex, readbuf, writebuf, offset, length, result);
  return result;
}

// Asks the layers from the given one down until one moves some bytes. If none does, the result is
// that of the last layer asked, or an I/O error when there was none.
int64_t raw_memory_xfer_partial(target_ops &given, uint8_t *readbuf, const uint8_t *writebuf, CORE_ADDR memaddr,
                                LONGEST length) {
  int64_t result = TARGET_XFER_E_IO;
  for (target_ops *layer = &real_layer(given); layer; layer = layer->beneath) {
    // Calls the layer's own method with the plain memory object. Going through
    // `target_xfer_partial` would apply the regions and the cache again and come back here.
    result = layer->xfer_partial(TARGET_OBJECT_MEMORY, nullptr, readbuf, writebuf, memaddr, ULONGEST(length));
    if (result > 0) break;
    // A live process answers for all memory: what it cannot read is not there.
    if (layer->has_all_memory()) break;
  }
  return result;
}

// Repeats partial transfers until the buffer is full. Of 100 bytes, 60 read followed by a 0 gives
// 60, but 60 followed by an error gives -1, so the count of good bytes is lost on failure.
LONGEST target_read(target_ops &layer, target_object object, const char *annex, uint8_t *buffer, ULONGEST offset,
                    LONGEST length) {
  LONGEST done = 0;
  while (done < length) {
    const int64_t moved = target_xfer_partial(layer, object, annex, buffer + done, nullptr, offset + ULONGEST(done),
                                              ULONGEST(length - done));
    if (moved == 0) return done;
    if (moved < 0) return -1;
    done += moved;
    // Checked after each step that moved bytes, so a long read can be interrupted between steps.
    quit_if_interrupted();
  }
  return done;
}

// Writes like `target_read` reads, with the same results for an early end and an error. After a
// -1, earlier steps may already have changed the target.
LONGEST target_write_with_progress(target_ops &layer, target_object object, const char *annex, const uint8_t *buffer,
                                   ULONGEST offset, LONGEST length,
                                   const std::function<void(ULONGEST done_in_step)> &progress) {
  // The call with 0 announces the start and comes even for an empty write. The later calls give
  // the size of one step, not a running total.
  if (progress) progress(0);
  LONGEST done = 0;
  while (done < length) {
    const int64_t moved = target_xfer_partial(layer, object, annex, nullptr, buffer + done, offset + ULONGEST(done),
                                              ULONGEST(length - done));
    if (moved == 0) return done;
    if (moved < 0) return -1;
    if (progress) progress(ULONGEST(moved));
    done += moved;
    quit_if_interrupted();
  }
  return done;
}

// The null becomes an empty std::function, which tests false, so no progress is reported.
LONGEST target_write(target_ops &layer, target_object object, const char *annex, const uint8_t *buffer, ULONGEST offset,
                     LONGEST length) {
  return target_write_with_progress(layer, object, annex, buffer, offset, length, nullptr);
}

namespace {

// Turns the count into yes or no: a short read is a failure too, though the buffer may then be
// partly filled.
bool read_whole(target_object object, CORE_ADDR address, uint8_t *buffer, size_t length) {
  return target_read(current_target(), object, nullptr, buffer, address, LONGEST(length)) == LONGEST(length);
}

} // namespace

bool target_read_memory(CORE_ADDR address, uint8_t *buffer, size_t length) {
  return read_whole(TARGET_OBJECT_MEMORY, address, buffer, length);
}
// The raw path does not restore the bytes under inserted breakpoints, so the breakpoint
// instructions themselves show up in the buffer.
bool target_read_raw_memory(CORE_ADDR address, uint8_t *buffer, size_t length) {
  return read_whole(TARGET_OBJECT_RAW_MEMORY, address, buffer, length);
}
// Naming the bytes as stack lets the stack cache hold them even in a region that is not marked for
// caching.
bool target_read_stack(CORE_ADDR address, uint8_t *buffer, size_t length) {
  return read_whole(TARGET_OBJECT_STACK_MEMORY, address, buffer, length);
}
// The same for code and the code cache.
bool target_read_code(CORE_ADDR address, uint8_t *buffer, size_t length) {
  return read_whole(TARGET_OBJECT_CODE_MEMORY, address, buffer, length);
}
// False means the write did not finish, not that nothing was written.
bool target_write_memory(CORE_ADDR address, const uint8_t *buffer, size_t length) {
  return target_write(current_target(), TARGET_OBJECT_MEMORY, nullptr, buffer, address, LONGEST(length)) ==
         LONGEST(length);
}
// Takes no account of inserted breakpoints: the bytes go out as given, over an instruction that
// may stand there.
bool target_write_raw_memory(CORE_ADDR address, const uint8_t *buffer, size_t length) {
  return target_write(current_target(), TARGET_OBJECT_RAW_MEMORY, nullptr, buffer, address, LONGEST(length)) ==
         LONGEST(length);
}

namespace {

/// The most that one object of the target may hold: a target that sends more would fill the memory, not a document.
constexpr size_t largest_target_object = size_t(64) << 20;

/// Reads a document into a growing buffer; RESERVE bytes stay free at its end. `what` names it in the error of one
/// that does not end. The buffer grows no further than the largest object and one byte more, the byte that shows an
/// object too large: one is refused as it passes the limit, before it fills the memory.
std::optional<std::vector<uint8_t>> read_alloc(const std::function<int64_t(uint8_t *, ULONGEST, ULONGEST)> &read,
                                               size_t reserve, const std::function<std::string()> &what) {
  const size_t most = largest_target_object + 1 + reserve;
  std::vector<uint8_t> buffer(4096);
  size_t position = 0;
  for (;;) {
    // At least one byte stays free, so a 0 from `read` means the end and not a full buffer. With
    // 4096 bytes and a reserve of 1, the first step offers 4095.
    const size_t room = buffer.size() - position - reserve;
    const int64_t moved = read(buffer.data() + position, position, room);
    // A failure part way drops everything read so far.
    if (moved < 0) return std::nullopt;
    // The vector shrinks to the bytes read, without the reserve. An empty document is an empty
    // vector, which callers can tell from a failure.
    if (moved == 0) {
      buffer.resize(position);
      return buffer;
    }
    // Bounded by what was offered, so a reader that reports more cannot push the position past the
    // buffer.
    position += std::min(size_t(moved), room);
    if (position > largest_target_object)
      error("%s is larger than %zu bytes; not read.", what(), largest_target_object);
    // The step that would reach the limit goes to the most at once, rather than copying all of it once more.
    if (buffer.size() < 2 * position)
      buffer.resize(buffer.size() * 2 >= largest_target_object ? most : buffer.size() * 2);
    quit_if_interrupted();
  }
}

// Ends in a comma because the error text goes on after it with "is larger than".
std::string object_name(target_object object, const char *annex) {
  return ::format("Target object %d, annex %s,", int(object), annex ? annex : "(none)");
}

// Cuts the text at its first NUL. NULs that only pad the end are normal: "ab\0\0" gives "ab" and
// no flag, while "ab\0c" gives "ab" and sets it, since real text was lost.
std::string text_of(const std::vector<uint8_t> &bytes, bool &unexpected_nul) {
  std::string text(bytes.begin(), bytes.end());
  const size_t nul = text.find('\0');
  unexpected_nul = nul != std::string::npos && text.find_first_not_of('\0', nul) != std::string::npos;
  return text.substr(0, nul);
}

} // namespace

std::optional<std::vector<uint8_t>> target_read_alloc(target_ops &layer, target_object object, const char *annex) {
  // Plain memory has no end to stop at, as a document does, so it may not be read this way.
  vesk_assert(object != TARGET_OBJECT_MEMORY);
  return read_alloc(
      [&](uint8_t *into, ULONGEST offset, ULONGEST length) {
        return target_xfer_partial(layer, object, annex, into, nullptr, offset, length);
      },
      0, [&] { return object_name(object, annex); });
}

std::optional<std::string> target_read_stralloc(target_ops &layer, target_object object, const char *annex) {
  vesk_assert(object != TARGET_OBJECT_MEMORY);
  auto bytes = read_alloc(
      [&](uint8_t *into, ULONGEST offset, ULONGEST length) {
        return target_xfer_partial(layer, object, annex, into, nullptr, offset, length);
      },
      1, [&] { return object_name(object, annex); });
  // No value means the read failed; an empty document gives an empty string.
  if (!bytes) return std::nullopt;
  bool unexpected = false;
  std::string text = text_of(*bytes, unexpected);
  if (unexpected)
    warning("target object %d, annex %s, contained unexpected null characters", int(object), annex ? annex : "(none)");
  return text;
}

namespace {

// A file that does not open and one that fails while being read both give no value, and the
// target's error number is not passed on.
std::optional<std::vector<uint8_t>> fileio_read_alloc(const char *filename, size_t reserve) {
  int target_errno = 0;
  const int fd = target_fileio_open(filename, 0, 0700, target_errno);
  if (fd == -1) return std::nullopt;
  // The close is a courtesy to the target: the read's own end, an error or the interrupt that stopped it, is what the
  // caller hears of, and what the close runs into on the way, such as that interrupt still raised, goes with it.
  struct closer {
    int fd;
    ~closer() {
      (void)catch_exception(RETURN_MASK_ALL, [this] {
        int ignored = 0;
        (void)target_fileio_close(fd, ignored);
      });
    }
  } guard{fd};
  // The guard outlives this call, so the file stays open until the last read and is then closed on
  // success, failure or exception.
  return read_alloc(
      [&](uint8_t *into, ULONGEST offset, ULONGEST length) {
        // The file operation takes its length as an int, so the request is limited to what fits.
        return int64_t(target_fileio_pread(fd, into, int(std::min<ULONGEST>(length, INT32_MAX)), offset, target_errno));
      },
      reserve, [&] { return ::format("Target file %s", filename); });
}

} // namespace

std::optional<std::vector<uint8_t>> target_fileio_read_alloc(const char *filename) {
  return fileio_read_alloc(filename, 0);
}

// Text after a NUL is dropped with a warning rather than refused, as for target objects.
std::optional<std::string> target_fileio_read_stralloc(const char *filename) {
  auto bytes = fileio_read_alloc(filename, 1);
  if (!bytes) return std::nullopt;
  bool unexpected = false;
  std::string text = text_of(*bytes, unexpected);
  if (unexpected) warning("target file %s contained unexpected null characters", filename);
  return text;
}

// Reads up to and including a NUL, or until `max_length` runs out. The count and `text` both
// include the NUL if one was found. On a failed read `error` is set, and what was read before it
// is kept.
int target_read_string(CORE_ADDR address, std::string &text, int max_length, int &error) {
  text.clear();
  error = 0;
  int count = 0;
  while (max_length > 0) {
    uint8_t word[4];
    // An aligned word does not straddle a page, so reading one does not touch the page after the
    // string. At 0x1003 the word at 0x1000 is read, the offset is 3 and one byte is used; from
    // 0x1004 on whole words serve.
    const CORE_ADDR aligned = address & ~CORE_ADDR(3);
    int piece;
    const uint8_t *from;
    uint8_t single;
    if (target_read_memory(aligned, word, 4)) {
      const int offset = int(address - aligned);
      piece = std::min(4 - offset, max_length);
      from = word + offset;
    } else if (target_read_memory(address, &single, 1)) {
      // The word could not be read whole, but the wanted byte may still be readable, so it is
      // tried alone.
      piece = 1;
      from = &single;
    } else {
      error = int(TARGET_XFER_E_IO);
      break;
    }
    for (int i = 0; i < piece; ++i) {
      text.push_back(char(from[i]));
      ++count;
      ++address;
      --max_length;
      // Bytes behind the NUL in the same word are left out of the text.
      if (from[i] == 0) return count;
    }
  }
  return count;
}

namespace {

/// One readable range at either end of [begin, end), which could not be read whole.
void read_whatever_is_readable(target_ops &layer, ULONGEST begin, ULONGEST end, std::vector<memory_read_result> &out) {
  // A single byte that has already failed cannot be split further.
  if (end - begin <= 1) return;
  std::vector<uint8_t> buffer(size_t(end - begin));
  bool forward;
  ULONGEST current_begin, current_end;
  // One end must be readable to give the search a starting point. When both end bytes fail,
  // nothing is added, whatever lies between them.
  if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data(), begin, 1) == 1) {
    forward = true;
    current_begin = begin + 1;
    current_end = end;
  } else if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data() + (end - begin) - 1, end - 1, 1) == 1) {
    forward = false;
    current_begin = begin;
    current_end = end - 1;
  } else {
    return;
  }
  // Halves the unknown part while the part next to the readable end stays known to be good. With
  // 0x1000-0x1010 readable up to 0x1006, the middles 0x1008, 0x1004, 0x1006 and 0x1007 fail, pass,
  // pass and fail, leaving 0x1000-0x1006.
  while (current_end - current_begin > 1) {
    const ULONGEST middle = current_begin + (current_end - current_begin) / 2;
    // The half tested is the one that touches the readable part, so a success extends that part
    // without a gap.
    const ULONGEST first = forward ? current_begin : middle, last = forward ? middle : current_end;
    const LONGEST wanted = LONGEST(last - first);
    const bool whole =
        target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data() + (first - begin), first, wanted) == wanted;
    if (forward) {
      if (whole)
        current_begin = middle;
      else
        current_end = middle;
    } else {
      if (whole)
        current_end = middle;
      else
        current_begin = middle;
    }
  }
  if (forward) {
    // Cuts off what failed reads may have left behind the readable part.
    buffer.resize(size_t(current_begin - begin));
    out.push_back({begin, current_begin, std::move(buffer)});
  } else {
    // Going backward, the good bytes sit at the buffer's end, so they are copied out to start at
    // index 0.
    std::vector<uint8_t> tail(buffer.begin() + std::ptrdiff_t(current_end - begin), buffer.end());
    out.push_back({current_end, end, std::move(tail)});
  }
}

} // namespace

// Collects the readable pieces of a range in address order and leaves gaps for the rest, so
// callers must use each piece's own bounds rather than assume that the pieces join.
std::vector<memory_read_result> read_memory_robust(target_ops &layer, ULONGEST offset, LONGEST length) {
  std::vector<memory_read_result> results;
  LONGEST position = 0;
  while (position < length) {
    const ULONGEST at = offset + ULONGEST(position);
    const mem_region region = lookup_mem_region(at);
    // A region without an upper bound covers all that is left of the request.
    const LONGEST region_length = region.hi == 0 ? length - position : LONGEST(region.hi - at);
    // Memory that may not be read is stepped over without asking the target. The position may pass
    // `length` here, which ends the loop.
    if (region.attrib.mode == MEM_WO || region.attrib.mode == MEM_NONE) {
      position += region_length;
      continue;
    }
    const LONGEST wanted = std::min(length - position, region_length);
    std::vector<uint8_t> buffer(static_cast<size_t>(wanted));
    const LONGEST got = target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data(), at, wanted);
    if (got > 0) {
      // A short read is kept as a piece, and the next round starts at the first byte it did not
      // reach.
      buffer.resize(size_t(got));
      results.push_back({at, at + ULONGEST(got), std::move(buffer)});
      position += got;
    } else {
      read_whatever_is_readable(layer, at, at + ULONGEST(wanted), results);
      // The whole stretch is skipped after the search, which adds one piece from it at most;
      // without this step the loop would try the same address again.
      position += wanted;
    }
    quit_if_interrupted();
  }
  return results;
}

// All or nothing for the caller: a short read raises an error too, and the error names the start
// of the range, not the byte that failed.
void get_target_memory(target_ops &layer, CORE_ADDR address, uint8_t *buffer, LONGEST length) {
  if (target_read(layer, TARGET_OBJECT_RAW_MEMORY, nullptr, buffer, address, length) != length)
    memory_error(TARGET_XFER_E_IO, address);
}

ULONGEST get_target_memory_unsigned(target_ops &layer, CORE_ADDR address, int length, bool big_endian) {
  vesk_assert(length > 0 && length <= 8);
  uint8_t bytes[8];
  get_target_memory(layer, address, bytes, length);
  ULONGEST value = 0;
  // The index picks the most significant byte first in either order. Bytes 12 34 give 0x1234 as
  // big-endian and 0x3412 as little-endian.
  for (int i = 0; i < length; ++i) value |= ULONGEST(bytes[big_endian ? i : length - 1 - i]) << (8 * (length - 1 - i));
  return value;
}

// Returns 1 with `found` set, 0 when the pattern is not there, and -1 after a warning when memory
// could not be read. `found` is left alone unless there is a match.
int simple_search_memory(target_ops &layer, CORE_ADDR start, ULONGEST length, const uint8_t *pattern,
                         ULONGEST pattern_length, CORE_ADDR &found) {
  const ULONGEST chunk = 16000;
  // The extra bytes let a match that starts at the chunk's last position fit. For a pattern of 4
  // the buffer holds 16003 bytes, and a match at 15999 ends at 16002.
  ULONGEST buffer_size = chunk + pattern_length - 1;
  if (length < buffer_size) buffer_size = length;
  std::vector<uint8_t> buffer;
  try {
    // The size grows with the pattern, so running out of memory here is reported as an ordinary
    // error.
    buffer.resize(size_t(buffer_size));
  } catch (const std::bad_alloc &) {
    error("Unable to allocate memory to perform the search.");
  }
  if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data(), start, LONGEST(buffer_size)) !=
      LONGEST(buffer_size)) {
    warning("Unable to access %s bytes of target memory at %s, halting search.", pulongest(buffer_size),
            hex_string(LONGEST(start)));
    return -1;
  }
  ULONGEST remaining = length;
  while (remaining >= pattern_length) {
    // In the last round the buffer may hold old bytes behind the remaining ones, and those must
    // not be searched.
    const ULONGEST span = std::min(remaining, buffer_size);
    const auto hit =
        std::search(buffer.begin(), buffer.begin() + std::ptrdiff_t(span), pattern, pattern + pattern_length);
    if (hit != buffer.begin() + std::ptrdiff_t(span)) {
      // `start` moves along with the buffer, so adding the index gives the address in the target.
      found = start + CORE_ADDR(hit - buffer.begin());
      return 1;
    }
    remaining = remaining > chunk ? remaining - chunk : 0;
    if (remaining >= pattern_length) {
      // The last `pattern_length - 1` bytes could begin a match that runs into the next chunk, so
      // they move to the front instead of being read again.
      const ULONGEST keep = std::min(buffer_size, pattern_length - 1);
      vesk_assert(keep == pattern_length - 1);
      std::memmove(buffer.data(), buffer.data() + chunk, size_t(keep));
      // With 20000 bytes and a pattern of 4, `remaining` is now 4000. Three bytes are kept and
      // 3997 are read from offset 16003, which reaches the end exactly.
      const ULONGEST more = std::min(remaining - keep, chunk);
      const CORE_ADDR read_at = start + chunk + keep;
      if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data() + keep, read_at, LONGEST(more)) !=
          LONGEST(more)) {
        warning("Unable to access %s bytes of target memory at %s, halting search.", pulongest(more),
                hex_string(LONGEST(read_at)));
        return -1;
      }
      // Moves only after `read_at` has been worked out from the old value.
      start += chunk;
    }
  }
  return 0;
}

std::string memory_error_message(int64_t error, const veskarch *arch, CORE_ADDR address) {
  switch (error) {
  case TARGET_XFER_E_IO: return ::format("Cannot access memory at address %s", paddress(arch, address));
  case TARGET_XFER_E_UNAVAILABLE: return ::format("Memory at address %s unavailable.", paddress(arch, address));
  default:
    internal_error(__FILE__, __LINE__, "unhandled target_xfer_error: %s (%s)", target_xfer_error_to_string(error),
                   ::format("%ld", long(error)));
  }
}

// Does not return. Unavailable memory gets an error kind of its own, so that callers can tell it
// from memory that cannot be accessed.
void memory_error(int64_t error, CORE_ADDR address) {
  const std::string message = memory_error_message(error, target_ctx().target_architecture(), address);
  // The message passes through "%s", so a percent sign in it is not taken as a format.
  throw_error(error == TARGET_XFER_E_UNAVAILABLE ? NOT_AVAILABLE_ERROR : MEMORY_ERROR, "%s", message);
}

// Loops over single steps instead of calling `target_read`, which would reduce a failure to -1.
// This way the error keeps its code and names the address where reading stopped.
void read_memory(CORE_ADDR address, uint8_t *buffer, size_t length) {
  size_t done = 0;
  while (done < length) {
    const int64_t moved = target_xfer_partial(current_target(), TARGET_OBJECT_MEMORY, nullptr, buffer + done, nullptr,
                                              address + done, length - done);
    // A 0 before the buffer is full has no code of its own, so it is reported as an I/O error.
    if (moved <= 0) memory_error(moved == 0 ? int64_t(TARGET_XFER_E_IO) : moved, address + done);
    done += size_t(moved);
    quit_if_interrupted();
  }
}

// Unlike `read_memory`, this reports a failure as an I/O error at the start of the range.
void read_stack(CORE_ADDR address, uint8_t *buffer, size_t length) {
  if (!target_read_stack(address, buffer, length)) memory_error(TARGET_XFER_E_IO, address);
}

void read_code(CORE_ADDR address, uint8_t *buffer, size_t length) {
  if (!target_read_code(address, buffer, length)) memory_error(TARGET_XFER_E_IO, address);
}

namespace {

ULONGEST extract_unsigned(const uint8_t *bytes, int length, bool big_endian) {
  ULONGEST value = 0;
  for (int i = 0; i < length; ++i) value |= ULONGEST(bytes[big_endian ? i : length - 1 - i]) << (8 * (length - 1 - i));
  return value;
}

// Extends the sign by flipping the sign bit and subtracting it. For the one byte 0xfe, 0xfe ^ 0x80
// is 0x7e, and 0x7e - 0x80 is -2. Eight bytes already fill the type and need no extension.
LONGEST extract_signed(const uint8_t *bytes, int length, bool big_endian) {
  const ULONGEST value = extract_unsigned(bytes, length, big_endian);
  const int bits = 8 * length;
  if (bits >= 64) return LONGEST(value);
  const ULONGEST sign = ULONGEST(1) << (bits - 1);
  return LONGEST((value ^ sign) - sign);
}

// Must come before the callers' 8-byte arrays are filled. Zero and negative lengths are refused
// with the same message.
void check_length(int length) {
  if (length <= 0 || length > 8) error("That operation is not available on integers of more than %d bytes.", 8);
}

} // namespace

LONGEST read_memory_integer(CORE_ADDR address, int length, bool big_endian) {
  check_length(length);
  uint8_t bytes[8];
  read_memory(address, bytes, size_t(length));
  return extract_signed(bytes, length, big_endian);
}
ULONGEST read_memory_unsigned_integer(CORE_ADDR address, int length, bool big_endian) {
  check_length(length);
  uint8_t bytes[8];
  read_memory(address, bytes, size_t(length));
  return extract_unsigned(bytes, length, big_endian);
}
// Reads through the code object, so the code cache can answer; otherwise it works like
// `read_memory_integer`.
LONGEST read_code_integer(CORE_ADDR address, int length, bool big_endian) {
  check_length(length);
  uint8_t bytes[8];
  read_code(address, bytes, size_t(length));
  return extract_signed(bytes, length, big_endian);
}
ULONGEST read_code_unsigned_integer(CORE_ADDR address, int length, bool big_endian) {
  check_length(length);
  uint8_t bytes[8];
  read_code(address, bytes, size_t(length));
  return extract_unsigned(bytes, length, big_endian);
}

std::optional<LONGEST> safe_read_memory_integer(CORE_ADDR address, int length, bool big_endian) {
  try {
    return read_memory_integer(address, length, big_endian);
  } catch (const vesk_exception &caught) {
    // Only an ordinary error becomes an empty result, a refused length among them. Anything else,
    // such as a request to quit, goes on to the caller.
    if (caught.reason != RETURN_ERROR) throw;
    return std::nullopt;
  }
}

// Copies a string into a fixed buffer that ends up terminated for any positive `max_length`. Bytes
// after the NUL may be overwritten, as whole pieces are read.
void read_memory_string(CORE_ADDR address, char *buffer, int max_length) {
  if (max_length <= 0) return;
  int done = 0;
  while (done < max_length) {
    const int piece = std::min(8, max_length - done);
    uint8_t *at = reinterpret_cast<uint8_t *>(buffer + done);
    if (!target_read_memory(address + CORE_ADDR(done), at, size_t(piece))) {
      // The piece runs past the end of readable memory; the string may still end before it does, so the piece is
      // read a byte at a time, and only an unreadable byte before the NUL is an error.
      for (int i = 0; i < piece; ++i) {
        // Raises the error itself, naming the exact byte that cannot be read.
        read_memory(address + CORE_ADDR(done + i), at + i, 1);
        if (at[i] == '\0') return;
      }
      done += piece;
      continue;
    }
    for (int i = 0; i < piece; ++i)
      if (buffer[done + i] == '\0') return;
    done += piece;
  }
  // No NUL was found, so the last byte gives way to one: "hello" with a `max_length` of 5 becomes
  // "hell".
  buffer[max_length - 1] = '\0';
}

// The error names the start of the range, and part of the bytes may have been written before the
// failure.
void write_memory(CORE_ADDR address, const uint8_t *buffer, size_t length) {
  if (!target_write_memory(address, buffer, length)) memory_error(TARGET_XFER_E_IO, address);
}

void write_memory_with_notification(CORE_ADDR address, const uint8_t *buffer, size_t length) {
  write_memory(address, buffer, length);
  // Reached only after a complete write, since a failed one throws. The span points into the
  // caller's buffer, so observers may use it only during the call.
  observers().memory_changed.notify(target_ctx().current_inferior(), address, std::span(buffer, length));
}

namespace {

// Goes from the least significant byte up and drops what does not fit: 0x12345 in two bytes is
// stored as 0x2345, which is 23 45 in big-endian order.
void store_integer(uint8_t *bytes, int length, bool big_endian, ULONGEST value) {
  for (int i = 0; i < length; ++i) bytes[big_endian ? length - 1 - i : i] = uint8_t(value >> (8 * i));
}

} // namespace

void write_memory_unsigned_integer(CORE_ADDR address, int length, bool big_endian, ULONGEST value) {
  check_length(length);
  uint8_t bytes[8];
  store_integer(bytes, length, big_endian, value);
  write_memory(address, bytes, size_t(length));
}

// The conversion keeps the two's complement bits, so -2 in two bytes is written as 0xfffe.
void write_memory_signed_integer(CORE_ADDR address, int length, bool big_endian, LONGEST value) {
  write_memory_unsigned_integer(address, length, big_endian, ULONGEST(value));
}

} // namespace vesk
