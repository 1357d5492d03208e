// The listing of frames through the frame filters that scripts registered.
#pragma once

#include "vesk/python/python_internal.h"
#include "vesk/support/extension.h"

namespace vesk {

class frame_info;
class ui_out;

using py_bt_status = extension_language::frame_filter_status;
using enum extension_language::frame_filter_status;

/// Prints the frames from FRAME that the frame filters give; PY_BT_NO_FILTERS when there are none, so that the
/// caller lists the frames itself.
py_bt_status apply_frame_filter(frame_info *frame, int flags, py_frame_args args_type, ui_out &out, int frame_low,
                                int frame_high);

} // namespace vesk
