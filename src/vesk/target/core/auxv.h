// The auxiliary vector: the (tag, value) pairs that an operating system hands a program at start-up, read from the
// target (a live process or a core file), kept for each program, searched and shown by "info auxv".
#pragma once

#include "vesk/target/target.h"

#include <cstdint>

namespace vesk {

class ui_file;

/// One pair from [cursor, end), as the first layer from OPS down that parses vectors reads it: 1 with the cursor
/// moved on, 0 at the end, -1 when less than a pair is left.
int target_auxv_parse(target_ops &ops, const uint8_t *&cursor, const uint8_t *end, CORE_ADDR &type, CORE_ADDR &value);
/// The value of the first pair with the tag: 1 when found, 0 when the vector ends first, -1 on damaged data; the
/// vector's own length (0 or -1) when it is empty or could not be read.
int target_auxv_search(target_ops &ops, CORE_ADDR tag, CORE_ADDR &value);
/// Prints the vector, a line for each pair up to the end marker; the number of pairs printed, or the vector's
/// length when that is not positive.
int fprint_target_auxv(ui_file &file, target_ops &ops);

/// A transfer of the auxiliary vector for layers of native processes: from the dynamic linker's `_dl_auxv` for an
/// attached process, else from the process file system.
int64_t memory_xfer_auxv(target_ops &ops, target_object object, const char *annex, uint8_t *readbuf,
                         const uint8_t *writebuf, ULONGEST offset, ULONGEST length);

/// Registers "info auxv" and the vector's cache on each program.
void _initialize_auxv();

} // namespace vesk
