#!/usr/bin/env python3
"""End-to-end tests of morvalen-board against a PostgreSQL started here.

The cluster lives in a scratch folder (initdb/pg_ctl), listens on a Unix
socket only and is stopped at the end; the board listens on 127.0.0.1. Real
bot runs of the game are recorded, submitted and replayed; the queue's tests
use tests/FakeReplayer (fast, and able to hang, crash or spew on request).

usage: board_test.py --board BIN --fake BIN [--game BIN [--sanitized-game]] [--only NAME ...]
Exit status 77 (skipped) when no PostgreSQL server binaries are installed.
"""
import argparse
import glob
import http.client
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SKIP = 77
SCRATCH = None  # TMPDIR of the board processes, removed at the end


def find_pg_bin():
    for candidate in sorted(glob.glob("/usr/lib/postgresql/*/bin"), reverse=True):
        if os.path.exists(os.path.join(candidate, "initdb")) and os.path.exists(os.path.join(candidate, "pg_ctl")):
            return candidate
    for path in os.environ.get("PATH", "").split(":"):
        if path and os.path.exists(os.path.join(path, "initdb")) and os.path.exists(os.path.join(path, "pg_ctl")):
            return path
    return None


class Cluster:
    """A throwaway PostgreSQL cluster. As root, it runs as the user nobody."""

    def __init__(self, bindir):
        self.bindir = bindir
        self.root = tempfile.mkdtemp(prefix="morvalen-board-pg-")
        self.data = os.path.join(self.root, "data")
        self.socket = os.path.join(self.root, "sock")
        os.makedirs(self.socket)
        self.user = "board"
        self.as_user = []
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.root, self.socket):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"]
        self.started = False

    def run(self, args, **kw):
        return subprocess.run(self.as_user + args, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              cwd=self.root, **kw)

    def start(self):
        self.run([os.path.join(self.bindir, "initdb"), "-D", self.data, "-U", self.user, "-A", "trust", "-E", "UTF8",
                  "--no-sync", "--no-instructions"])
        options = "-c listen_addresses='' -k %s -c fsync=off -c synchronous_commit=off -c max_connections=120" % (
            self.socket)
        self.run([os.path.join(self.bindir, "pg_ctl"), "-D", self.data, "-l", os.path.join(self.root, "log"), "-w",
                  "-o", options, "start"])
        self.started = True

    def restart(self):
        self.run([os.path.join(self.bindir, "pg_ctl"), "-D", self.data, "-l", os.path.join(self.root, "log"), "-m",
                  "fast", "-w", "restart"])

    def stop(self):
        if self.started:
            subprocess.run(self.as_user + [os.path.join(self.bindir, "pg_ctl"), "-D", self.data, "-m", "immediate",
                                           "-w", "stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           cwd=self.root)
        shutil.rmtree(self.root, ignore_errors=True)

    def conninfo(self, db):
        return "host=%s user=%s dbname=%s" % (self.socket, self.user, db)

    def create(self, db):
        self.sql("postgres", "CREATE DATABASE %s" % db)
        return self.conninfo(db)

    def sql(self, db, statement):
        out = subprocess.run([os.path.join(self.bindir, "psql"), "-X", "-At", "-v", "ON_ERROR_STOP=1", "-h",
                              self.socket, "-U", self.user, "-d", db, "-c", statement], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return [line.split("|") for line in out.stdout.splitlines() if line]


class Process:
    """A board process whose standard error is collected line by line."""

    def __init__(self, args):
        self.args = args
        self.lines = []
        self.cond = threading.Condition()
        # Scratch folders of a worker killed on purpose stay in SCRATCH, which goes at the end.
        env = dict(os.environ, TMPDIR=SCRATCH) if SCRATCH else None
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.proc.stderr:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def wait_for(self, pattern, timeout=30):
        deadline = time.time() + timeout
        regex = re.compile(pattern)
        with self.cond:
            seen = 0
            while True:
                for line in self.lines[seen:]:
                    m = regex.search(line)
                    if m:
                        return m
                seen = len(self.lines)
                left = deadline - time.time()
                if left <= 0 or self.proc.poll() is not None:
                    raise AssertionError("no line like %r from %s; it printed:\n%s" % (
                        pattern, " ".join(self.args[:2]), "\n".join(self.lines[-30:])))
                self.cond.wait(min(left, 0.2))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        return self.proc.returncode


class Board:
    def __init__(self, binary, conninfo, settings, workers=0, port=0):
        args = [binary, "serve", "--database", conninfo, "--address", "127.0.0.1", "--port", str(port),
                "--workers", str(workers)]
        for k, v in settings.items():
            args += ["--" + k, str(v)]
        self.process = Process(args)
        self.port = int(self.process.wait_for(r"listening on http://127\.0\.0\.1:(\d+)/").group(1))

    def request(self, method, path, body=None, token=None, raw=None, headers=None, answer_headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        headers = dict(headers or {})
        if token:
            headers["Authorization"] = "Bearer " + token
        data = raw if raw is not None else (json.dumps(body).encode() if body is not None else None)
        if data is not None:
            headers["Content-Type"] = "application/json"
        conn.request(method, path, body=data, headers=headers)
        res = conn.getresponse()
        text = res.read().decode("utf-8", "replace")
        if answer_headers is not None:
            answer_headers.update({k.lower(): v for k, v in res.getheaders()})
        conn.close()
        try:
            return res.status, json.loads(text)
        except ValueError:
            return res.status, text

    def submit(self, name, claim, recording, token=None):
        return self.request("POST", "/api/runs", {"name": name, "claim": claim, "recording": recording}, token)

    def wait_checked(self, run_id, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            status, body = self.request("GET", "/api/runs/%d" % run_id)
            assert status == 200, body
            if body["status"] != "queued":
                return body
            time.sleep(0.1)
        raise AssertionError("run %d was not checked in %d s" % (run_id, timeout))

    def stop(self):
        return self.process.stop()


def game_settings(ctx, **settings):
    """A board's settings for replays by the real game. A sanitizer build of
    the game reserves terabytes of address space: no memory limit then."""
    out = {"replayer": ctx.game}
    if ctx.sanitized:
        out["replay-memory-mb"] = 0
    out.update(settings)
    return out


def children_of(pid):
    """The processes whose parent is pid (from /proc: no procps needed)."""
    out = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid and fields[0] != "Z":
            out.append(int(entry))
    return out


def check(condition, message):
    if not condition:
        raise AssertionError(message)


# ---------------------------------------------------------------- recordings

def fake_recording(seed=1, kills=5, floor=2, outcome="died", digest="abcdef0123456789", extra=(), rules="fake-1"):
    lines = ["morvalen-replay 1 seed %d floors 7 version 0.0-fake rules %s commit unknown" % (seed, rules),
             "# store none", "1 down 0 10 10", "2 up 0 10 10"]
    lines += ["# fake " + e if not e.startswith("#") else e for e in extra]
    lines += ["100 quit", "# end digest %s outcome %s floor %d kills %d" % (digest, outcome, floor, kills)]
    claim = {"seed": seed, "outcome": outcome, "floor": floor, "kills": kills, "gold": 3, "digest": digest}
    return "\n".join(lines) + "\n", claim


def fake_args(**kw):
    """submit()'s claim and recording, in its order."""
    rec, claim = fake_recording(**kw)
    return claim, rec


def game_version(game):
    """The rules the game names, or None when it has no --version yet."""
    out = subprocess.run([game, "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    m = re.match(r"morvalen \S+ rules (\S+) commit (\S+)", out.stdout)
    return (m.group(1), m.group(2)) if m and out.returncode == 0 else None


def record_bot_run(game, folder, seed, frames, rules):
    """A bot run recorded by the game. A game that does not write the rules and
    the footer yet gets them added from its own summary."""
    path = os.path.join(folder, "run-%d-%d.replay" % (seed, frames))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--frames", str(frames), "--record",
                          path, "--json", "--digest", "--data-dir", os.path.join(folder, "data-%d" % seed)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env, check=True)
    summary = json.loads([l for l in out.stdout.splitlines() if l.startswith("{")][-1])
    with open(path) as f:
        text = f.read()
    lines = text.rstrip("\n").split("\n")
    if " rules " not in lines[0]:
        lines[0] += " rules %s commit unknown" % rules
    if not lines[-1].startswith("# end "):
        lines.append("# end digest %s outcome %s floor %d kills %d" % (
            summary["digest"], summary["outcome"], summary["floor"], summary["kills"]))
    claim = {k: summary[k] for k in ("seed", "outcome", "floor", "kills", "gold", "digest")}
    return "\n".join(lines) + "\n", claim


def with_footer(recording, **fields):
    lines = recording.rstrip("\n").split("\n")
    words = lines[-1].split()
    for key, value in fields.items():
        words[words.index(key) + 1] = str(value)
    lines[-1] = " ".join(words)
    return "\n".join(lines) + "\n"


def with_header(recording, **fields):
    lines = recording.split("\n")
    words = lines[0].split()
    for key, value in fields.items():
        words[words.index(key) + 1] = str(value)
    lines[0] = " ".join(words)
    return "\n".join(lines)


def with_changed_event(recording):
    """Moves the touches of the recording's second half far from where they were."""
    lines = recording.split("\n")
    touches = [i for i in range(2, len(lines)) if len(lines[i].split()) == 5 and lines[i].split()[1] in ("down", "move", "up")]
    if not touches:
        raise AssertionError("the recording has no touch to change")
    for i in touches[len(touches) // 2:]:
        words = lines[i].split()
        words[3] = "%g" % (float(words[3]) + 60)
        words[4] = "%g" % (float(words[4]) - 60)
        lines[i] = " ".join(words)
    return "\n".join(lines)


# --------------------------------------------------------------------- tests

def test_real_runs(ctx):
    """Real bot runs are listed once replayed; tampered ones never are."""
    game = ctx.game
    named = game_version(game)
    rules = named[0] if named else "morvalen-test-rules"
    folder = tempfile.mkdtemp(prefix="morvalen-board-runs-")
    try:
        board = Board(ctx.binary, ctx.cluster.create("real"), game_settings(ctx, rules=rules), workers=2)
        try:
            status, daily = board.request("GET", "/api/daily")
            check(status == 200, daily)
            run, claim = record_bot_run(game, folder, 171, 900, rules)
            check(claim["kills"] > 0, "the bot run should have kills: %s" % claim)
            status, body = board.submit("Alice", claim, run)
            check(status == 202 and "token" in body, (status, body))
            token, good = body["token"], body["id"]

            cases = [
                ("kills", with_footer(run, kills=claim["kills"] + 3), dict(claim, kills=claim["kills"] + 3)),
                ("digest", with_changed_event(run), claim),
                ("seed", with_header(run, seed=172), claim),
                ("digest", with_header(run, seed=173), dict(claim, seed=173)),
                ("rules", with_header(run, rules="another-build"), claim),
                ("kills", run, dict(claim, kills=claim["kills"] + 1)),
            ]
            submitted = []
            for reason, recording, forged in cases:
                status, body = board.submit("Alice", forged, recording, token)
                check(status == 202, (reason, status, body))
                submitted.append((reason, body["id"]))
            seed_run, seed_claim = record_bot_run(game, folder, daily["seed"], 420, rules)
            status, body = board.submit("Alice", seed_claim, seed_run, token)
            check(status == 202 and body["daily"], body)
            daily_id = body["id"]

            checked = board.wait_checked(good)
            check(checked["status"] == "verified", checked)
            check(board.wait_checked(daily_id)["status"] == "verified", "the daily run was not verified")
            for reason, run_id in submitted:
                result = board.wait_checked(run_id)
                check(result["status"] == "rejected" and result["reason"].startswith(reason + ":"),
                      "expected a rejection for %s, got %s" % (reason, result))
            status, top = board.request("GET", "/api/top/all")
            ids = [r["id"] for r in top["runs"]]
            check(sorted(ids) == sorted([good, daily_id]), "all-time board lists %s" % top)
            check(all(r["verified"] for r in top["runs"]), top)
            status, day = board.request("GET", "/api/top/daily")
            check([r["id"] for r in day["runs"]] == [daily_id], day)
            status, mine = board.request("GET", "/api/players/Alice/runs")
            check(sorted(r["id"] for r in mine["runs"]) == sorted([good, daily_id]), mine)
            status, text = board.request("GET", "/api/runs/%d/recording" % good)
            check(status == 200 and text == run, "the recording comes back as it was sent")
            status, _ = board.request("GET", "/api/runs/%d/recording" % submitted[0][1])
            check(status == 404, "a rejected run's recording is not served")
            # The daily run counts once per token.
            again, again_claim = record_bot_run(game, folder, daily["seed"], 430, rules)
            status, body = board.submit("Alice", again_claim, again, token)
            check(status == 409, (status, body))
            # A retry of the same upload gets the same run back.
            status, body = board.submit("Alice", claim, run, token)
            check(status == 200 and body["id"] == good and body["duplicate"], body)
        finally:
            board.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_identity(ctx):
    """Tokens submit for their own name only; names are checked and escaped."""
    board = Board(ctx.binary, ctx.cluster.create("identity"), {"replayer": ctx.fake}, workers=1)
    try:
        rec, claim = fake_recording(seed=10)
        status, body = board.submit("Bob", claim, rec)
        check(status == 202 and re.fullmatch(r"[0-9a-f]{64}", body["token"]), body)
        bob = body["token"]
        status, body = board.submit("Carol", *fake_args(seed=11))
        check(status == 202, (status, body))
        carol = body["token"]
        check(bob != carol, "each player gets a token of their own")
        rec, claim = fake_recording(seed=12)
        status, body = board.submit("Bob", claim, rec, token=carol)
        check(status == 403, ("a token submitting for another name", status, body))
        status, body = board.submit("Bob", claim, rec)
        check(status == 409, ("a name taken without its token", status, body))
        status, body = board.submit("Bob", claim, rec, token="0" * 64)
        check(status == 401, ("an unknown token", status, body))
        status, body = board.submit("Bob", claim, rec, token="not-a-token")
        check(status == 401, ("a malformed token", status, body))
        for bad in ["", " Dave", "Eve\n", "Zed\x07", "a" * 25, "left\u202eright", "\x7f"]:
            status, body = board.submit(bad, *fake_args(seed=13))
            check(status == 400, ("name %r" % bad, status, body))
        status, body = board.submit("<b>Mallory</b>&", *fake_args(seed=14))
        check(status == 202, body)
        board.wait_checked(body["id"])
        status, page = board.request("GET", "/")
        check("&lt;b&gt;Mallory&lt;/b&gt;&amp;" in page and "<b>Mallory" not in page, "names are shown escaped")
        status, top = board.request("GET", "/api/top/all")
        check("<b>Mallory</b>&" in [r["name"] for r in top["runs"]], top)
        check(bob not in json.dumps(ctx.cluster.sql("identity", "SELECT * FROM board_players")),
              "the database keeps no token in the clear")
        # A web page of another origin may read the API and submit to it
        # (its preflight admits the token's header), never with credentials;
        # the board's own page is not opened to other origins.
        page_origin = {"Origin": "http://127.0.0.1:8740"}
        seen = {}
        status, _ = board.request("OPTIONS", "/api/runs", headers=dict(page_origin, **{
            "Access-Control-Request-Method": "POST",
            "Access-Control-Request-Headers": "authorization, content-type"}), answer_headers=seen)
        check(status == 204 and seen.get("access-control-allow-origin") == "*" and
              seen.get("access-control-allow-methods") == "GET, POST" and
              "Authorization" in seen.get("access-control-allow-headers", "") and
              "access-control-allow-credentials" not in seen, ("the preflight", status, seen))
        for method, path, body in [("GET", "/api/top/all", None), ("POST", "/api/runs", {"name": "Bob"})]:
            seen = {}
            status, _ = board.request(method, path, body, token=bob, headers=page_origin, answer_headers=seen)
            check(seen.get("access-control-allow-origin") == "*" and "access-control-allow-credentials" not in seen,
                  (method, path, status, seen))
        seen = {}
        board.request("GET", "/", headers=page_origin, answer_headers=seen)
        check("access-control-allow-origin" not in seen, ("the board's page", seen))
        status, _ = board.request("OPTIONS", "/", headers=page_origin)
        check(status == 405, ("OPTIONS outside the API", status))
    finally:
        board.stop()


def test_rate_limits(ctx):
    board = Board(ctx.binary, ctx.cluster.create("limits"), {"replayer": ctx.fake, "submits-per-token-per-hour": 3,
                                                             "submits-per-address-per-hour": 5})
    try:
        status, body = board.submit("Frank", *fake_args(seed=1))
        token = body["token"]
        for seed in (2, 3):
            status, body = board.submit("Frank", *fake_args(seed=seed), token=token)
            check(status == 202, body)
        status, body = board.submit("Frank", *fake_args(seed=4), token=token)
        check(status == 429 and "player" in body["error"], (status, body))
        status, body = board.submit("Grace", *fake_args(seed=5))
        check(status == 202, body)
        status, body = board.submit("Grace", *fake_args(seed=6), token=body["token"])
        check(status == 202, body)
        status, body = board.submit("Heidi", *fake_args(seed=7))
        check(status == 429 and "address" in body["error"], (status, body))
    finally:
        board.stop()


def test_bad_uploads(ctx):
    """Malformed and oversized uploads get a clear status; a recording that
    makes the replayer hang, crash or spew is rejected and the worker goes on."""
    conninfo = ctx.cluster.create("uploads")
    board = Board(ctx.binary, conninfo, {"replayer": ctx.fake, "max-recording-kb": 64, "replay-seconds": 2,
                                         "replay-memory-mb": 256}, workers=1)
    try:
        rec, claim = fake_recording()
        cases = [
            (400, b"not json"),
            (400, json.dumps({"name": "Ivan", "recording": rec}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": claim}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": dict(claim, seed=-1), "recording": rec}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": dict(claim, kills="7"), "recording": rec}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": dict(claim, outcome="won"), "recording": rec}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": claim, "recording": "hello\nworld"}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": claim, "recording": rec.replace("seed 1", "seed x")}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": claim, "recording": rec + "\x00"}).encode()),
            (400, json.dumps({"name": "Ivan", "claim": claim,
                              "recording": rec.replace(" rules fake-1", "")}).encode()),
            (413, json.dumps({"name": "Ivan", "claim": claim, "recording": rec + "#" * (70 * 1024)}).encode()),
            (413, b"x" * (600 * 1024)),
        ]
        for expected, raw in cases:
            status, body = board.request("POST", "/api/runs", raw=raw)
            check(status == expected and "error" in body, (expected, status, body, raw[:80]))
        status, body = board.request("GET", "/api/runs")
        check(status == 405, body)
        status, body = board.request("GET", "/api/nothing")
        check(status == 404, body)
        status, body = board.request("GET", "/api/top/daily?day=2027-02-30")
        check(status == 400, body)
        status, body = board.request("GET", "/api/top/all?limit=0")
        check(status == 400, body)
        # Not HTTP at all.
        import socket
        s = socket.create_connection(("127.0.0.1", board.port), timeout=10)
        s.sendall(b"\x16\x03\x01 hello there\r\n\r\n")
        reply = s.recv(4096)
        s.close()
        check(reply.startswith(b"HTTP/1.1 400"), reply[:80])

        status, body = board.submit("Ivan", *fake_args(seed=1))
        token = body["token"]
        bad = {"crash": "replay: the game stopped on signal", "hang": "replay: took longer",
               "spew": "replay: printed more", "memory": "replay:", "events-changed": "digest:",
               "kills 2": "kills:"}
        ids = {}
        for n, (what, reason) in enumerate(bad.items()):
            status, body = board.submit("Ivan", *fake_args(seed=20 + n, extra=[what]), token=token)
            check(status == 202, body)
            ids[what] = body["id"]
        rec, claim = fake_recording(seed=40, rules="fake-0")
        status, body = board.submit("Ivan", claim, rec, token=token)
        ids["other rules"] = body["id"]
        bad["other rules"] = "rules:"
        status, body = board.submit("Ivan", *fake_args(seed=41), token=token)
        last = body["id"]
        for what, run_id in ids.items():
            result = board.wait_checked(run_id, timeout=30)
            check(result["status"] == "rejected" and result["reason"].startswith(bad[what]), (what, result))
        check(board.wait_checked(last)["status"] == "verified", "the worker goes on after bad recordings")
        check(board.process.proc.poll() is None, "the board is still running")
        # The replayer's children are all gone (the hang included).
        left = children_of(board.process.proc.pid)
        check(left == [], "a replay was left running: %s" % left)
    finally:
        board.stop()


def test_database_restart(ctx):
    """The board and its worker carry on after the database restarted."""
    board = Board(ctx.binary, ctx.cluster.create("restart"), {"replayer": ctx.fake}, workers=1)
    try:
        status, body = board.submit("Olga", *fake_args(seed=1))
        token = body["token"]
        check(board.wait_checked(body["id"])["status"] == "verified", "first run")
        ctx.cluster.restart()
        for seed in (2, 3):
            status, body = board.submit("Olga", *fake_args(seed=seed), token=token)
            check(status == 202, ("after a restart", status, body))
            check(board.wait_checked(body["id"], timeout=30)["status"] == "verified", "checked after a restart")
        check(board.process.proc.poll() is None, "the board is still running")
    finally:
        board.stop()


def drain(ctx, workers, runs):
    """runs runs drained by workers worker processes; one of them is killed
    in the middle of a replay. No run is lost and none is checked twice."""
    db = "drain%d" % workers
    conninfo = ctx.cluster.create(db)
    board = Board(ctx.binary, conninfo, {"replayer": ctx.fake, "submits-per-token-per-hour": 100000,
                                         "submits-per-address-per-hour": 100000})
    procs = []
    link = outside = None
    try:
        tokens = {}
        ids = []
        for i in range(runs):
            name = "player%02d" % (i % 20)
            # The first run takes long enough for its worker to be killed mid-replay.
            rec, claim = fake_recording(seed=1000 + i, kills=i % 17,
                                        extra=["sleep-ms %d" % (3000 if i == 0 else 15), "# nonce %d" % i])
            status, body = board.submit(name, claim, rec, token=tokens.get(name))
            check(status == 202, body)
            tokens.setdefault(name, body.get("token"))
            ids.append(body["id"])
        common = ["--database", conninfo, "--replayer", ctx.fake]
        # w0 alone takes the oldest run, the slow one; the others start
        # beside it and take the rest; w0 is killed in the middle of it.
        victim = Process([ctx.binary, "work", "--worker-name", "w0"] + common)
        procs.append(victim)
        m = victim.wait_for(r"w0 checking run (\d+)")
        in_flight = int(m.group(1))
        check(in_flight == ids[0], "w0 took the oldest run first: %s" % m.group(0))
        for w in range(1, workers):
            procs.append(Process([ctx.binary, "work", "--worker-name", "w%d" % w] + common))
        procs[-1].wait_for(r"checking run")
        victim.proc.kill()
        victim.proc.wait()
        deadline = time.time() + 120
        while time.time() < deadline:
            left = int(ctx.cluster.sql(db, "SELECT count(*) FROM board_runs WHERE status = 'queued'")[0][0])
            if left == 0:
                break
            time.sleep(0.2)
        check(left == 0, "%d runs still queued" % left)
        rows = ctx.cluster.sql(db, "SELECT status, count(*) FROM board_runs GROUP BY status")
        check(rows == [["verified", str(runs)]], rows)
        twice = ctx.cluster.sql(db, "SELECT run_id FROM board_checks GROUP BY run_id HAVING count(*) <> 1")
        check(twice == [], "runs checked more or less than once: %s" % twice)
        count = ctx.cluster.sql(db, "SELECT count(*) FROM board_checks")[0][0]
        check(int(count) == runs, count)
        who = ctx.cluster.sql(db, "SELECT worker FROM board_checks WHERE run_id = %d" % in_flight)
        check(who and who[0][0] != "w0", "the run w0 was killed on was checked by another worker: %s" % who)
        by = ctx.cluster.sql(db, "SELECT worker, count(*) FROM board_checks GROUP BY worker ORDER BY worker")
        check(len([w for w, n in by if w != "w0"]) == workers - 1, "every other worker took jobs: %s" % by)
        status, top = board.request("GET", "/api/top/all?limit=5")
        check([r["kills"] for r in top["runs"]] == [16] * 5, top)
        # w0's scratch folder outlived it; the next worker to start sweeps it
        # (and only it: not a live worker's, not a link's target).
        for p in procs[1:]:
            p.stop()
        left = sorted(n for n in os.listdir(SCRATCH) if n.startswith("morvalen-board-worker-"))
        check(len(left) == 1, "the killed worker's scratch folder stays until a worker starts: %s" % left)
        outside = tempfile.mkdtemp(prefix="morvalen-board-outside-")
        open(os.path.join(outside, "worker.lock"), "w").close()
        link = os.path.join(SCRATCH, "morvalen-board-worker-Linked")
        os.symlink(outside, link)
        sweeper = Process([ctx.binary, "work", "--worker-name", "w9"] + common)
        procs.append(sweeper)
        sweeper.wait_for(r"w9 removed 1 scratch folder\(s\) of killed workers")
        check(not os.path.exists(os.path.join(SCRATCH, left[0])), "w0's folder was swept")
        check(os.path.islink(link) and os.path.exists(os.path.join(outside, "worker.lock")), "a link is not followed")
        # w9 sweeps before it makes its own folder: give a slow machine time.
        deadline = time.time() + 30
        while True:
            now = [n for n in os.listdir(SCRATCH)
                   if n.startswith("morvalen-board-worker-") and n != "morvalen-board-worker-Linked"]
            if now or time.time() > deadline:
                break
            time.sleep(0.05)
        check(len(now) == 1, "w9 has its own folder: %s" % now)
    finally:
        for p in procs:
            p.stop()
        board.stop()
        # The link and its target go whatever happened, so that the next
        # drain starts from a clean scratch root.
        if link and os.path.islink(link):
            os.unlink(link)
        if outside:
            shutil.rmtree(outside, ignore_errors=True)


def test_drain_two(ctx):
    drain(ctx, 2, 200)


def test_drain_four(ctx):
    drain(ctx, 4, 300)


def test_game_submits_after_board_was_down(ctx):
    """The game queues a finished session while the board is down and sends
    it on a later launch; the board lists it once a worker replayed it."""
    import socket
    folder = tempfile.mkdtemp(prefix="morvalen-board-game-")
    data = os.path.join(folder, "data")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    try:
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        url = "http://127.0.0.1:%d" % port
        first = subprocess.run([ctx.game, "--headless", "--autoplay", "--seed", "171", "--frames", "900",
                                "--data-dir", data, "--server", url, "--name", "Zed", "--json", "--digest"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        check(first.returncode == 0, first.stderr[-2000:])
        check("stays queued" in first.stderr, first.stderr[-2000:])
        with open(os.path.join(data, "online.json")) as f:
            state = json.load(f)
        check(state["server"] == url and state["name"] == "Zed" and len(state["pending"]) == 1, state)
        check(state["token"] == "", "no token before the board answered")
        header = state["pending"][0]["recording"].split("\n")[0].split()
        rules = header[header.index("rules") + 1]
        board = Board(ctx.binary, ctx.cluster.create("game"), game_settings(ctx, rules=rules), workers=1, port=port)
        try:
            # A later launch that plays no run: the queue goes out by itself.
            again = subprocess.run([ctx.game, "--headless", "--frames", "30", "--data-dir", data], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            check(again.returncode == 0 and "stays queued" not in again.stderr, again.stderr[-2000:])
            with open(os.path.join(data, "online.json")) as f:
                state = json.load(f)
            check(state["pending"] == [] and re.fullmatch(r"[0-9a-f]{64}", state["token"]), state)
            run_id = state["sent"][0]["id"]
            result = board.wait_checked(run_id)
            check(result["status"] == "verified" and result["name"] == "Zed", result)
            status, top = board.request("GET", "/api/players/Zed/runs")
            check([r["id"] for r in top["runs"]] == [run_id], top)
        finally:
            board.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_player_runs(ctx):
    """A player's own token shows all their runs with their state (queued,
    verified, rejected with its reason); anyone else sees the listed ones."""
    db = "players"
    conninfo = ctx.cluster.create(db)
    board = Board(ctx.binary, conninfo, {"replayer": ctx.fake})
    worker = None
    try:
        status, body = board.submit("Gina", *fake_args(seed=21, kills=4))
        check(status == 202, body)
        gina = body["token"]
        good = body["id"]
        rec, claim = fake_recording(seed=22, kills=6)
        status, body = board.submit("Gina", dict(claim, kills=9), rec, token=gina)
        check(status == 202, body)
        tampered = body["id"]
        status, body = board.submit("Hal", *fake_args(seed=23))
        hal = body["token"]
        status, mine = board.request("GET", "/api/players/Gina/runs", token=gina)
        check(status == 200 and mine["own"] and [(r["id"], r["status"]) for r in mine["runs"]] ==
              [(tampered, "queued"), (good, "queued")], (status, mine))
        worker = Process([ctx.binary, "work", "--database", conninfo, "--replayer", ctx.fake, "--worker-name", "wp"])
        board.wait_checked(good)
        board.wait_checked(tampered)
        worker.stop()
        status, body = board.submit("Gina", *fake_args(seed=24), token=gina)
        later = body["id"]
        status, mine = board.request("GET", "/api/players/Gina/runs", token=gina)
        rows = [(r["id"], r["status"], r.get("reason")) for r in mine["runs"]]
        check(rows[0] == (later, "queued", None) and rows[2] == (good, "verified", None), rows)
        check(rows[1][:2] == (tampered, "rejected") and "kills" in (rows[1][2] or ""), rows)
        check([r["verified"] for r in mine["runs"]] == [False, False, True], mine)
        # Without the token (or with someone else's) only the listed run.
        status, public = board.request("GET", "/api/players/Gina/runs")
        check(status == 200 and not public["own"] and [r["id"] for r in public["runs"]] == [good] and
              "reason" not in public["runs"][0], public)
        status, body = board.request("GET", "/api/players/Gina/runs", token=hal)
        check(status == 403, ("another player's token", status, body))
        for token in ["0" * 64, "not-a-token"]:
            status, body = board.request("GET", "/api/players/Gina/runs", token=token)
            check(status == 401, ("token %r" % token, status, body))
        status, body = board.request("GET", "/api/players/Gina/runs", headers={"Authorization": "Basic x"})
        check(status == 401, ("not a bearer", status, body))
        status, body = board.request("GET", "/api/players/%s/runs" % urllib.parse.quote("No One"))
        check(status == 200 and body["runs"] == [], (status, body))
    finally:
        if worker:
            worker.stop()
        board.stop()


TESTS = [test_identity, test_player_runs, test_rate_limits, test_bad_uploads, test_database_restart, test_drain_two, test_drain_four, test_real_runs,
         test_game_submits_after_board_was_down]


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--board", required=True)
    parser.add_argument("--fake", required=True)
    parser.add_argument("--game")
    parser.add_argument("--only", action="append")
    parser.add_argument("--sanitized-game", action="store_true", help="the game is a sanitizer build")
    args = parser.parse_args()
    bindir = find_pg_bin()
    if not bindir:
        print("SKIPPED: no PostgreSQL server binaries (initdb, pg_ctl); install the postgresql package")
        return SKIP
    if os.getuid() == 0:
        try:
            pwd.getpwnam("nobody")
        except KeyError:
            print("SKIPPED: running as root and there is no user 'nobody' to run PostgreSQL as")
            return SKIP
    ctx = Context()
    ctx.binary, ctx.fake, ctx.game = args.board, args.fake, args.game
    ctx.sanitized = args.sanitized_game
    ctx.cluster = Cluster(bindir)
    global SCRATCH
    SCRATCH = tempfile.mkdtemp(prefix="morvalen-board-scratch-")
    failed = passed = 0
    try:
        ctx.cluster.start()
        for test in TESTS:
            if args.only and test.__name__ not in args.only:
                continue
            if test in (test_real_runs, test_game_submits_after_board_was_down) and not ctx.game:
                print("skipped %s: no --game" % test.__name__)
                continue
            started = time.time()
            try:
                test(ctx)
                passed += 1
                print("ok %s (%.1f s)" % (test.__name__, time.time() - started))
            except Exception as e:  # noqa: BLE001 - report every failure and go on
                failed += 1
                print("FAILED %s: %s" % (test.__name__, e))
            sys.stdout.flush()
    finally:
        ctx.cluster.stop()
        shutil.rmtree(SCRATCH, ignore_errors=True)
    print("board: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
