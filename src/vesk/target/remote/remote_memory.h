// Memory and named objects over the remote protocol: "m" reads, "X" (binary) and "M" (hex) writes, "qXfer" object
// transfers, flash programming, the "qCRC" check behind compare-sections, and "qSearch:memory".
#pragma once

#include "libquarn/format.h"
#include "vesk/support/core_addr.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/target.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk {

CORE_ADDR remote_address_masked(CORE_ADDR address);

/// A transfer of the target stack: bytes moved, 0 for the end of the object or nothing here, -1 for a failure.
int64_t remote_xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                            ULONGEST offset, ULONGEST length);
int64_t remote_read_qxfer(std::string_view object_name, const char *annex, uint8_t *readbuf, ULONGEST offset,
                          LONGEST length, int packet);
int64_t remote_write_qxfer(std::string_view object_name, const char *annex, const uint8_t *writebuf, ULONGEST offset,
                           LONGEST length, int packet);
/// Writes LENGTH bytes at ADDRESS in one packet with HEADER ("X", "M" or "vFlashWrite:"): the bytes sent, or -1.
int64_t remote_write_bytes_aux(std::string_view header, CORE_ADDR address, const uint8_t *bytes, LONGEST length,
                               char packet_format, bool use_length);

/// Sends PACKET, which must fit a packet ("Too long remote packet." otherwise), and classifies the reply.
packet_result remote_send_packet_checked(std::string packet);
template <class... Args> packet_result remote_send_printf(format_string<Args...> format, const Args &...arguments) {
  return remote_send_packet_checked(::format(format, arguments...));
}

void remote_flash_erase(ULONGEST address, LONGEST length);
void remote_flash_done();
/// 1 when the target's bytes match DATA, 0 when they do not, -1 on an error.
int remote_verify_memory(const uint8_t *data, CORE_ADDR address, ULONGEST size);
int remote_search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                         CORE_ADDR &found);

/// "compare-sections [SECTION]": checks each loaded section of the executable against the target's memory.
void compare_sections_command(const char *args, int from_tty);

void _initialize_remote_memory();

} // namespace vesk
