#!/usr/bin/env python3
"""board_client.py COMMAND... -- PACKET...: starts COMMAND, speaks the remote protocol with it on its standard input
and output, and prints each packet sent and its reply. In a packet, {rN} stands for register N of the last `g` reply,
in hex, and {g} for the whole of that reply; a `g` reply is shown as the registers named by the packet `g:N,M,...`, a
stop reply without the registers it carries, which `c:N,M,...` and `?:N,M,...` show as a `g` reply's, and
`k` waits for no reply, nor does a packet after `&`. `!NAME` sends the signal SIGNAME to COMMAND and shows how COMMAND
ended. Console output that comes before a reply is shown as `O: TEXT`, a line for each line of it. At the end the
connection is closed and COMMAND's status is the client's."""

import signal
import subprocess
import sys


def checksum(text):
    return b"%02x" % (sum(text.encode()) & 0xFF)


class Board:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""

    def more(self):
        data = self.process.stdout.read1(65536)
        if not data:
            sys.exit("the board closed the connection")
        self.buffer += data

    def send(self, packet):
        self.process.stdin.write(b"$" + packet.encode() + b"#" + checksum(packet))
        self.process.stdin.flush()
        while not self.buffer:
            self.more()
        if self.buffer[:1] != b"+":
            sys.exit(f"no acknowledgement: {self.buffer!r}")
        self.buffer = self.buffer[1:]

    def receive(self):
        while b"#" not in self.buffer or len(self.buffer) < self.buffer.index(b"#") + 3:
            self.more()
        start, end = self.buffer.index(b"$"), self.buffer.index(b"#")
        packet, check = self.buffer[start + 1 : end].decode(), self.buffer[end + 1 : end + 3]
        self.buffer = self.buffer[end + 3 :]
        if check != checksum(packet):
            sys.exit(f"bad checksum: {packet!r}")
        self.process.stdin.write(b"+")
        self.process.stdin.flush()
        return packet


def main():
    split = sys.argv.index("--")
    board = Board(sys.argv[1:split])
    registers, last_registers = [], ""
    for packet in sys.argv[split + 1 :]:
        for number, value in enumerate(registers):
            packet = packet.replace("{r%d}" % number, "%x" % value)
        packet = packet.replace("{g}", last_registers)
        if packet.startswith("!"):
            board.process.send_signal(getattr(signal, "SIG" + packet[1:]))
            status = board.process.wait(timeout=300)
            ended = f"ended by {signal.Signals(-status).name}" if status < 0 else f"exited with {status}"
            print(f"SIG{packet[1:]} -> {ended}", flush=True)
            sys.exit(0)
        if packet.startswith("&"):
            board.send(packet[1:])
            print(f"{packet[1:]} -> (running)", flush=True)
            continue
        shown = packet.partition(":")[2] if packet.startswith("g:") else None
        carried = packet.partition(":")[2] if packet.startswith(("c:", "?:")) else None
        sent = "g" if shown is not None else packet.partition(":")[0] if carried is not None else packet
        if sent == "k":
            print("k", flush=True)
            board.send(sent)
            break
        board.send(sent)
        reply = board.receive()
        console = b""
        while reply.startswith("O") and reply != "OK":
            console += bytes.fromhex(reply[1:])
            reply = board.receive()
        for line in console.decode().splitlines():
            print(f"O: {line}", flush=True)
        if shown is not None:
            last_registers = reply
            registers = [int(reply[i : i + 8], 16) for i in range(0, len(reply), 8)]
            reply = " ".join("r%s=%x" % (n, registers[int(n)]) for n in shown.split(","))
        elif reply.startswith("T"):
            parts = [part for part in reply[3:].split(";") if part]
            values = {int(key, 16): value for key, _, value in (part.partition(":") for part in parts)
                      if len(key) == 2 and all(c in "0123456789abcdef" for c in key)}
            reply = reply[:3] + "".join(part + ";" for part in parts if part[2:3] != ":")
            if carried is not None:
                reply += " " + " ".join("r%s=%x" % (n, int(values[int(n)], 16)) for n in carried.split(","))
        print(f"{sent} -> {reply}", flush=True)
    board.process.stdin.close()
    sys.exit(board.process.wait())


if __name__ == "__main__":
    main()
