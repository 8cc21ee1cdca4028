// The web build as a phone's app, in Debian's headless chromium with a phone's settings: three
// device pixels a point, touch, an Android browser's user agent, landscape (2400 x 1080) and
// portrait (1080 x 2400). It checks that the page
//   - takes its platform from the browser: a banner shows in a level, an interstitial at RESTART;
//   - is installable: its manifest gives no installability error;
//   - draws into a canvas of the screen's pixels times the quality's resolution;
//   - pauses a level when the page is hidden and shows the pause when it is back;
//   - keeps a purchase through a hide and a reload;
//   - starts from its service worker's cache with the server stopped;
//   - holds the menu at 30 frames a second or less;
// and reports the first visit's transfer, the time to the first frame and the frame rates.
//
//   node phone_check.mjs BUILD_APP_DIR [SCREENSHOT_DIR]

import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { servePage, startBrowser, checks, watchConsole, events, until, tapToPlay, tapAt, countFrames, frameRate } from './page.mjs';

const appDir = path.resolve(process.argv[2] ?? '../../build/web/app');
const shotDir = path.resolve(process.argv[3] ?? path.join(appDir, 'browser-shots'));
const { failures, check } = checks();
const started = Date.now();

const androidAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                     'Chrome/126.0.0.0 Mobile Safari/537.36';
const androidData = { platform: 'Android', platformVersion: '14', architecture: '', model: 'Pixel 8', mobile: true,
                      brands: [{ brand: 'Chromium', version: '126' }] };
