#!/usr/bin/env python3
"""The shared board's figures (a benchmark: it reports, it never fails CI).

  * verified runs per second per worker core: real bot runs of the game,
    replayed by the board's workers;
  * the same queue drained by 1, 2 and 4 worker processes;
  * requests per second of the top-runs queries with 100k runs stored.

usage (from the worktree root, after bash scripts/build.sh):
  python3 bench/server/board_bench.py [--runs 48] [--frames 1500] [--seconds 5]
It starts a PostgreSQL of its own in a scratch folder (as scripts/test.sh's
board test does) and stops it at the end.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "server", "tests"))
import board_test as bt  # noqa: E402


def drain(cluster, board_bin, game, rules, uploads, workers, name):
    conninfo = cluster.create(name)
    board = bt.Board(board_bin, conninfo, {"replayer": game, "rules": rules, "submits-per-token-per-hour": 1000000,
                                           "submits-per-address-per-hour": 1000000})
    procs = []
    try:
        tokens = {}
        for player, claim, recording in uploads:
            status, body = board.submit(player, claim, recording, tokens.get(player))
            assert status == 202, body
            tokens.setdefault(player, body.get("token"))
        started = time.time()
        procs = [bt.Process([board_bin, "work", "--database", conninfo, "--replayer", game, "--rules", rules,
                             "--worker-name", "w%d" % i]) for i in range(workers)]
        while int(cluster.sql(name, "SELECT count(*) FROM board_runs WHERE status = 'queued'")[0][0]) > 0:
            time.sleep(0.05)
        seconds = time.time() - started
        verified = int(cluster.sql(name, "SELECT count(*) FROM board_runs WHERE status = 'verified'")[0][0])
        replay_ms = float(cluster.sql(name, "SELECT avg(replay_ms) FROM board_checks")[0][0])
        twice = cluster.sql(name, "SELECT count(*) FROM (SELECT run_id FROM board_checks GROUP BY run_id "
                                  "HAVING count(*) > 1) t")[0][0]
        return {"workers": workers, "runs": len(uploads), "verified": verified, "seconds": round(seconds, 2),
                "runs_per_second": round(len(uploads) / seconds, 2), "replay_ms_mean": round(replay_ms, 1),
                "checked_twice": int(twice)}
    finally:
        for p in procs:
            p.stop()
        board.stop()


def top_queries(cluster, board_bin, load_bin, seconds, threads):
    name = "top100k"
    conninfo = cluster.create(name)
    # The board makes its tables; then 100k verified runs by 2000 players,
    # 2000 of them today's daily runs.
    subprocess.run([board_bin, "init-db", "--database", conninfo], check=True)
    cluster.sql(name, "INSERT INTO board_players (name, token_hash) "
                      "SELECT 'player' || i, md5(i::text) FROM generate_series(1, 2000) i")
    cluster.sql(name, """
        INSERT INTO board_runs (player_id, address, day, daily, seed, outcome, floor, kills, gold, digest, rules,
                                version, recording, upload_sha256, status, checked_at, checked_by)
        SELECT 1 + i % 2000, '127.0.0.1', (now() AT TIME ZONE 'UTC')::date - (CASE WHEN i <= 2000 THEN 0 ELSE i % 30 END),
               i <= 2000, i, 'died', i % 9, (i * 7919) % 500, i % 300, md5(i::text), 'r', '0.1',
               'morvalen-replay 1 seed ' || i, md5('u' || i), 'verified', now(), 'bench'
        FROM generate_series(1, 100000) i""")
    cluster.sql(name, "ANALYZE")
    stored = int(cluster.sql(name, "SELECT count(*) FROM board_runs")[0][0])
    board = bt.Board(board_bin, conninfo, {"threads": threads})
    out = {"runs_stored": stored, "server_threads": threads, "client_connections": threads * 2}
    try:
        for label, target in (("top_all", "/api/top/all?limit=20"), ("top_daily", "/api/top/daily?limit=20"),
                              ("player_runs", "/api/players/player7/runs?limit=20")):
            r = subprocess.run([load_bin, "127.0.0.1", str(board.port), target, str(threads * 2), str(seconds)],
                               stdout=subprocess.PIPE, text=True, check=True)
            out[label] = json.loads(r.stdout)
    finally:
        board.stop()
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=48, help="runs in the queue of the drain figures")
    parser.add_argument("--frames", type=int, default=1500, help="frames of each bot run")
    parser.add_argument("--seconds", type=float, default=5, help="seconds of each request figure")
    parser.add_argument("--threads", type=int, default=4, help="the board's HTTP threads")
    args = parser.parse_args()
    board_bin = os.path.join(args.build, "server", "morvalen-board")
    game = os.path.join(args.build, "app", "morvalen")
    load_bin = os.path.join(args.build, "bench", "server", "board_load")
    bindir = bt.find_pg_bin()
    if not bindir:
        print("no PostgreSQL server binaries; install the postgresql package")
        return 1
    named = bt.game_version(game)
    rules = named[0] if named else "morvalen-bench-rules"
    cluster = bt.Cluster(bindir)
    folder = tempfile.mkdtemp(prefix="morvalen-board-bench-")
    figures = {"cores": os.cpu_count()}
    try:
        cluster.start()
        distinct = 12
        recordings = [bt.record_bot_run(game, folder, 500 + s, args.frames, rules) for s in range(distinct)]
        game_seconds = args.frames / 60.0
        uploads = []
        for i in range(args.runs):
            recording, claim = recordings[i % distinct]
            uploads.append(("bench%d" % (i // distinct), claim, recording))
        figures["run_game_seconds"] = round(game_seconds, 1)
        figures["drain"] = [drain(cluster, board_bin, game, rules, uploads, w, "drain%d" % w) for w in (1, 2, 4)]
        one = figures["drain"][0]
        figures["verified_runs_per_second_per_worker_core"] = one["runs_per_second"]
        figures["replay_speed_x_real_time"] = round(game_seconds / (one["replay_ms_mean"] / 1000.0), 1)
        figures["top_queries"] = top_queries(cluster, board_bin, load_bin, args.seconds, args.threads)
    finally:
        cluster.stop()
        subprocess.run(["rm", "-rf", folder])
    print(json.dumps(figures, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
