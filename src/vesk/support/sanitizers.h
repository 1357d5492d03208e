// Whether the debugger is built with the address sanitizer: the few places that keep memory for reuse give it back
// under it instead, so that a use after the end is still caught.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_ADDRESS_SANITIZER 1
#endif
#endif
