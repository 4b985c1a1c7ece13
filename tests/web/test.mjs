// The web page in headless Chromium, played with real clicks, served by
// scripts/serve-web.py from a copy of the built page:
//   the sound is suspended until the first tap and plays after it; the page's
//   sound button mutes it;
//   the menu appears and looks like the native game's frame; the view is
//   drawn at its own size and scaled by whole pixels, and the frame work is
//   measured at three page sizes (the figures line);
//   "Play" opens the mission window, "START" starts a run, a tap moves the girl;
//   a reload mid-run keeps what leaving the run keeps, and the store;
//   a second tab is refused and can take over;
//   the page starts offline after one visit and takes a new build when one
//   is served; the manifest, icons and precompressed files are there;
//   without IndexedDB the game plays and says so; a failed download shows
//   "Retry"; a phone's view fills its width and plays with a finger;
//   with a native build (and PostgreSQL installed): a run played in the
//   page goes to a shared board started here, is listed only once a worker
//   replayed it, and shows as verified on the "(everyone)" tab.
// Usage: node test.mjs <page dir> <reference dir> [<native build dir>]
// The reference dir holds the native headless screenshots (tests/web/run.sh
// makes them): menu.png, mission.png, run.png. MORVALEN_WEB_PORT picks the
// server's port (default: any free one).
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { get } from 'node:http';
import { readFile, writeFile, mkdir, mkdtemp, copyFile, readdir, rm, unlink } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync, gzipSync } from 'node:zlib';

const [pageDir, refDir, nativeDir] = process.argv.slice(2);
if (!pageDir || !refDir) {
  console.error('usage: node test.mjs <page dir> <reference dir>');
  process.exit(2);
}
const outDir = join(refDir, 'browser');
await mkdir(outDir, { recursive: true });

// The design view is 240 x 350; the page is twice that, so the game must
// scale it by a whole 2 and the canvas pixels map back by halving.
const DESIGN = { w: 240, h: 350 };
const SCALE = 2;
const VIEW = { width: DESIGN.w * SCALE, height: DESIGN.h * SCALE };
// Buttons, in design pixels from the top left (as on the native screenshots).
const PLAY = { x: 120, y: 262 };
const START = { x: 175, y: 262 };
const SEED = { x: 175, y: 333 };
// The HUD's pause button ("II"), top right.
const PAUSE = { x: 227, y: 14 };

// --- the page, served by the project's own script on 127.0.0.1 -------------
// A copy, so that a new build can be served in its place.
const served = await mkdtemp(join(tmpdir(), 'morvalen-page-'));
for (const name of await readdir(pageDir)) {
  if (/^(morvalen\.|sw\.js|manifest\.webmanifest|favicon\.png|icon-\d+\.png)/.test(name))
    await copyFile(join(pageDir, name), join(served, name));
}
const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const server = spawn('python3', [join(repo, 'scripts', 'serve-web.py'), served, '--port', process.env.MORVALEN_WEB_PORT || '0'],
                     { env: { ...process.env, MORVALEN_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((resolve, reject) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(text);
    if (m) resolve(m[1]);
  });
  server.on('exit', (code) => reject(new Error('serve-web.py ended (' + code + ')')));
});
const url = `${origin}/morvalen.html`;
// A JSON answer of a server on 127.0.0.1 (the shared board's API).
const getJson = (address) => new Promise((resolve, reject) => {
  get(address, (res) => {
    let text = '';
    res.on('data', (c) => { text += c; });
    res.on('end', () => {
      try { resolve({ status: res.statusCode, body: JSON.parse(text) }); } catch (e) { resolve({ status: res.statusCode, body: text }); }
    });
  }).on('error', reject);
});
// The lines a child process prints, and a wait for one of them.
function linesOf(child) {
  const lines = [];
  let part = '';
  child.stdout.on('data', (d) => {
    part += d;
    const all = part.split('\n');
    part = all.pop();
    lines.push(...all);
  });
  return lines;
}
async function waitLine(lines, re, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = lines.find((l) => re.test(l));
    if (line) return line;
    if (Date.now() > end) throw new Error('no line ' + re + ' in time');
    await new Promise((r) => setTimeout(r, 100));
  }
}
// A raw answer of the server (no decoding), for the precompressed files.
const fetchRaw = (path, headers) => new Promise((resolve, reject) => {
  get(origin + path, { headers }, (res) => {
    const parts = [];
    res.on('data', (c) => parts.push(c));
    res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
  }).on('error', reject);
});

const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  // WebGL through SwiftShader; audio as a real browser has it: suspended
  // until the user does something (this policy holds Web Audio back in
  // headless Chromium, "user-gesture-required" does not).
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=document-user-activation-required'],
});
let exitCode = 0;
let boardHelper = null;
let boardPage = null;
const outside = [];
const errors = [];
// Nothing may leave 127.0.0.1.
async function guard(context) {
  await context.route('**/*', (route) => {
    const u = new URL(route.request().url());
    if (u.hostname !== '127.0.0.1' && u.protocol !== 'data:') {
      outside.push(u.href);
      return route.abort();
    }
    return route.continue();
  });
}
// Every console line of a page, kept (the first checks must not evaluate
// anything in the page: an evaluation counts as a user gesture).
function listen(p, log) {
  p.on('console', (m) => {
    log.push(m.text());
    if (/\] E |^Uncaught|Aborted/.test(m.text())) errors.push(m.text());
  });
  p.on('pageerror', (e) => errors.push('page error: ' + e.message));
}
async function waitLog(log, re, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = log.find((l) => re.test(l));
    if (line) return line;
    if (Date.now() > end) throw new Error('no log line ' + re + ' in time');
    await new Promise((r) => setTimeout(r, 50));
  }
}
// The board line of the run of a seed: "run", the board, the date, kills,
// floor, seed, then won or lost, the time and the gold.
const runOfSeed = (board, seed) =>
  board.split('\n').find((l) => { const f = l.split('\t'); return f[0] === 'run' && f[5] === seed; }) || '';
