// The web build played in Debian's headless chromium as a phone would: a touch screen in
// landscape, the page served from 127.0.0.1 only (page.mjs). It checks that the page loads without
// console errors, frames advance, a touch on FIRE fires, a drag on the joystick moves the
// player, the picture is not blank, a reload finds the saved progress, and a second tab is
// refused.
//
//   node browser_check.mjs BUILD_APP_DIR [SCREENSHOT_DIR]
//
// The trace of the game (?trace=1) reaches the console, one JSON line per event; the checks
// read it. CHROMIUM names the browser (default: chromium on the PATH).

import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { servePage, startBrowser, checks, watchConsole, events, until } from './page.mjs';

const appDir = path.resolve(process.argv[2] ?? '../../build/web/app');
const shotDir = path.resolve(process.argv[3] ?? path.join(appDir, 'browser-shots'));
const { failures, check } = checks();
const server = await servePage(appDir);
const base = server.url;
const { browser, close } = await startBrowser();

// A landscape phone: 800 x 360 CSS pixels at 3 device pixels each is a 2400 x 1080 screen.
async function open(query, viewport) {
  const page = await browser.newPage();
  await page.setViewport({ isMobile: true, hasTouch: true, isLandscape: true, ...viewport });
  const { trace, errors } = watchConsole(page);
  await page.goto(`${base}?${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => !document.getElementById('play')?.disabled, { timeout: 60000 });
  const play = await page.$('#play');
  await play.tap();
  return { page, trace, errors };
}


// A touch put down at a point of the viewport (fractions of its size), dragged to `dragTo`
// (or kept where it is) and held there until `done()` holds or `timeout` milliseconds have
// passed. A busy machine draws few frames a second, and what the touch does takes game time,
// not wall time: a touch held for a fixed time may end before the game has seen enough of it.
async function holdUntil(page, viewport, fx, fy, dragTo, done, timeout) {
  const client = await page.target().createCDPSession();
  const from = { x: viewport.width * fx, y: viewport.height * fy };
  const to = dragTo ? { x: viewport.width * dragTo[0], y: viewport.height * dragTo[1] } : from;
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id: 1 }] });
  const started = Date.now();
  for (let i = 1; !done() && Date.now() - started < timeout; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const f = Math.min(1, i / 5);
    const at = { x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f };
    await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...at, id: 1 }] });
  }
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

let exitCode = 0;
try {
  await mkdir(shotDir, { recursive: true });
  const phone = { width: 800, height: 360, deviceScaleFactor: 3 };
  const first = await open('level=0&weapon=3&seed=7&trace=1&mute=1', phone);
  check(await until(() => events(first.trace, 'scene_loaded').length > 0, 60000), 'the level scene loads');
  const desktopBanner = () => events(first.trace, 'ad_failed').some((e) => e.format === 'banner');
  check(await until(desktopBanner, 20000) && !events(first.trace, 'ad_loaded').some((e) => e.format === 'banner'),
        'a desktop browser plays as "other": its banner has no unit and fails');
  const spawned = events(first.trace, 'player_spawned');
  check(spawned.length > 0 && spawned[0].weapon === 3, 'the player holds weapon 3');
  const frameBefore = first.trace.at(-1)?.frame ?? 0;

  // The touches come first: a player who stands still on level 0 is struck down about 15 s
  // into the level, and a busy machine may take that long to draw the frames counted below.
  const shotsBefore = first.trace.filter((e) => e.event === 'sound_played' && e.clip === 'shot').length;
  const fired = () => first.trace.filter((e) => e.event === 'sound_played' && e.clip === 'shot').length > shotsBefore;
  await holdUntil(first.page, phone, 0.93, 0.72, null, fired, 30000);
  check(await until(fired), 'a touch on FIRE fires');

  const stepsBefore = first.trace.filter((e) => e.event === 'sound_played' && e.clip === 'footstep').length;
  const stepped = () => first.trace.filter((e) => e.event === 'sound_played' && e.clip === 'footstep').length > stepsBefore;
  await holdUntil(first.page, phone, 0.18, 0.72, [0.18, 0.45], stepped, 30000);
  check(await until(stepped), 'a drag on the joystick walks the player');

  const frames = await first.page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const tick = () => (++n < 30 ? requestAnimationFrame(tick) : resolve(n));
    requestAnimationFrame(tick);
  }));
  check(frames === 30, 'the browser keeps drawing frames');
  check(first.trace.at(-1).frame > frameBefore, 'the game\'s frames advance');

  const phoneShot = path.join(shotDir, 'web-phone-2400x1080.png');
  const picture = await first.page.screenshot({ path: phoneShot });
  check(picture.length > 40000, `the picture is not blank (${picture.length} bytes, ${phoneShot})`);
  check(first.errors.length === 0, `no console errors${first.errors.length ? ': ' + first.errors.slice(0, 3).join(' | ') : ''}`);
  await first.page.close();

  // The progress of the first page (weapon 3 equipped) is back after a reload.
  const second = await open('level=0&trace=1&mute=1', { width: 1280, height: 720, deviceScaleFactor: 1 });
  check(await until(() => events(second.trace, 'player_spawned').length > 0, 60000), 'the reloaded page plays');
  const again = events(second.trace, 'player_spawned');
  check(again.length > 0 && again[0].weapon === 3, 'the reloaded page finds the saved weapon');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const desktopShot = path.join(shotDir, 'web-1280x720.png');
  const picture2 = await second.page.screenshot({ path: desktopShot });
  check(picture2.length > 40000, `the 1280x720 picture is not blank (${picture2.length} bytes)`);
  const fps = await second.page.evaluate(() => new Promise((resolve) => {
    const began = performance.now();
    let n = 0;
    const tick = () => (++n < 120 ? requestAnimationFrame(tick) : resolve((1000 * n) / (performance.now() - began)));
    requestAnimationFrame(tick);
  }));
  console.log(`     ${fps.toFixed(1)} frames per second at 1280x720 in headless chromium`);
  check(second.errors.length === 0, 'no console errors after the reload');

  // A second tab on the same saved progress reads nothing of it and shows why instead of the game.
  const other = await browser.newPage();
  await other.goto(`${base}?mute=1`, { waitUntil: 'load' });
  const shown = await other.waitForFunction(
    () => getComputedStyle(document.getElementById('error')).display !== 'none', { timeout: 60000 }).then(() => true, () => false);
  const message = shown ? await other.$eval('#error-text', (e) => e.textContent) : '';
  check(message.includes('already open in another tab'), `a second tab shows a message instead of the game (${message})`);
  await other.close();
} catch (error) {
  console.error(error);
  exitCode = 1;
} finally {
  await close();
  await server.stop();
}
console.log(`${failures.length === 0 && exitCode === 0 ? 'browser check passed' : 'browser check FAILED'}`);
process.exit(failures.length === 0 ? exitCode : 1);
