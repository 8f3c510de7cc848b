// Time to the first frame of the browser build in Chromium, from a fresh profile each run
// (nothing cached, no saves): milliseconds from navigation start to the end of the game's
// first frame, and then the time the game's frames take on its home screen.
//
//   node bench/web-first-frame.mjs [SITE_DIR] [--runs N] [--seconds S] [--json]
//
// SITE_DIR defaults to build/web/site, served with python3 -m http.server on a free port
// as the browser test does; N fresh profiles (5) each give one first frame; for S seconds
// (5) after it every animation-frame callback of the page (the game's main loop) is timed,
// and the interval between their ends gives the frames a second the page really shows
// (drawing on the software WebGL of a headless Chromium takes place outside the callback).
// Prints the median of the runs; --json prints one object for the benchmark table.
//
// Needs Debian's /usr/bin/chromium (SS_CHROMIUM overrides) and playwright-core from
// tests/web (scripts/setup installs it).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = Number(args[i + 1]);
  if (!Number.isFinite(value) || value <= 0) {
    console.error(`web-first-frame: ${name} wants a positive number, not "${args[i + 1]}"`);
    process.exit(2);
  }
  args.splice(i, 2);
  return value;
}
const runs = Math.round(option('--runs', 5));
const seconds = option('--seconds', 5);
const json = args.includes('--json');
const site = path.resolve(args.find((a) => !a.startsWith('--')) || path.join(root, 'build/web/site'));
const chromiumPath = process.env.SS_CHROMIUM || '/usr/bin/chromium';

if (!existsSync(path.join(site, 'softserve.wasm'))) {
  console.error(`web-first-frame: no softserve.wasm in ${site} (run make web-build)`);
  process.exit(1);
}

function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], {
      cwd: dir, stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + out)), 15000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ child, url: `http://127.0.0.1:${m[1]}` });
      }
    });
    child.stderr.on('data', () => {});
    child.on('exit', (code) => reject(new Error(`http.server exited with ${code}: ${out}`)));
  });
}

// In the page before its own scripts: every animation-frame callback is timed (the game's
// main loop is one), and the moment the first one that ends with a game frame run is kept.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__ssFrames = [];
  window.__ssEnds = [];
  window.__ssFirstFrameMs = null;
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const t0 = performance.now();
    try {
      callback(stamp);
    } finally {
      const t1 = performance.now();
      if (window.__ssFirstFrameMs === null) {
        if (window.softserve && window.softserve.frame() >= 1) window.__ssFirstFrameMs = t1;
      } else if (window.__ssFrames.length < 100000) {
        window.__ssFrames.push(t1 - t0);
        window.__ssEnds.push(t1);
      }
    }
  });
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN;
};

async function run(url) {
  const profile = mkdtempSync(path.join(tmpdir(), 'softserve-first-frame-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 540, height: 960 },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(timeFrames);
    await page.goto(`${url}/index.html`);
    await page.waitForFunction(() => window.__ssFirstFrameMs !== null, null, { timeout: 120000, polling: 50 });
    const firstFrameMs = await page.evaluate(() => window.__ssFirstFrameMs);
    await page.waitForTimeout(seconds * 1000);
    const { frames, ends } = await page.evaluate(() => ({ frames: window.__ssFrames, ends: window.__ssEnds }));
    if (errors.length) throw new Error('page errors: ' + errors.join('; '));
    const intervals = ends.slice(1).map((t, i) => t - ends[i]);
    return { firstFrameMs, frameMs: median(frames), frameP95Ms: percentile(frames, 0.95), frames: frames.length,
      intervalMs: median(intervals) };
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const { child, url } = await serve(site);
const results = [];
try {
  for (let i = 0; i < runs; ++i) {
    const r = await run(url);
    results.push(r);
    if (!json) {
      console.log(`run ${i + 1}: first frame ${r.firstFrameMs.toFixed(0)} ms, frame median ${r.frameMs.toFixed(2)} ms ` +
        `(p95 ${r.frameP95Ms.toFixed(2)} ms, ${r.frames} frames, one every ${r.intervalMs.toFixed(1)} ms)`);
    }
  }
} finally {
  child.kill();
}
const summary = {
  site,
  runs,
  firstFrameMs: median(results.map((r) => r.firstFrameMs)),
  frameMs: median(results.map((r) => r.frameMs)),
  frameP95Ms: median(results.map((r) => r.frameP95Ms)),
  intervalMs: median(results.map((r) => r.intervalMs)),
};
if (json) {
  console.log(JSON.stringify(summary));
} else {
  console.log(`web-first-frame: ${site}`);
  console.log(`  navigation to frame 1: ${summary.firstFrameMs.toFixed(0)} ms (median of ${runs} fresh profiles)`);
  console.log(`  home screen frame: ${summary.frameMs.toFixed(2)} ms median, ${summary.frameP95Ms.toFixed(2)} ms p95, ` +
    `one shown every ${summary.intervalMs.toFixed(1)} ms`);
}