const running = (p, frames = 1) => p.waitForFunction((n) => window.Module && Module.morvalenRunning &&
                                                     Module.morvalenFrame >= n, frames, { timeout: 60000 });
try {
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1 });
  await guard(context);
  // A blank page to compare pictures in, in a window of its own.
  const lab = await (await browser.newContext()).newPage();
  let page = await context.newPage();
  let touch = false;
  const log = [];
  listen(page, log);

  const frame = () => page.evaluate(() => (window.Module && Module.morvalenFrame) || 0);
  async function waitFrames(n) {
    const target = (await frame()) + n;
    await page.waitForFunction((t) => (Module.morvalenFrame || 0) >= t, target, { timeout: 30000 });
  }
  // The canvas as the player sees it, brought back to design pixels.
  async function shot(name) {
    const v = await view();
    const png = await page.screenshot({ clip: { x: v.left, y: v.top, width: DESIGN.w * v.scale, height: DESIGN.h * v.scale } });
    await writeFile(join(outDir, name + '.png'), png);
    return 'data:image/png;base64,' + png.toString('base64');
  }
  async function reference(name) {
    return 'data:image/png;base64,' + (await readFile(join(refDir, name + '.png'))).toString('base64');
  }
  // Mean absolute difference (0..255 over RGB) of two pictures inside a
  // design rectangle, both scaled to the design size first, compared by
  // small blocks.
  async function difference(a, b, rect = { x: 0, y: 0, w: DESIGN.w, h: DESIGN.h }) {
    return compare(a, b, rect, 'difference');
  }
  // The correlation (-1..1) of the two pictures' block brightness inside a
  // rectangle: the same drawing under another colour grading still scores
  // near 1.
  async function likeness(a, b, rect) {
    return compare(a, b, rect, 'likeness');
  }
  async function compare(a, b, rect, how) {
    return lab.evaluate(async ({ a, b, rect, design, how }) => {
      async function pixels(src) {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = design.w;
        c.height = design.h;
        const g = c.getContext('2d');
        g.imageSmoothingEnabled = false;
        g.drawImage(img, 0, 0, design.w, design.h);
        return g.getImageData(rect.x, rect.y, rect.w, rect.h).data;
      }
      const [p, q] = [await pixels(a), await pixels(b)];
      // Over 4 x 4 blocks: text drawn at the page's scale has other glyph
      // pixels than at the native one, but the same ink in each block.
      const B = 4;
      if (how === 'likeness') {
        const lp = [], lq = [];
        for (let by = 0; by + B <= rect.h; by += B) {
          for (let bx = 0; bx + B <= rect.w; bx += B) {
            let sp = 0, sq = 0;
            for (let y = by; y < by + B; ++y)
              for (let x = bx; x < bx + B; ++x) {
                const i = (y * rect.w + x) * 4;
                sp += 0.3 * p[i] + 0.59 * p[i + 1] + 0.11 * p[i + 2];
                sq += 0.3 * q[i] + 0.59 * q[i + 1] + 0.11 * q[i + 2];
              }
            lp.push(sp);
            lq.push(sq);
          }
        }
        const mean = (v) => v.reduce((s, x) => s + x, 0) / v.length;
        const [mp, mq] = [mean(lp), mean(lq)];
        let cov = 0, vp = 0, vq = 0;
        for (let i = 0; i < lp.length; ++i) {
          cov += (lp[i] - mp) * (lq[i] - mq);
          vp += (lp[i] - mp) ** 2;
          vq += (lq[i] - mq) ** 2;
        }
        return vp && vq ? cov / Math.sqrt(vp * vq) : 0;
      }
      let sum = 0, blocks = 0;
      for (let by = 0; by + B <= rect.h; by += B) {
        for (let bx = 0; bx + B <= rect.w; bx += B) {
          for (let c = 0; c < 3; ++c) {
            let sp = 0, sq = 0;
            for (let y = by; y < by + B; ++y)
              for (let x = bx; x < bx + B; ++x) {
                sp += p[(y * rect.w + x) * 4 + c];
                sq += q[(y * rect.w + x) * 4 + c];
              }
            sum += Math.abs(sp - sq) / (B * B);
          }
          ++blocks;
        }
      }
      return sum / blocks / 3;
    }, { a, b, rect, design: DESIGN, how });
  }
  // The view is the canvas: the page scales it and centres it.
  async function view() {
    const box = await page.locator('#canvas').boundingBox();
    return { scale: box.width / DESIGN.w, left: box.x, top: box.y };
  }
  async function tap(at) {
    const { scale, left, top } = await view();
    if (touch) await page.touchscreen.tap(left + at.x * scale, top + at.y * scale);
    else await page.mouse.click(left + at.x * scale, top + at.y * scale);
  }

  // 1. The sound: the game opens it suspended, as the browser allows no
  // sound before the user does something, and it plays from the first tap,
  // resumed inside that tap's own handler. Nothing is evaluated in the page
  // before that tap.
  const loadStart = Date.now();
  await page.goto(url);
  const firstSound = await waitLog(log, /\[web\] I sound: (suspended|playing)/);
  await waitLog(log, /\[web\] I frame timing/);
  figures.msToMenu = Date.now() - loadStart;
  check(/suspended/.test(firstSound), `the sound is suspended before the first tap (${firstSound})`);
  // The view at 480 x 700 is the page at scale 2: "Play" is where it is on
  // the native screenshot, doubled.
  await page.mouse.click(PLAY.x * SCALE, PLAY.y * SCALE);
  const nowPlaying = await waitLog(log, /\[web\] I sound: playing/, 10000).catch(() => 'never');
  const wokenBy = await page.evaluate(() => Module.morvalenAudioWokenBy || 'nothing');
  check(nowPlaying !== 'never' && /pointerdown|mousedown/.test(wokenBy),
        `the sound plays after the first tap, resumed in its ${wokenBy} handler (${nowPlaying})`);
  await waitFrames(90);
  // The page's sound button mutes it and brings it back.
  const soundState = () => page.evaluate(() => [Module.morvalenAudio,
    Object.values(AL.contexts).map((c) => c.audioCtx.state).join(',')].join(' / '));
  await page.click('#sound');
  await waitFrames(10);
  const muted = await soundState();
  const pressed = () => page.evaluate(() => document.getElementById('sound').getAttribute('aria-pressed'));
  const mutedButton = await pressed();
  await page.click('#sound');
  await waitFrames(10);
  const unmuted = await soundState();
  check(muted === 'muted / suspended' && unmuted === 'playing / running',
        `the page's sound button mutes the game and brings its sound back (${muted}; ${unmuted})`);
  // It is the game's own mute: M (the game's key) turns it off and on, and
  // the button shows it.
  await page.keyboard.press('m');
  await waitFrames(10);
  const byKey = [await soundState(), await pressed()].join(' / ');
  await page.keyboard.press('m');
  await waitFrames(10);
  const backByKey = [await soundState(), await pressed()].join(' / ');
  check(mutedButton === 'false' && byKey === 'muted / suspended / false' && backByKey === 'playing / running / true',
        `the game's mute (M) is the page's sound button (${byKey}; ${backByKey})`);

  // 2. The mission window "Play" opened.
  const loadingHidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
  check(loadingHidden === 'none', 'the loading bar goes once the game runs');
  const mission = await shot('mission');
  const nativeMission = await reference('mission');
  const nativeMenu = await reference('menu');
  for (const [what, rect] of [
    ['START', { x: 142, y: 242, w: 68, h: 40 }],
    ['Back', { x: 142, y: 294, w: 68, h: 20 }],
  ]) {
    const d = await difference(mission, nativeMission, rect);
    const fromMenu = await difference(mission, nativeMenu, rect);
    check(d < 8 && fromMenu > 2 * d,
          `"Play" opens the mission window: ${what} (differs by ${d.toFixed(1)}, from the menu by ${fromMenu.toFixed(1)})`);
  }
  // Back to the menu, to look at it and to time it.
  await tap({ x: 175, y: 304 });
  await waitFrames(120);

  // 3. The menu, drawn once at the view's own size; the page scales the
  // canvas by whole pixels, centred, with nearest sampling.
  const menu = await shot('menu');
  const title = { x: 20, y: 40, w: 200, h: 72 };
  const titleLikeness = await likeness(menu, nativeMenu, title);
  check(titleLikeness > 0.9, `the menu looks like the native one: title (likeness ${titleLikeness.toFixed(3)})`);
  for (const [what, rect, most] of [
    ['"Play"', { x: 60, y: 243, w: 120, h: 38 }, 8],
    ['whole', undefined, 20],
  ]) {
    const d = await difference(menu, nativeMenu, rect);
    check(d < most, `the menu looks like the native one: ${what} (mean difference ${d.toFixed(1)})`);
  }
  const blank = 'data:image/png;base64,' +
    (await lab.evaluate(({ w, h }) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.fillStyle = '#000';
      g.fillRect(0, 0, w, h);
      return c.toDataURL('image/png').split(',')[1];
    }, DESIGN));
  check((await difference(menu, blank)) > 20, 'the menu is not a blank canvas');
  // The frame work at three page sizes: the canvas keeps the view's pixels,
  // so the work stays the same. Each size waits for two fresh reports.
  const layout = () => page.evaluate(() => {
    const c = Module.canvas, r = c.getBoundingClientRect(), st = getComputedStyle(c);
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top,
             pageW: innerWidth, pageH: innerHeight, sampling: st.imageRendering };
  });
  for (const [w, h, scale] of [[480, 700, 2], [1280, 800, 2], [1920, 1080, 3]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.evaluate(() => { window.timingSeen = Module.morvalenFrameTiming; });
    for (let i = 0; i < 2; ++i) {
      await page.waitForFunction(() => Module.morvalenFrameTiming !== window.timingSeen, null, { timeout: 10000 });
      await page.evaluate(() => { window.timingSeen = Module.morvalenFrameTiming; });
    }
    const t = await page.evaluate(() => Module.morvalenFrameTiming);
    figures[`menuWorkMs_${w}x${h}`] = Number(t.workMs.toFixed(2));
    figures[`menuMaxWorkMs_${w}x${h}`] = Number(t.maxWorkMs.toFixed(2));
    const l = await layout();
    check(l.w === DESIGN.w && l.h === DESIGN.h && l.cssW === DESIGN.w * scale && l.cssH === DESIGN.h * scale &&
          Math.abs(l.left - (w - l.cssW) / 2) <= 1 && Math.abs(l.top - (h - l.cssH) / 2) <= 1 && l.sampling === 'pixelated',
          `at ${w} x ${h} the view is drawn at 240 x 350 and shown at a whole ${scale}, centred and crisp ` +
          `(${l.w} x ${l.h} shown at ${l.cssW} x ${l.cssH}, ${l.sampling})`);
    if (w === 1920) await shot('menu-1920x1080');
  }
  await page.setViewportSize(VIEW);
  await waitFrames(10);

  // 4. "START" starts a run: the HUD (her face, the life bar, "Lobby") is up.
  await tap(PLAY);
  await waitFrames(90);
  // The seed is typed into the engine's text field ("a" is refused).
  await tap(SEED);
  await waitFrames(10);
  await page.keyboard.type('12a345');
  await waitFrames(5);
  await page.keyboard.press('Enter');
  await waitFrames(60);
  const typed = log.find((l) => /\[menu\] I seed \d+ chosen/.test(l)) || 'nothing chosen';
  await tap(START);
  await waitFrames(180);
  const runSeed = log.find((l) => /run of \d+ floors, seed/.test(l)) || 'no run';
  check(/seed 12345 chosen/.test(typed) && /seed 12345,/.test(runSeed),
        `a seed typed in the mission window plays (${typed}; ${runSeed})`);
  const run = await shot('run');
  const nativeRun = await reference('run');
  for (const [what, rect] of [
    ['her face', { x: 12, y: 12, w: 32, h: 32 }],
    ['the life bar', { x: 60, y: 29, w: 96, h: 8 }],
  ]) {
    const d = await difference(run, nativeRun, rect);
    const fromMission = await difference(run, mission, rect);
    check(d < 10 && fromMission > 2 * d,
          `"START" starts a run: ${what} (differs by ${d.toFixed(1)}, from the mission window by ${fromMission.toFixed(1)})`);
  }

  // 5. A tap away from her: she runs there and the camera follows, so the
  // floor moves far more than in the same time without a tap.
  const world = { x: 0, y: 60, w: DESIGN.w, h: DESIGN.h - 60 };
  const before = await shot('run-idle-1');
  await waitFrames(90);
  const idle = await shot('run-idle-2');
  await tap({ x: 200, y: 100 });
  await waitFrames(90);
  const moved = await shot('run-moved');
  const idleDiff = await difference(before, idle, world);
  const movedDiff = await difference(idle, moved, world);
  check(movedDiff > 5 && movedDiff > 3 * idleDiff,
        `a tap moves the girl (floor changed by ${movedDiff.toFixed(1)}, idle ${idleDiff.toFixed(1)})`);
  // P and the HUD's "II" pause the run (the page's own buttons keep clear
  // of it), Escape resumes; Tab opens the floor map and closes it.
  const clear = await page.evaluate(({ x, y }) => {
    const r = Module.canvas.getBoundingClientRect(), s = r.width / 240;
    const at = document.elementFromPoint(r.left + x * s, r.top + y * s);
    return at === Module.canvas ? 'the view' : at.id || at.tagName;
  }, PAUSE);
  const pauses = () => log.filter((l) => /\[game\] I paused/.test(l)).length;
  const panel = { x: 40, y: 100, w: 160, h: 150 };
  const unpaused = await shot('run-unpaused');
  await page.keyboard.press('p');
  await waitFrames(30);
  const byP = [pauses(), await difference(unpaused, await shot('run-paused'), panel)];
  await page.keyboard.press('p');
  await waitFrames(20);
  await tap(PAUSE);
  await waitFrames(30);
  const byButton = pauses();
  await page.keyboard.press('Escape');
  await waitFrames(20);
  check(clear === 'the view' && byP[0] === 1 && byP[1] > 10 && byButton === 2,
        `P and the HUD's "II" pause the run (under "II": ${clear}; paused ${byButton} times, the window ` +
        `changed the view by ${byP[1].toFixed(1)})`);
  {
    const closed = await shot('run-no-map');
    await page.keyboard.press('Tab');
    await waitFrames(20);
    const mapped = await difference(closed, await shot('run-map'), panel);
    await page.keyboard.press('Tab');
    await waitFrames(20);
    const shut = await difference(closed, await shot('run-map-shut'), panel);
    check(mapped > 10 && shut < mapped / 2, `Tab opens the floor map and closes it (${mapped.toFixed(1)}; ${shut.toFixed(1)})`);
  }
  await waitFrames(130);
  figures.runTiming = await page.evaluate(() => Module.morvalenFrameTiming);

  // 6. A reload mid-run keeps what leaving the run keeps: the page's hide
  // and unload handlers save it and write it to IndexedDB before the page
  // goes. The run's line on the board is written by nothing else.
  const seed = /run of \d+ floors, seed (-?\d+)/.exec(await waitLog(log, /run of \d+ floors, seed/))[1];
  const storeBefore = await page.evaluate(() => Array.from(FS.readFile('/store/store.dat')));
  // Muted with the page's button before the reload: the setting is stored
  // with the game's, so the page comes back muted.
  await page.click('#sound');
  await waitFrames(5);
  const marker = String(Date.now());
  await page.evaluate((m) => FS.writeFile('/store/web-test-marker', m), marker);
  log.length = 0;
  await page.reload();
  await running(page);
  const after = await page.evaluate(() => {
    const read = (p) => (FS.analyzePath(p).exists ? FS.readFile(p, { encoding: 'utf8' }) : '');
    return { board: read('/store/leaderboard.txt'), marker: read('/store/web-test-marker'),
             store: FS.analyzePath('/store/store.dat').exists ? FS.readFile('/store/store.dat').length : 0 };
  });
  const runLine = runOfSeed(after.board, seed);
  check(runLine !== '', `a reload mid-run keeps the run: its board line "${runLine.replace(/\t/g, ' ')}"`);
  check(!log.some((l) => l.includes('starting empty')) && after.store > 0,
        `after a reload the game finds its store (${after.store} bytes)`);
  check(after.marker === marker, 'after a reload the store folder holds what was in it as the page went');
  await running(page, 30);
  const mutedAfter = await page.evaluate(() => [document.getElementById('sound').getAttribute('aria-pressed'),
                                                !!Module.morvalenMuted].join(' / '));
  check(mutedAfter === 'false / true', `the page's sound button is kept with the game's settings (${mutedAfter})`);
  await page.click('#sound');
  const goldOf = (bytes) => {
    // The store file: a 24-byte header, then per entry a 32-bit key size,
    // the key, a 32-bit value size, the value. Gold ("2") of up to three
    // digits is four bytes, kept as they are under Base64.
    const b = Uint8Array.from(bytes);
    const v = new DataView(b.buffer);
    for (let o = 24; o + 4 <= b.length;) {
      const k = v.getUint32(o, true);
      const key = String.fromCharCode(...b.slice(o + 4, o + 4 + k));
      o += 4 + k;
      const n = v.getUint32(o, true);
      const value = String.fromCharCode(...b.slice(o + 4, o + 4 + n));
      o += 4 + n;
      if (key === '2') return Buffer.from(value, 'base64').toString('latin1').replace(/\0+$/, '');
    }
    return '';
  };
  // A new player's store holds no gold until it is first committed.
  const goldThen = goldOf(storeBefore) || 'g0';
  const goldNow = goldOf(await page.evaluate(() => Array.from(FS.readFile('/store/store.dat'))));
  check(/^g\d+$/.test(goldNow) && goldNow === goldThen, `the gold she had is kept (${goldNow}; ${goldThen} before the reload)`);

  // 7. The page is an installable app: manifest, icons, favicon, and a
  // service worker that controls the page after the first visit.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const i of m.icons) {
      const r = await fetch(new URL(i.src, link.href));
      const img = new Image();
      img.src = URL.createObjectURL(await r.blob());
      await img.decode();
      icons.push(`${i.sizes}:${r.status}:${img.naturalWidth}x${img.naturalHeight}`);
    }
    const fav = await fetch(document.querySelector('link[rel=icon]').href);
    return { name: m.name, display: m.display, icons: icons.join(' '), favicon: fav.status + ' ' + fav.headers.get('content-type') };
  });
  check(manifest.name === 'Morvalen' && manifest.icons === '192x192:200:192x192 512x512:200:512x512' &&
        manifest.favicon === '200 image/png',
        `the manifest names the game and its icons (${JSON.stringify(manifest)})`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const c = await caches.open(names.find((n) => n.startsWith('morvalen-')));
    return (await c.keys()).map((r) => new URL(r.url).pathname.split('/').pop()).sort().join(' ');
  });
  check(['morvalen.html', 'morvalen.js', 'morvalen.wasm', 'morvalen.data'].every((f) => cached.includes(f)),
        `the service worker holds the page, script, program and assets (${cached})`);

  // 8. Precompressed files, sent with their encoding.
  const wasm = await readFile(join(served, 'morvalen.wasm'));
  const packed = await fetchRaw('/morvalen.wasm', { 'Accept-Encoding': 'gzip, deflate, br' });
  const plain = await fetchRaw('/morvalen.wasm', {});
  check(packed.headers['content-encoding'] === 'gzip' && packed.headers['content-type'] === 'application/wasm' &&
        gunzipSync(packed.body).equals(wasm) && packed.body.length < wasm.length * 0.7 &&
        !plain.headers['content-encoding'] && plain.body.equals(wasm),
        `the server sends the gzipped copy to who takes gzip (${packed.body.length} of ${wasm.length} bytes), the file to who does not`);

  // 9. A second tab on the same store is refused, and can take over: the
  // first saves and stops, the second plays on what it saved.
  const second = await context.newPage();
  const log2 = [];
  listen(second, log2);
  await second.goto(url);
  await second.waitForSelector('#elsewhere:not([hidden])', { timeout: 30000 });
  const refused = await second.evaluate(() => ({
    text: document.getElementById('elsewhere').innerText.replace(/\s+/g, ' '),
    started: !!(window.Module && Module.morvalenRunning),
  }));
  check(/Morvalen is open in another tab/.test(refused.text) && !refused.started,
        `a second tab is refused ("${refused.text}"; game started: ${refused.started})`);
  await second.click('#takeover');
  await running(second);
  await page.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
  const firstStopped = log.some((l) => /another tab plays now: saved and stopped/.test(l));
  const frameThen = await frame();
  await second.waitForTimeout(500);
  const secondBoard = await second.evaluate(() => FS.readFile('/store/leaderboard.txt', { encoding: 'utf8' }));
  check(firstStopped && (await frame()) === frameThen && secondBoard.includes(runLine),
        `"Play here" takes over: the first tab saved and stopped, the second plays on its store`);
  await second.close();
  await page.close();

  // 9a. A tab that does not answer (here: one without BroadcastChannel)
  // loses the store after a while all the same, and stops.
  const mute = await context.newPage();
  await mute.addInitScript(() => { delete window.BroadcastChannel; });
  await mute.goto(url);
  await running(mute);
  const taker = await context.newPage();
  await taker.goto(url);
  await taker.waitForSelector('#elsewhere:not([hidden])', { timeout: 30000 });
  await taker.click('#takeover');
  await running(taker);
  await mute.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
  const muteFrame = await mute.evaluate(() => Module.morvalenFrame);
  await mute.waitForTimeout(500);
  const stillStopped = (await mute.evaluate(() => [Module.morvalenFrame, !!Module.morvalenHandedOver]));
  check(stillStopped[0] === muteFrame && stillStopped[1],
        'a tab that does not answer loses the store to "Play here" after a while, and stops');
  await mute.close();
  await taker.close();

  // 9b. Gold earned in a run is kept through a reload: the bot plays
  // (morvalen.html?autoplay) until a kill's gold is committed, then the page
  // is reloaded at once.
  page = await context.newPage();
  const log4 = [];
  listen(page, log4);
  await page.goto(url + '?autoplay&seed=171');
  await running(page);
  const storedGold = async () => goldOf(await page.evaluate(() =>
    (FS.analyzePath('/store/store.dat').exists ? Array.from(FS.readFile('/store/store.dat')) : [])));
  const goldStart = Number((await storedGold()).slice(1) || 0);
  let earned = goldStart;
  for (const end = Date.now() + 120000; earned <= goldStart && Date.now() < end;) {
    await page.waitForTimeout(500);
    earned = Number((await storedGold()).slice(1) || 0);
  }
  const botSeed = (/run of \d+ floors, seed (-?\d+)/.exec(log4.find((l) => /run of \d+ floors, seed/.test(l)) || '') || [])[1];
  await page.reload();
  await running(page);
  const kept = Number((await storedGold()).slice(1) || 0);
  const botBoard = await page.evaluate(() =>
    (FS.analyzePath('/store/leaderboard.txt').exists ? FS.readFile('/store/leaderboard.txt', { encoding: 'utf8' }) : ''));
  check(earned > goldStart && kept >= earned && botSeed && runOfSeed(botBoard, botSeed) !== '',
        `gold earned mid-run is kept through a reload (${goldStart} before the run, ${earned} earned, ${kept} after the reload; ` +
        `the run of seed ${botSeed} is on the board)`);
  await page.close();

  // 10. Offline after one visit: the service worker starts the page without
  // the server.
  page = await context.newPage();
  listen(page, log);
  await context.setOffline(true);
  await page.goto(url);
  const offline = await running(page, 30).then(() => 'started', async () => page.evaluate(() =>
    [document.getElementById('status').innerText, !document.getElementById('elsewhere').hidden].join(', ')));
  check(offline === 'started', `with no network the page starts from its offline copy (${offline})`);
  await context.setOffline(false);

  // 11. A new build served replaces the offline copy: the worker of the new
  // build installs, and the next start runs the new page.
  const html = await readFile(join(served, 'morvalen.html'), 'utf8');
  await writeFile(join(served, 'morvalen.html'), html.replace('<title>', '<meta name="morvalen-test-build" content="2"><title>'));
  const worker = (await readFile(join(served, 'sw.js'), 'utf8')).replace(/var BUILD = '[^']*'/, "var BUILD = 'test-build-2'");
  await writeFile(join(served, 'sw.js'), worker);
  for (const f of ['morvalen.html', 'sw.js'])
    await writeFile(join(served, f + '.gz'), gzipSync(await readFile(join(served, f))));
  await page.reload();
  await running(page);
  await page.waitForFunction(async () => (await caches.keys()).join() === 'morvalen-test-build-2', null, { timeout: 20000 });
  await page.reload();
  await running(page);
  const newBuild = await page.evaluate(async () => {
    const c = await caches.open('morvalen-test-build-2');
    const hit = await c.match('morvalen.html');
    return { page: !!document.querySelector('meta[name=morvalen-test-build]'),
             cached: hit ? (await hit.text()).includes('morvalen-test-build') : (await c.keys()).map((r) => r.url).join(' '),
             worker: navigator.serviceWorker.controller && navigator.serviceWorker.controller.scriptURL };
  });
  check(newBuild.page, `a new build served replaces the offline copy at the next start (${JSON.stringify(newBuild)})`);
  await page.close();
  await context.close();

  // 12. Without IndexedDB the game plays without saving, and says so once.
  const noDb = await browser.newContext({ viewport: VIEW });
  await guard(noDb);
  await noDb.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
  page = await noDb.newPage();
  const log3 = [];
  listen(page, log3);
  await page.goto(url);
  await running(page, 60);
  const said = await page.evaluate(() => document.getElementById('notice').innerText);
  await shot('no-storage');
  await tap(PLAY);
  await waitFrames(30);
  check(/playing without saving/.test(said) && log3.filter((l) => /playing without saving/.test(l)).length === 1,
        `without IndexedDB the game plays and says so once ("${said}")`);
  await noDb.close();

  // 13. A download that fails shows a short message and "Retry", which
  // loads the game. The bar counts the program and the assets together.
  const sizes = { wasm: (await readFile(join(served, 'morvalen.wasm'))).length,
                  data: (await readFile(join(served, 'morvalen.data'))).length };
  const totalMb = ((sizes.wasm + sizes.data) / 1048576).toFixed(1);
  for (const [file, how] of [['morvalen.wasm', 'abort'], ['morvalen.data', 404]]) {
    const failing = await browser.newContext({ viewport: VIEW });
    await guard(failing);
    let blocked = true;
    // The .data fails late, so that the bar shows the program while it waits.
    let release;
    const late = new Promise((r) => { release = r; });
    await failing.route('**/' + file, async (route) => {
      if (!blocked) return route.fallback();
      if (how === 'abort') return route.abort();
      await late;
      return route.fulfill({ status: 404 });
    });
    page = await failing.newPage();
    await page.goto(url);
    let bar = null;
    if (how !== 'abort') {
      await page.waitForFunction((n) => document.getElementById('status').innerText.startsWith('Loading... ' + n),
                                 (sizes.wasm / 1048576).toFixed(1), { timeout: 30000 });
      bar = await page.evaluate(() => ({ text: document.getElementById('status').innerText,
                                         fill: parseFloat(document.getElementById('fill').style.width) }));
      release();
    }
    await page.waitForSelector('#retry:not([hidden])', { timeout: 30000 });
    const shown = await page.evaluate(() => document.getElementById('status').innerText);
    await writeFile(join(outDir, `failed-${file}.png`), await page.screenshot());
    blocked = false;
    await page.click('#retry');
    await running(page, 30);
    check(/could not be loaded/.test(shown), `a failed ${file} shows "${shown}" with "Retry", which loads the game`);
    if (bar) {
      const expected = 100 * sizes.wasm / (sizes.wasm + sizes.data);
      check(bar.text.endsWith(' / ' + totalMb + ' MB') && Math.abs(bar.fill - expected) < 2,
            `the loading bar counts the program and the assets together ("${bar.text}", ${bar.fill.toFixed(0)} % ` +
            `with the program in)`);
    }
    await failing.close();
  }

  // 14. A phone: a high-density touch screen, played with a finger. The
  // view takes the largest scale that fits, whole or not, so it fills the
  // screen's width; the canvas still has the view's own pixels.
  const phone = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  await guard(phone);
  page = await phone.newPage();
  listen(page, log);
  touch = true;
  await page.goto(url);
  await running(page, 60);
  const phoneLayout = await layout();
  check(phoneLayout.w === DESIGN.w && phoneLayout.h === DESIGN.h && Math.abs(phoneLayout.cssW - 390) < 0.5,
        `on a phone the view fills the width (${phoneLayout.w} x ${phoneLayout.h} shown at ` +
        `${phoneLayout.cssW.toFixed(1)} x ${phoneLayout.cssH.toFixed(1)} of 390 x 844)`);
  await page.screenshot({ path: join(outDir, 'phone-page.png') });
  await tap(PLAY);
  await waitFrames(90);
  const phoneMission = await shot('phone-mission');
  const start = { x: 142, y: 242, w: 68, h: 40 };
  const phoneStart = await difference(phoneMission, nativeMission, start);
  check(phoneStart < 10 && (await difference(phoneMission, nativeMenu, start)) > 2 * phoneStart,
        `a finger on "Play" opens the mission window (START differs by ${phoneStart.toFixed(1)})`);
  await page.evaluate(() => { window.timingSeen = Module.morvalenFrameTiming; });
  await page.waitForFunction(() => Module.morvalenFrameTiming !== window.timingSeen, null, { timeout: 10000 });
  figures.phoneMissionWorkMs = Number((await page.evaluate(() => Module.morvalenFrameTiming.workMs)).toFixed(2));
  // A finger on the seed: the page's text box takes the focus (so that the
  // screen's keyboard comes up), and what is typed there is the seed; return
  // gives the focus back.
  const phoneLog = log.length;
  await tap(SEED);
  await waitFrames(10);
  const focusedThen = await page.evaluate(() => document.activeElement && document.activeElement.id);
  await page.keyboard.type('4242');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await waitFrames(30);
  const focusedAfter = await page.evaluate(() => document.activeElement && document.activeElement.id);
  const phoneTyped = log.slice(phoneLog).find((l) => /\[menu\] I seed \d+ chosen/.test(l)) || 'nothing chosen';
  check(focusedThen === 'typing' && focusedAfter !== 'typing' && /seed 4243 chosen/.test(phoneTyped),
        `a finger on "Seed" brings up the screen's keyboard and types a seed (focus: ${focusedThen}, then ` +
        `${focusedAfter}; ${phoneTyped})`);
  await tap(START);
  await waitFrames(180);
  const phoneRun = await shot('phone-run');
  const face = { x: 12, y: 12, w: 32, h: 32 };
  const phoneFace = await difference(phoneRun, nativeRun, face);
  check(phoneFace < 10, `a finger on "START" starts a run (her face differs by ${phoneFace.toFixed(1)})`);
  const still = await shot('phone-idle');
  await tap({ x: 60, y: 100 });
  await waitFrames(90);
  const walked = await shot('phone-moved');
  const phoneMoved = await difference(still, walked, world);
  check(phoneMoved > 5, `a finger's tap moves the girl (floor changed by ${phoneMoved.toFixed(1)})`);
  await page.screenshot({ path: join(outDir, 'phone-page-run.png') });
  // The full-screen button (no F11 on a phone).
  await page.click('#fullscreen');
  const full = await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 }).then(() => true, () => false);
  check(full, 'the full-screen button makes the page full screen');
  await phone.close();

  // 15. The shared board. A board is started here (a scratch PostgreSQL and
  // morvalen-board on 127.0.0.1, no replay worker yet) and the page is
  // served as one that may reach it. The settings' "Board" refuses another
  // address and keeps this one; the bot's session, recorded as the desktop
  // records it, is queued in the store when the page is left and sent on
  // the next visit; the board lists it only once a worker replayed it, and
  // the leaderboard's "All time (everyone)" shows it, marked verified.
  if (nativeDir) {
    boardHelper = spawn('python3', [join(repo, 'tests', 'web', 'board.py'), nativeDir],
                        { stdio: ['pipe', 'pipe', 'inherit'] });
    const helperLines = linesOf(boardHelper);
    const first = await waitLine(helperLines, /^(board|skip) /, 120000);
    if (first.startsWith('skip')) {
      console.log('skipped the shared board: ' + first.slice(5));
    } else {
      const board = first.split(' ')[1];
      boardPage = spawn('python3', [join(repo, 'scripts', 'serve-web.py'), served, '--port', '0', '--board', board],
                        { env: { ...process.env, MORVALEN_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
      const boardPageOrigin = /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(await waitLine(linesOf(boardPage), /^serving /))[1];
      const boarded = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1 });
      await guard(boarded);
      page = await boarded.newPage();
      touch = false;
      const boardLog = [];
      listen(page, boardLog);
      await page.goto(`${boardPageOrigin}/morvalen.html`);
      await running(page, 60);
      const csp = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
      check(/connect-src 'self' data: blob: http:\/\/127\.0\.0\.1:\d+;/.test(csp) && csp.includes(board),
            `the page's policy lets it reach the board and no other (${/connect-src[^;]*/.exec(csp)[0]})`);
      // Settings, "Board", an address the page may not reach, then the board's.
      await tap({ x: 127, y: 338 });
      await waitFrames(40);
      await tap({ x: 180, y: 267 });
      await waitFrames(40);
      // Each tap is taken in by the next frame: a field types once it has the focus.
      const typeInto = async (at, text, erase = 0) => {
        await tap(at);
        await waitFrames(10);
        for (let i = 0; i < erase; ++i) await page.keyboard.press('Backspace');
        await page.keyboard.type(text);
        await waitFrames(10);
      };
      await typeInto({ x: 120, y: 145 }, 'http://127.0.0.1:1');
      await typeInto({ x: 120, y: 185 }, 'Webber');
      await tap({ x: 75, y: 293 });
      await waitFrames(20);
      await shot('board-refused');
      const refused = await waitLog(boardLog, /the board setting refused/, 10000).catch(() => 'none');
      check(/may reach only http:\/\/127\.0\.0\.1:\d+/.test(refused), `"Board" refuses an address the page may not reach (${refused})`);
      await typeInto({ x: 120, y: 145 }, board, 40);
      await tap({ x: 75, y: 293 });
      await waitFrames(20);
      await shot('board-saved');
      const saved = await waitLog(boardLog, /the board set to /, 10000).catch(() => 'none');
      check(saved.includes(board) && saved.includes('Webber'), `"Board" keeps the board and the name (${saved})`);
      // The next visit records its session: the bot plays a while.
      await page.goto(`${boardPageOrigin}/morvalen.html?autoplay&seed=171`);
      await waitLog(boardLog, /the session is recorded for the board/, 60000);
      await running(page, 1800);
      await shot('board-run');
      // Leaving queues it in the store (the page's last log lines are not
      // seen: it is going); the next visit finds it there and tries to send
      // it while the board is down, and again after a pause once it is up.
      boardHelper.stdin.write('down\n');
      await waitLine(helperLines, /^down$/);
      const offlineFrom = boardLog.length;
      await page.goto(`${boardPageOrigin}/morvalen.html`);
      await running(page, 10);
      let unreached = false;
      for (let i = 0; i < 200 && !unreached; ++i) {
        unreached = boardLog.slice(offlineFrom).some((l) => /the board cannot be reached; will retry/.test(l));
        if (!unreached) await new Promise((r) => setTimeout(r, 50));
      }
      check(unreached, 'with the board down the page keeps the run queued and says it will retry');
      boardHelper.stdin.write('up\n');
      await waitLine(helperLines, /^up$/);
      let sent = { status: 0 };
      for (let i = 0; i < 600 && sent.status !== 200; ++i) {
        sent = await getJson(`${board}/api/runs/1`).catch(() => ({ status: 0 }));
        if (sent.status !== 200) await new Promise((r) => setTimeout(r, 100));
      }
      check(sent.status === 200 && sent.body.status === 'queued' && sent.body.name === 'Webber' && sent.body.seed === 171,
            `the session queued as the page was left is sent on the next visit once the board is back, through the browser's fetch ` +
            `(${JSON.stringify(sent.body)})`);
      const before = await getJson(`${board}/api/top/all?limit=50`);
      check(before.status === 200 && before.body.runs.length === 0, 'no run is listed before a worker replayed it');
      boardHelper.stdin.write('work\n');
      let checked = sent;
      for (let i = 0; i < 1200 && checked.body.status === 'queued'; ++i) {
        await new Promise((r) => setTimeout(r, 100));
        checked = await getJson(`${board}/api/runs/1`);
      }
      check(checked.body.status === 'verified',
            `a worker replays the page's run natively and verifies it (${JSON.stringify(checked.body)})`);
      const after = await getJson(`${board}/api/top/all?limit=50`);
      const listed = after.body.runs || [];
      check(listed.length === 1 && listed[0].id === 1 && listed[0].name === 'Webber' && listed[0].verified,
            `then the board lists it (${JSON.stringify(listed)})`);
      // The leaderboard window's "All time (everyone)", in the page.
      await tap({ x: 205, y: 314 });
      await waitFrames(40);
      await tap({ x: 165, y: 105 });
      await waitFrames(90);
      const everyone = await shot('board-everyone');
      // The verified line is drawn green (120, 230, 120).
      const green = await lab.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, img.width, img.height).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4)
          if (Math.abs(d[i] - 120) < 40 && d[i + 1] > 170 && Math.abs(d[i + 2] - 120) < 40) ++n;
        return n;
      }, everyone);
      check(green > 10, `"All time (everyone)" lists the run marked verified (${green} green pixels)`);
      // "Watch" plays the listed run again in the page: its recording is
      // fetched through the browser's fetch and played in this canvas, and
      // Escape brings the player back to a fresh menu.
      await tap({ x: 120, y: 166 });
      const watching = await waitLog(boardLog, /watching Webber's run/, 30000).catch(() => 'none');
      check(watching !== 'none', `"Watch" plays the listed run in the page (${watching})`);
      await waitFrames(600);
      await shot('board-watching');
      await page.keyboard.press('Escape');
      const left = await waitLog(boardLog, /left the watched run|the watched run is over/, 30000).catch(() => 'none');
      check(left !== 'none', `Escape leaves the watched run (${left})`);
      await waitFrames(120);
      await shot('board-watched');
      await boarded.close();
    }
  }

  check(outside.length === 0, `nothing called outside 127.0.0.1 ${outside.join(' ')}`);
  check(errors.length === 0, `no errors logged ${errors.join(' | ')}`);
  console.log('figures: ' + JSON.stringify(figures));
} catch (e) {
  console.error(e);
  exitCode = 1;
} finally {
  await browser.close();
  server.kill();
  if (boardPage) boardPage.kill();
  if (boardHelper) {
    boardHelper.stdin.end('stop\n');
    if (boardHelper.exitCode === null) await new Promise((r) => { boardHelper.on('exit', r); setTimeout(r, 30000); });
  }
  await rm(served, { recursive: true, force: true });
}
if (failures.length) exitCode = 1;
console.log(exitCode ? `web test: FAILED (${failures.length} checks)` : 'web test: passed');
process.exit(exitCode);
