// What the browser checks share: the page's server on 127.0.0.1 (a service worker needs
// localhost or https), Debian's chromium started headless with a profile of its own, and the
// game's trace read from the console.

import { createServer } from 'node:http';
import { readFile, mkdtemp, rm, stat } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The files of the page, nothing else: what the service worker caches and the worker itself.
const pageFiles = {
  'waveshooter.html': 'text/html',
  'waveshooter.js': 'text/javascript',
  'waveshooter.wasm': 'application/wasm',
  'waveshooter-sw.js': 'text/javascript',
  'waveshooter.webmanifest': 'application/manifest+json',
  'icon-192.png': 'image/png',
  'icon-512.png': 'image/png',
};

// Serves the page from `appDir`, gzipped where the browser takes it (as a real server would),
// on a port of its own or `port`. stop() closes it and every open connection, so that the
// browser finds nobody there. sentBytes() counts what it sent, to the page and to its
// service worker alike.
export async function servePage(appDir, port = 0) {
  const gzipped = new Map();
  let sent = 0;  // bytes of the bodies served: what a visit cost the network
  const server = createServer(async (request, response) => {
    const name = path.basename(new URL(request.url, 'http://127.0.0.1').pathname);
    const type = pageFiles[name];
    if (!type) {
      response.writeHead(404).end();
      return;
    }
    try {
      // As a static server does: the file's time, and "not modified" for a copy as new.
      const file = path.join(appDir, name);
      const modified = new Date(Math.floor((await stat(file)).mtimeMs / 1000) * 1000);
      const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', 'Last-Modified': modified.toUTCString() };
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (name !== 'waveshooter-sw.js' && since >= modified.getTime()) {
        response.writeHead(304, headers).end();
        return;
      }
      let body = await readFile(file);
      if (/\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && !type.startsWith('image/')) {
        if (!gzipped.has(name)) gzipped.set(name, gzipSync(body, { level: 9 }));
        body = gzipped.get(name);
        headers['Content-Encoding'] = 'gzip';
      }
      sent += body.length;
      response.writeHead(200, headers).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/waveshooter.html`,
    port: server.address().port,
    sentBytes: () => sent,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// Debian's chromium (CHROMIUM names another), headless, without a GPU, with nothing of its
// own going to the network, in a fresh profile that close() deletes.
export async function startBrowser() {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'waveshooter-chromium-'));
  const which = (program) => execFileSync('sh', ['-c', `command -v ${program}`]).toString().trim();
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses to start as root without it
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || which('chromium'), headless: true, args, userDataDir: profile,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// A failed check is printed and counted; the run ends with the count.
export function checks() {
  const failures = [];
  return {
    failures,
    check(ok, what) {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
      if (!ok) failures.push(what);
      return ok;
    },
  };
}

// The game's trace (?trace=1) as it reaches the console, one JSON line per event, and the
// console's errors.
export function watchConsole(page) {
  const seen = { trace: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') seen.errors.push(text);
    if (text.startsWith('{"frame":')) {
      try { seen.trace.push(JSON.parse(text)); } catch { /* a line cut by the console: not an event */ }
    }
  });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  return seen;
}

export const events = (trace, name, where = () => true) => trace.filter((e) => e.event === name && where(e));

export async function until(predicate, timeout = 20000) {
  const started = Date.now();
  while (Date.now() - started < timeout) {
    if (await predicate()) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return false;
}

// Waits for the start panel's button and taps it, as a player does.
export async function tapToPlay(page, timeout = 60000) {
  await page.waitForFunction(() => !document.getElementById('play')?.disabled, { timeout });
  await (await page.$('#play')).tap();
}

// A tap at a point of the viewport given in fractions of its size, held until `done()` holds
// (or `timeout` ms): on a busy machine a frame takes long, and the game must see the touch
// down in one frame and up in a later one.
export async function tapAt(page, viewport, fx, fy, done = null, timeout = 3000) {
  const client = await page.target().createCDPSession();
  const at = { x: viewport.width * fx, y: viewport.height * fy, id: 1 };
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await until(async () => (done ? done() : false), done ? timeout : 400);
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
}

// Counts the frames the game draws (a frame clears the picture once or more, in one display
// refresh) and when it drew the first; set before the page's own scripts run.
export function countFrames() {
  const proto = WebGL2RenderingContext.prototype;
  const clear = proto.clear;
  let refresh = 0;
  const tick = () => { ++refresh; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.drawnFrames = { first: null, count: 0, last: -1 };
  proto.clear = function (...args) {
    const f = window.drawnFrames;
    if (f.first === null) f.first = performance.now();
    if (f.last !== refresh) {
      f.last = refresh;
      ++f.count;
    }
    return clear.apply(this, args);
  };
}

// The game's frames a second over `ms` of wall time.
export async function frameRate(page, ms) {
  return page.evaluate((span) => new Promise((resolve) => {
    const from = window.drawnFrames.count;
    const began = performance.now();
    setTimeout(() => resolve((1000 * (window.drawnFrames.count - from)) / (performance.now() - began)), span);
  }), ms);
}

