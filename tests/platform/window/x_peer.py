#!/usr/bin/python3
# The other program on the test's display, for the window's clipboard and drop tests:
# a clipboard owner that answers (at once or in INCR pieces) or never does, and an XDND
# source that drops a file or text on a window, as desktop programs do. Needs python3-xlib.
#   x_peer.py own MODE FILE [PIECE]   owns CLIPBOARD with FILE's bytes; MODE is
#                                     "plain" (the value in one property), "incr" (in pieces
#                                     of PIECE bytes, 16384 by default) or "deaf" (never
#                                     answers), or "file" (FILE itself as a file list, and
#                                     its path as text, as file managers copy a file).
#                                     Prints "owner WINDOW" once it owns it, and
#                                     "served TYPE" for each answer; "done" when an INCR
#                                     transfer ran to its end.
#   x_peer.py owner                   prints the window that owns CLIPBOARD (0 for none).
#   x_peer.py drop WINDOW file PATH   drops the file on WINDOW, as a file manager does.
#   x_peer.py drop WINDOW text FILE   drops FILE's bytes on WINDOW as text.
#   x_peer.py drop-direct WINDOW ...  the same from a source that ignores XdndProxy.
#                                     Prints "status ACCEPT" and "finished ACCEPTED";
#                                     exits with 0 once the drop was accepted and finished.
import os
import select
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

d = display.Display()
root = d.screen().root


def atom(name):
    return d.intern_atom(name)


def say(*words):
    print(*words, flush=True)


def own_window():
    return root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent, X.InputOutput, X.CopyFromParent,
                              event_mask=X.PropertyChangeMask)


def server_time(window):
    """A timestamp from the server: a property appended to nothing."""
    stamp = atom("X_PEER_TIME")
    window.change_property(stamp, Xatom.STRING, 8, b"", X.PropModeAppend)
    d.flush()
    while True:
        e = d.next_event()
        if e.type == X.PropertyNotify and e.atom == stamp:
            return e.time


def next_event(deadline):
    """The next event, or None once the deadline has passed."""
    while d.pending_events() == 0:
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([d.fileno()], [], [], left)
    return d.next_event()


def notify(request, prop):
    reply = event.SelectionNotify(time=request.time, requestor=request.requestor, selection=request.selection,
                                  target=request.target, property=prop)
    request.requestor.send_event(reply, event_mask=0)
    d.flush()


class Server:
    """Answers selection requests with `data`, as text or as a file list."""

    def __init__(self, window, data, types, incr_piece=0):
        self.window = window
        self.data = data
        self.types = types  # name -> bytes
        self.piece = incr_piece
        self.pending = {}  # (requestor id, property) -> [requestor, property, type, bytes, offset]

    def request(self, e):
        targets = atom("TARGETS")
        prop = e.property if e.property != X.NONE else e.target
        if e.target == targets:
            listed = [targets] + [atom(name) for name in self.types]
            e.requestor.change_property(prop, Xatom.ATOM, 32, listed)
            notify(e, prop)
            say("served TARGETS")
            return
        name = d.get_atom_name(e.target)
        if name not in self.types:
            notify(e, X.NONE)
            return
        value = self.types[name]
        if self.piece and len(value) > self.piece:
            e.requestor.change_attributes(event_mask=X.PropertyChangeMask)
            e.requestor.change_property(prop, atom("INCR"), 32, [len(value)])
            self.pending[(e.requestor.id, prop)] = [e.requestor, prop, e.target, value, 0]
        else:
            e.requestor.change_property(prop, e.target, 8, value)
        notify(e, prop)
        say("served", name)

    def deleted(self, e):
        """A requestor took a property off: the next INCR piece, or the empty one that ends it."""
        key = (e.window.id, e.atom)
        if e.state != X.PropertyDelete or key not in self.pending:
            return
        requestor, prop, target, value, offset = self.pending[key]
        piece = value[offset:offset + self.piece]
        requestor.change_property(prop, target, 8, piece)
        d.flush()
        if not piece:
            del self.pending[key]
            say("done")
        else:
            self.pending[key][4] = offset + len(piece)


