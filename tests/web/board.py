#!/usr/bin/env python3
"""tests/web/board.py NATIVE_BUILD: a shared board for the browser test.

Starts a PostgreSQL cluster in a scratch folder (initdb/pg_ctl, a Unix
socket only, as server/tests/board_test.py does) and morvalen-board on
127.0.0.1 with no replay worker, then prints "board http://127.0.0.1:PORT".
Then reads commands, one a line, from its standard input:
  work   starts one replay worker (the native game as its replayer)
  down   stops the board's server (the database stays), prints "down"
  up     starts it again on the same port, prints "up"
  stop   (or the end of the input) stops everything and removes the folders
Prints "skip <why>" and ends when no PostgreSQL server is installed.
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "server", "tests"))
import board_test  # noqa: E402


def say(line):
    print(line, flush=True)


def main():
    native = os.path.abspath(sys.argv[1])
    binary = os.path.join(native, "server", "morvalen-board")
    game = os.path.join(native, "app", "morvalen")
    for path in (binary, game):
        if not os.access(path, os.X_OK):
            say("skip no %s" % path)
            return 0
    bindir = board_test.find_pg_bin()
    if not bindir:
        say("skip no PostgreSQL server binaries (initdb, pg_ctl)")
        return 0
    board_test.SCRATCH = tempfile.mkdtemp(prefix="morvalen-web-board-")
    cluster = board_test.Cluster(bindir)
    board = None
    workers = []
    try:
        cluster.start()
        conninfo = cluster.create("web")
        port = int(os.environ.get("MORVALEN_WEB_BOARD_PORT", "0"))
        board = board_test.Board(binary, conninfo, {"replayer": game}, workers=0, port=port)
        say("board http://127.0.0.1:%d" % board.port)
        for line in sys.stdin:
            command = line.strip()
            if command == "work":
                worker = board_test.Process([binary, "work", "--worker-name", "web%d" % len(workers), "--database",
                                             conninfo, "--replayer", game])
                workers.append(worker)
                say("working")
            elif command == "down":
                board.stop()
                say("down")
            elif command == "up":
                board = board_test.Board(binary, conninfo, {"replayer": game}, workers=0, port=board.port)
                say("up")
            elif command == "stop":
                break
            elif command:
                say("unknown %s" % command)
    finally:
        for w in workers:
            w.stop()
        if board:
            board.stop()
        cluster.stop()
        shutil.rmtree(cluster.root, ignore_errors=True)
        shutil.rmtree(board_test.SCRATCH, ignore_errors=True)
    say("stopped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
