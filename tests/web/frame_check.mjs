// The browser's frame against the desktop build's, in one run on the same cores: level 0 at
// 1280 x 720, low quality (what the software rasteriser starts at), with the creatures of its
// first wave. The desktop's is the render bench's level frame (build/default/bench/render_bench,
// 0 and 50 creatures, low); the browser's is the page's whole frame, game and drawing, from
// the frames it draws over 5 seconds. Run it pinned to the cores to compare on:
//
//   taskset -c 0-3 node frame_check.mjs BUILD_APP_DIR RENDER_BENCH
//
// It prints the figures and fails only when a side could not be measured.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { servePage, startBrowser, watchConsole, events, until, tapToPlay, countFrames, frameRate } from './page.mjs';

const appDir = path.resolve(process.argv[2] ?? '../../build/web/app');
const bench = path.resolve(process.argv[3] ?? '../../build/default/bench/render_bench');

const desktop = JSON.parse(execFileSync(bench, [
  '--benchmark_filter=BM_LevelFrame/creatures:(0|50)/quality:0/', '--benchmark_format=json', '--benchmark_min_time=2',
], { env: { ...process.env, LP_NUM_THREADS: process.env.LP_NUM_THREADS ?? '4' } }).toString());
for (const b of desktop.benchmarks) {
  console.log(`desktop: ${b.name}: ${(b.real_time).toFixed(1)} ${b.time_unit} a frame, ` +
              `${b.draw_calls} draw calls, ${b.triangles} triangles`);
}

const server = await servePage(appDir);
const { browser, close } = await startBrowser();
let ok = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(countFrames);
  const seen = watchConsole(page);
  await page.goto(`${server.url}?level=0&weapon=3&seed=7&trace=1&mute=1`, { waitUntil: 'load' });
  await tapToPlay(page);
  await until(() => events(seen.trace, 'scene_loaded', (e) => e.index === 1).length > 0, 60000);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const rate = await frameRate(page, 5000);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(`browser: level 0 at 1280x720 (canvas ${size.join('x')}): ${rate.toFixed(1)} frames a second, ` +
              `${(1000 / rate).toFixed(1)} ms a frame`);
  ok = rate > 0;
} finally {
  await close();
  await server.stop();
}
process.exit(ok ? 0 : 1);