def own(mode, path, piece):
    if mode == "file":
        data = os.path.abspath(path).encode()
        types = {"text/uri-list": b"file://" + urllib.parse.quote(data).encode() + b"\r\n", "UTF8_STRING": data}
    else:
        with open(path, "rb") as f:
            data = f.read()
        types = {"UTF8_STRING": data, "text/plain;charset=utf-8": data}
    window = own_window()
    clipboard = atom("CLIPBOARD")
    window.set_selection_owner(clipboard, server_time(window))
    d.flush()
    if d.get_selection_owner(clipboard) != window:
        say("could not own the clipboard")
        return 1
    say("owner", window.id)
    server = Server(window, data, types, piece if mode == "incr" else 0)
    while True:
        e = d.next_event()
        if e.type == X.SelectionRequest:
            if mode == "deaf":
                say("ignored", d.get_atom_name(e.target))
            else:
                server.request(e)
        elif e.type == X.PropertyNotify:
            server.deleted(e)
        elif e.type == X.SelectionClear:
            say("lost the clipboard")
            return 1


def owner():
    found = d.get_selection_owner(atom("CLIPBOARD"))
    say(found.id if found else 0)
    return 0


def drop(target_id, kind, path, by_proxy=True):
    target = d.create_resource_object("window", target_id)
    # A proxy named on the target, that names itself, receives the messages.
    dest = target
    proxy = target.get_full_property(atom("XdndProxy"), Xatom.WINDOW)
    if by_proxy and proxy and proxy.value:
        candidate = d.create_resource_object("window", proxy.value[0])
        itself = candidate.get_full_property(atom("XdndProxy"), Xatom.WINDOW)
        if itself and itself.value and itself.value[0] == candidate.id:
            dest = candidate
    aware = dest.get_full_property(atom("XdndAware"), Xatom.ATOM)
    if not aware or not aware.value:
        say("no XdndAware on the target")
        return 1
    version = min(5, aware.value[0])
    say("proxy" if dest != target else "no proxy", "version", version)

    if kind == "file":
        uri = "file://" + urllib.parse.quote(os.path.abspath(path)) + "\r\n"
        types = {"text/uri-list": uri.encode()}
    else:
        with open(path, "rb") as f:
            text = f.read()
        types = {"text/plain;charset=utf-8": text, "text/plain": text, "UTF8_STRING": text}
    window = own_window()
    now = server_time(window)
    window.set_selection_owner(atom("XdndSelection"), now)
    server = Server(window, b"", types)

    type_atoms = [atom(name) for name in types]
    if len(type_atoms) > 3:
        window.change_property(atom("XdndTypeList"), Xatom.ATOM, 32, type_atoms)
    three = (type_atoms + [0, 0, 0])[:3]

    def send(name, data):
        message = event.ClientMessage(window=target, client_type=atom(name), data=(32, data))
        dest.send_event(message, event_mask=0)
        d.flush()

    geometry = target.get_geometry()
    centre = root.translate_coords(target, geometry.width // 2, geometry.height // 2)
    send("XdndEnter", [window.id, (version << 24) | (1 if len(type_atoms) > 3 else 0)] + three)
    send("XdndPosition", [window.id, 0, (centre.x << 16) | centre.y, now, atom("XdndActionCopy")])
    accept = None
    deadline = time.monotonic() + 10
    while accept is None:
        e = next_event(deadline)
        if e is None:
            say("no status")
            return 1
        if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            accept = e.data[1][1] & 1
    say("status", accept)
    if not accept:
        send("XdndLeave", [window.id, 0, 0, 0, 0])
        return 1
    send("XdndDrop", [window.id, 0, now, 0, 0])
    deadline = time.monotonic() + 10
    while True:
        e = next_event(deadline)
        if e is None:
            say("not finished")
            return 1
        if e.type == X.SelectionRequest:
            server.request(e)
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            accepted = e.data[1][1] & 1
            say("finished", accepted)
            return 0 if accepted else 1


def main(argv):
    if len(argv) >= 3 and argv[0] == "own":
        return own(argv[1], argv[2], int(argv[3]) if len(argv) > 3 else 16384)
    if argv == ["owner"]:
        return owner()
    if len(argv) == 4 and argv[0] in ("drop", "drop-direct"):
        return drop(int(argv[1], 0), argv[2], argv[3], argv[0] == "drop")
    print(__doc__ or "usage: see the head of x_peer.py", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
