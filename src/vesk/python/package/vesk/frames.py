# Frame filters. With no filter registered, backtraces are printed by the debugger itself.


def execute_frame_filters(frame, frame_low, frame_high):
    """An iterator of decorated frames from FRAME, or None when no frame filter is registered."""
    return None