const landscape = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const portrait = { width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const lowScale = 0.75;  // the low quality's resolution, which a software rasteriser starts at

async function open(browser, url, viewport, { agent = androidAgent, network = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (agent) await page.setUserAgent(agent, androidData);
  await page.evaluateOnNewDocument(countFrames);
  const seen = watchConsole(page);
  let transfer = 0;
  if (network) {
    const client = await page.target().createCDPSession();
    await client.send('Network.enable');
    client.on('Network.loadingFinished', (e) => { transfer += e.encodedDataLength; });
    network.total = () => transfer;
  }
  await page.goto(url, { waitUntil: 'load' });
  return { page, seen };
}

const canvasSize = (page) => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
const expectedCanvas = (viewport) => [Math.round(viewport.width * viewport.deviceScaleFactor * lowScale),
                                      Math.round(viewport.height * viewport.deviceScaleFactor * lowScale)];

// Hides the page from the game and brings it back, as a phone does when the player switches
// to another app: `tab` shows another tab over it (visibilitychange), `freeze` has the browser
// freeze it too (freeze, then resume), as a phone's browser does with a tab in the background.
async function hideAndShow(browser, page, how) {
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  if (how === 'freeze') {
    const client = await page.target().createCDPSession();
    await client.send('Page.setWebLifecycleState', { state: 'frozen' });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await client.send('Page.setWebLifecycleState', { state: 'active' });
    await client.detach();
  } else {
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
  await page.bringToFront();
  await other.close();
}

const server = await servePage(appDir);
const { browser, close } = await startBrowser();
let exitCode = 0;
try {
  await mkdir(shotDir, { recursive: true });

  // 1. First visit, an Android phone in landscape, straight into level 0.
  const network = {};
  const first = await open(browser, `${server.url}?level=0&weapon=3&seed=7&trace=1&mute=1`, landscape, { network });
  const firstFrame = await first.page.evaluate(async () => {
    while (window.drawnFrames.first === null) await new Promise((resolve) => setTimeout(resolve, 50));
    return window.drawnFrames.first;
  });
  await tapToPlay(first.page);
  const inLevel = () => events(first.seen.trace, 'scene_loaded', (e) => e.index === 1).length > 0;
  check(await until(inLevel, 60000), 'the level loads');
  const bannerShown = () => events(first.seen.trace, 'ad_loaded', (e) => e.format === 'banner').length > 0;
  check(await until(bannerShown, 20000), 'the Android browser shows a banner in the level');
  const worker = await first.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active ? registration.active.scriptURL : '';
  });
  check(worker.endsWith('/waveshooter-sw.js'), 'the service worker is active');
  await new Promise((resolve) => setTimeout(resolve, 1500));  // the banner's picture is drawn
  // The server's count has the service worker's own requests too (a "not modified" for what
  // the page has loaded, unless the worker took over before the page asked).
  console.log(`     first visit: ${(server.sentBytes() / 1e6).toFixed(2)} MB sent by the server (gzip; ` +
              `${(network.total() / 1e6).toFixed(2)} MB reached the page from the network), ` +
              `first frame drawn ${Math.round(firstFrame)} ms after the page was asked for`);
  const size = await canvasSize(first.page);
  check(size.join('x') === expectedCanvas(landscape).join('x'),
        `the canvas is the screen's pixels times the low quality's resolution (${size.join('x')})`);
  await first.page.screenshot({ path: path.join(shotDir, 'web-phone-banner-2400x1080.png') });
  console.log(`     the level at 2400x1080: ${(await frameRate(first.page, 3000)).toFixed(1)} frames a second`);

  const client = await first.page.target().createCDPSession();
  const installable = await client.send('Page.getInstallabilityErrors');
  check(installable.installabilityErrors.length === 0,
        `the page is installable${installable.installabilityErrors.map((e) => ': ' + e.errorId).join('')}`);
  const { parsed } = await client.send('Page.getAppManifest');
  const manifest = parsed ? JSON.parse(await (await fetch(new URL('waveshooter.webmanifest', server.url))).text()) : {};
  check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.icons?.length === 2,
        'the manifest asks for fullscreen and landscape, with two icons');
  await client.detach();
  check(await first.page.evaluate(() => getComputedStyle(document.getElementById('install')).display !== 'none'),
        'the start panel offers ADD TO HOME SCREEN');

  // 2. Hidden mid-level: back, the level is paused; RESTART on the pause panel shows an interstitial.
  const pausesBefore = events(first.seen.trace, 'paused').length;
  await hideAndShow(browser, first.page, 'freeze');
  check(await until(() => events(first.seen.trace, 'paused').length > pausesBefore, 10000),
        'a level hidden and shown again is paused');
  await first.page.screenshot({ path: path.join(shotDir, 'web-phone-paused-2400x1080.png') });
  const interstitial = () => events(first.seen.trace, 'ad_shown', (e) => e.format === 'interstitial').length > 0;
  await tapAt(first.page, landscape, 0.5, 0.715, interstitial, 10000);
  check(await until(interstitial, 10000), 'RESTART shows an interstitial');
  check(first.seen.errors.length === 0, `no console errors${first.seen.errors.length ? ': ' + first.seen.errors.slice(0, 3).join(' | ') : ''}`);
  await first.page.close();

  // 3. A purchase in the shop, the page hidden and closed at once: the next start has it.
  const shop = await open(browser, `${server.url}?trace=1&mute=1`, landscape);
  await tapToPlay(shop.page);
  const onScreen = (n) => () => events(shop.seen.trace, 'menu_screen_shown', (e) => e.screen === n).length > 0;
  check(await until(onScreen(0), 60000), 'the menu opens');
  // The home column steps down under the banner once it shows: tap WEAPON SHOP where it then is.
  await until(() => events(shop.seen.trace, 'ad_loaded', (e) => e.format === 'banner').length > 0, 20000);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await tapAt(shop.page, landscape, 0.177, 0.606, onScreen(6), 10000);
  check(await until(onScreen(6), 10000), 'the shop opens');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const bought = () => events(shop.seen.trace, 'weapon_bought').length > 0;
  await tapAt(shop.page, landscape, 0.762, 0.472);  // the next weapon, 150 coins
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await tapAt(shop.page, landscape, 0.606, 0.888, bought, 10000);  // BUY
  check(await until(bought, 10000), 'a weapon is bought');
  const balance = events(shop.seen.trace, 'weapon_bought')[0]?.balance;
  // Hidden, then closed at once: only the write made while it was hidden can have kept it.
  const other = await browser.newPage();
  await other.bringToFront();
  await shop.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  await shop.page.close();
  await other.close();
  const again = await open(browser, `${server.url}?trace=1&mute=1`, landscape);
  await tapToPlay(again.page);
  const coins = () => events(again.seen.trace, 'prefs_write', (e) => e.key === 'GameScore');
  await until(() => coins().length > 0, 60000);
  check(coins()[0]?.value === balance + 5000,
        `the next start has the purchase (coins ${balance} after it, ${coins()[0]?.value} with the start's 5000)`);
  await again.page.close();

  // 4. The server stopped: the page starts from the service worker's cache.
  await server.stop();
  const offline = await open(browser, `${server.url}?level=0&seed=7&trace=1&mute=1`, landscape);
  await tapToPlay(offline.page);
  check(await until(() => events(offline.seen.trace, 'scene_loaded', (e) => e.index === 1).length > 0, 60000),
        'with the server stopped the page starts the level from its cache');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await offline.page.screenshot({ path: path.join(shotDir, 'web-phone-offline-2400x1080.png') });
  await offline.page.close();

  // 5. Portrait: the menu at 1080x2400, at 30 frames a second or less.
  const upright = await open(browser, `${server.url}?trace=1&mute=1`, portrait);
  await tapToPlay(upright.page);
  check(await until(() => events(upright.seen.trace, 'menu_screen_shown').length > 0, 60000), 'the menu opens in portrait');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const uprightSize = await canvasSize(upright.page);
  check(uprightSize.join('x') === expectedCanvas(portrait).join('x'), `the portrait canvas is ${uprightSize.join('x')}`);
  const menuRate = await frameRate(upright.page, 3000);
  check(menuRate <= 30.5, `the menu draws at most 30 frames a second (${menuRate.toFixed(1)})`);
  await upright.page.screenshot({ path: path.join(shotDir, 'web-phone-menu-1080x2400.png') });
  check(upright.seen.errors.length === 0, 'no console errors in portrait');
  await upright.page.close();
} catch (error) {
  console.error(error);
  exitCode = 1;
} finally {
  await close();
  await server.stop().catch(() => {});
}
console.log(`     the phone check took ${Math.round((Date.now() - started) / 1000)} s`);
console.log(`${failures.length === 0 && exitCode === 0 ? 'phone check passed' : 'phone check FAILED'}`);
process.exit(failures.length === 0 ? exitCode : 1);
