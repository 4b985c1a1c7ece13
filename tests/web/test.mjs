// The web page in headless Chromium, played with real clicks:
//   the menu appears and looks like the native game's frame,
//   "Play" opens the mission window, "START" starts a run,
//   a tap moves the girl, and a reload keeps the store.
// Usage: node test.mjs <page dir> <reference dir>
// The reference dir holds the native headless screenshots (tests/web/run.sh
// makes them): menu.png, mission.png, run.png.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const [pageDir, refDir] = process.argv.slice(2);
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

// --- a static file server on 127.0.0.1 -----------------------------------
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  try {
    const body = await readFile(join(pageDir, path === '/' ? 'morvalen.html' : path));
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/morvalen.html`;

const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  // WebGL through SwiftShader; audio as a real browser has it: suspended
  // until the user does something.
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
});
let exitCode = 0;
try {
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1 });
  // A blank page to compare pictures in; opened first, as the game's page
  // must be the one in front (a hidden page gets no animation frames).
  const lab = await context.newPage();
  let page = await context.newPage();
  let touch = false;
  const log = [];
  const errors = [];
  const listen = (p) => {
    p.on('console', (m) => {
      log.push(m.text());
      if (/\] E |^Uncaught|Aborted/.test(m.text())) errors.push(m.text());
    });
    p.on('pageerror', (e) => errors.push('page error: ' + e.message));
  };
  listen(page);
  // Nothing may leave 127.0.0.1.
  const outside = [];
  await context.route('**/*', (route) => {
    const u = new URL(route.request().url());
    if (u.hostname !== '127.0.0.1' && u.protocol !== 'data:') {
      outside.push(u.href);
      return route.abort();
    }
    return route.continue();
  });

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
  // A click (or a finger's tap) on a design point. The canvas fills the
  // page; the view is centred in it at the largest whole scale of its
  // pixels that fits.
  async function view() {
    const box = await page.locator('#canvas').boundingBox();
    const [w, h, ratio] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
    const scale = Math.max(1, Math.floor(Math.min(w / DESIGN.w, h / DESIGN.h))) / ratio;
    return { scale, left: box.x + (box.width - DESIGN.w * scale) / 2, top: box.y + (box.height - DESIGN.h * scale) / 2 };
  }
  async function tap(at) {
    const { scale, left, top } = await view();
    if (touch) await page.touchscreen.tap(left + at.x * scale, top + at.y * scale);
    else await page.mouse.click(left + at.x * scale, top + at.y * scale);
  }

  // 1. The menu.
  const loadStart = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.morvalenRunning && Module.morvalenFrame >= 1, null,
                             { timeout: 60000 });
  figures.msToMenu = Date.now() - loadStart;
  const loadingHidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
  check(loadingHidden === 'none', 'the loading bar goes once the game runs');
  const canvasSize = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvasSize[0] === VIEW.width && canvasSize[1] === VIEW.height,
        `the canvas fills the page (${canvasSize.join(' x ')})`);
  // The native reference is frame 180 of a headless run.
  await page.waitForFunction(() => Module.morvalenFrame >= 180, null, { timeout: 30000 });
  const menu = await shot('menu');
  // The skyline is drawn at random and the menu's colours drift; the
  // title's drawing and the buttons do not.
  const nativeMenu = await reference('menu');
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
  await waitFrames(130);
  figures.menuTiming = await page.evaluate(() => Module.morvalenFrameTiming);

  // 2. "Play" opens the mission window (its START and Back buttons). The
  // first tap also lets the page's sound out.
  const audioState = () => page.evaluate(() => {
    const contexts = typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts) : [];
    return contexts.map((c) => c && c.audioCtx && c.audioCtx.state).join(',') || 'none';
  });
  const audioBefore = await audioState();
  await tap(PLAY);
  await waitFrames(90);
  const audioAfter = await audioState();
  check(audioAfter === 'running', `the sound runs after the first tap (${audioBefore} before, ${audioAfter} after)`);
  const mission = await shot('mission');
  const nativeMission = await reference('mission');
  for (const [what, rect] of [
    ['START', { x: 142, y: 242, w: 68, h: 40 }],
    ['Back', { x: 142, y: 294, w: 68, h: 20 }],
  ]) {
    const d = await difference(mission, nativeMission, rect);
    const fromMenu = await difference(mission, menu, rect);
    check(d < 8 && fromMenu > 2 * d,
          `"Play" opens the mission window: ${what} (differs by ${d.toFixed(1)}, from the menu by ${fromMenu.toFixed(1)})`);
  }

  // 3. "START" starts a run: the HUD (her face, the life bar, "Lobby") is up.
  await tap(START);
  await waitFrames(180);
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

  // 4. A tap away from her: she runs there and the camera follows, so the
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
  await waitFrames(130);
  figures.runTiming = await page.evaluate(() => Module.morvalenFrameTiming);

  // 5. A reload keeps the store: what the game wrote to /store (and a
  // marker of the test's own, written back the same way) is read in again
  // from IndexedDB before the menu's first frame.
  await page.waitForFunction(() => (Module.morvalenStoreSaves || 0) >= 1, null, { timeout: 10000 });
  const saved = await page.evaluate(() => Array.from(FS.readFile('/store/store.dat')));
  check(saved.length > 0, `the store was written (${saved.length} bytes)`);
  const marker = String(Date.now());
  await page.evaluate((m) => {
    FS.writeFile('/store/web-test-marker', m);
    window.savesBefore = Module.morvalenStoreSaves;
    Module.morvalenSaveStore();
  }, marker);
  await page.waitForFunction(() => Module.morvalenStoreSaves > window.savesBefore, null, { timeout: 10000 });
  const lastSaved = await page.evaluate(() => Array.from(FS.readFile('/store/store.dat')));
  log.length = 0;
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.morvalenRunning && Module.morvalenFrame >= 1, null,
                             { timeout: 60000 });
  const after = await page.evaluate(() => ({
    store: FS.analyzePath('/store/store.dat').exists ? FS.readFile('/store/store.dat').length : 0,
    marker: FS.analyzePath('/store/web-test-marker').exists ? FS.readFile('/store/web-test-marker', { encoding: 'utf8' }) : '',
  }));
  check(!log.some((l) => l.includes('starting empty')) && after.store > 0,
        `after a reload the game finds its store (${after.store} bytes)`);
  const reread = await page.evaluate(() => Array.from(FS.readFile('/store/store.dat')));
  // The store file's keys (its layout: a 24-byte header, then per entry a
  // 32-bit key size, the key, a 32-bit value size, the value).
  const keys = (bytes) => {
    const b = Uint8Array.from(bytes);
    const v = new DataView(b.buffer);
    const out = [];
    for (let o = 24; o + 4 <= b.length;) {
      const k = v.getUint32(o, true);
      const key = String.fromCharCode(...b.slice(o + 4, o + 4 + k));
      o += 4 + k;
      o += 4 + v.getUint32(o, true);
      out.push(key);
    }
    return out;
  };
  // The game may save again as the page goes (it saves on going to the
  // background), so the store can only have grown.
  const [keptKeys, rereadKeys] = [keys(lastSaved), keys(reread)];
  check(keptKeys.length > 0 && keptKeys.every((k) => rereadKeys.includes(k)),
        `after a reload the store keeps its entries (${keptKeys.join(',')} of ${rereadKeys.join(',')})`);
  check(after.marker === marker, 'after a reload the store folder holds what was written back');
  await page.evaluate(() => {
    FS.unlink('/store/web-test-marker');
    Module.morvalenSaveStore();
  });

  // 6. A phone: a high-density touch screen, played with a finger. The
  // view takes the largest whole scale of the screen's pixels (4 of
  // 1080 x 1920), and taps arrive as touches.
  await page.close();
  const phone = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  await phone.route('**/*', (route) => {
    const u = new URL(route.request().url());
    if (u.hostname !== '127.0.0.1' && u.protocol !== 'data:') {
      outside.push(u.href);
      return route.abort();
    }
    return route.continue();
  });
  page = await phone.newPage();
  listen(page);
  touch = true;
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.morvalenRunning && Module.morvalenFrame >= 60, null,
                             { timeout: 60000 });
  const phoneCanvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(phoneCanvas[0] === 1080 && phoneCanvas[1] === 1920,
        `on a phone the canvas has the screen's pixels (${phoneCanvas.join(' x ')})`);
  const phoneMenu = await shot('phone-menu');
  await tap(PLAY);
  await waitFrames(90);
  const phoneMission = await shot('phone-mission');
  const start = { x: 142, y: 242, w: 68, h: 40 };
  const phoneStart = await difference(phoneMission, nativeMission, start);
  check(phoneStart < 10 && (await difference(phoneMission, phoneMenu, start)) > 2 * phoneStart,
        `a finger on "Play" opens the mission window (START differs by ${phoneStart.toFixed(1)})`);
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
  await phone.close();

  check(outside.length === 0, `nothing called outside 127.0.0.1 ${outside.join(' ')}`);
  check(errors.length === 0, `no errors logged ${errors.join(' | ')}`);
  console.log('figures: ' + JSON.stringify(figures));
} catch (e) {
  console.error(e);
  exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
if (failures.length) exitCode = 1;
console.log(exitCode ? `web test: FAILED (${failures.length} checks)` : 'web test: passed');
process.exit(exitCode);
