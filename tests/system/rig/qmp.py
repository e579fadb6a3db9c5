"""A client for QEMU's machine protocol."""

import json
import socket

_ANSWER_TIMEOUT = 60


class Monitor:
    def __init__(self, connection: socket.socket):
        connection.settimeout(_ANSWER_TIMEOUT)
        self._connection = connection
        self._lines = connection.makefile("rb")
        # The names of the events so far. They are picked up on the way to a command's answer.
        self.events: list[str] = []

    def greet(self) -> None:
        self._receive()
        self.execute("qmp_capabilities")

    def execute(self, command: str, **arguments):
        self._connection.sendall(json.dumps({"execute": command, "arguments": arguments}).encode())
        while "event" in (message := self._receive()):
            self.events.append(message["event"])
        if "error" in message:
            raise ValueError(f"{command}: {message['error']['desc']}")
        return message["return"]

    def close(self) -> None:
        self._lines.close()
        self._connection.close()

    def _receive(self) -> dict:
        line = self._lines.readline()
        if not line:
            raise ConnectionError("the emulator has ended")
        return json.loads(line)
