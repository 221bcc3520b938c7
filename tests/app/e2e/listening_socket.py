"""A server address that shows whether a run contacted it."""

import socket


class ListeningSocket:
    """A socket on 127.0.0.1 that listens but is never answered: whether anyone connected to it
    shows whether a run contacted a server."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(8)
        self.socket.setblocking(False)

    def url(self, path):
        return f"http://127.0.0.1:{self.socket.getsockname()[1]}/{path}"

    def was_contacted(self):
        try:
            self.socket.accept()[0].close()
        except BlockingIOError:
            return False
        return True

    def close(self):
        self.socket.close()
