// Plays the page's newer features by hand, for a person to look at: the
// mission window's seed and daily run, pause, settings, the floor map and
// the keyboard, at one viewport. Screenshots go to <out dir>.
// Usage: node play.mjs <url> <out dir> <width> <height> [touch]
import { chromium } from 'playwright-core';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';

const [url, out, w, h, touchArg] = process.argv.slice(2);
const touch = touchArg === 'touch';
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'] });
const context = await browser.newContext(touch
  ? { viewport: { width: Number(w), height: Number(h) }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }
  : { viewport: { width: Number(w), height: Number(h) } });
await context.route('**/*', (r) => (new URL(r.request().url()).hostname === '127.0.0.1' ? r.continue() : r.abort()));
const page = await context.newPage();
const log = [];
page.on('console', (m) => log.push(m.text()));
const frames = async (n) => {
  const t = (await page.evaluate(() => Module.morvalenFrame || 0)) + n;
  await page.waitForFunction((x) => Module.morvalenFrame >= x, t, { timeout: 30000 });
};
const view = async () => {
  const b = await page.locator('#canvas').boundingBox();
  return { s: b.width / 240, x: b.x, y: b.y };
};
const tap = async (x, y) => {
  const v = await view();
  if (touch) await page.touchscreen.tap(v.x + x * v.s, v.y + y * v.s);
  else await page.mouse.click(v.x + x * v.s, v.y + y * v.s);
};
const shot = async (name) => writeFile(join(out, name + '.png'), await page.screenshot());
await page.goto(url);
await page.waitForFunction(() => window.Module && Module.morvalenRunning && Module.morvalenFrame > 60, null, { timeout: 60000 });
await shot('01-menu');
await tap(120, 262);
await frames(90);
await shot('02-mission');
await tap(175, 333);
await frames(10);
await page.keyboard.type('12a345');
await frames(10);
await shot('03-seed-typing');
await page.keyboard.press('Enter');
await frames(60);
await shot('04-seed-typed');
await tap(175, 167);
await frames(60);
await shot('05-daily');
await tap(175, 262);
await frames(200);
await shot('06-run');
await page.keyboard.press('p');
await frames(20);
await shot('07-paused-by-p');
await page.keyboard.press('p');
await frames(20);
await tap(227, 14);
await frames(20);
await shot('08-paused-by-button');
await tap(120, 201);
await frames(30);
await shot('08b-settings');
await page.keyboard.press('Escape');
await frames(20);
await page.keyboard.press('Escape');
await frames(20);
await page.keyboard.press('Tab');
await frames(20);
await shot('09-map-by-tab');
await page.keyboard.press('Tab');
await frames(20);
await tap(221, 60);
await frames(20);
await shot('10-map-by-button');
await page.keyboard.press('Escape');
await frames(20);
await page.keyboard.down('ArrowRight');
await frames(60);
await page.keyboard.up('ArrowRight');
await page.keyboard.down('s');
await frames(40);
await page.keyboard.up('s');
await shot('11-keys');
await writeFile(join(out, 'log.txt'), log.join('\n'));
await browser.close();
