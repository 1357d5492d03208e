"""The debugger's side of the board jobs of bench/run, sourced by the debugger once it is connected to the board:
repeats the job named by $BOARD_JOB $BOARD_COUNT times on bench/board.c and prints the seconds that the job's own
commands took, without what brings the program back to where the job starts. bench/bare_client.py is its yardstick."""

import os
import time

import vesk

JOB, COUNT = os.environ["BOARD_JOB"], int(os.environ["BOARD_COUNT"])


def run(command):
    vesk.execute(command, to_string=True)


def timed(command):
    start = time.perf_counter()
    run(command)
    return time.perf_counter() - start


def at_square():
    run("break square")
    run("continue")



taken = 0.0
if JOB == "examine":
    for _ in range(COUNT):
        taken += timed("x/1024xw buf")
elif JOB == "stepi":
    at_square()
    run("delete")
    for _ in range(COUNT):
        taken += timed("stepi")
elif JOB == "breakpoint":
    at_square()
    for _ in range(COUNT):
        taken += timed("continue")
elif JOB == "step":
    # Each job starts at a stop without a breakpoint at the pc, which a temporary breakpoint leaves.
    run("tbreak 11")
    run("continue")
    for _ in range(COUNT):
        taken += timed("step")
        run("tbreak 11")
        run("continue")
elif JOB == "next":
    run("tbreak 10")
    run("continue")
    for _ in range(COUNT):
        taken += timed("next") + timed("next")
        run("tbreak 10")
        run("continue")
elif JOB == "finish":
    run("tbreak square")
    run("continue")
    for _ in range(COUNT):
        taken += timed("finish")
        run("tbreak square")
        run("continue")
elif JOB == "backtrace":
    at_square()
    run("delete")
    for _ in range(COUNT):
        # As at a fresh stop: nothing of the registers, the frames or the stack is known yet.
        run("set stack-cache off")
        run("set stack-cache on")
        run("flushregs")
        taken += timed("bt")
else:
    raise SystemExit(f"no board job {JOB}")
print(f"seconds {taken:.6f}")
