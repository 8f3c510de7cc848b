// The browser build in Chromium: the page loads, the game runs frame after frame, draws
// a picture, takes pointer and key input at the right place, keeps its saves across a
// reload and in one tab only, (in the development UI scene) a click on its button changes
// its label, and level 1 of the game is played to the next level through the canvas.
// Screenshots go to build/web-test/.
//
// Needs: build/web/site (make web-build), Debian's /usr/bin/chromium, and playwright-core
// from this folder's lock file (npm ci; no browser download).
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const siteDir = process.env.SS_WEB_DIR || path.join(root, 'build/web/site');
const shotDir = path.join(root, 'build/web-test');
const chromiumPath = process.env.SS_CHROMIUM || '/usr/bin/chromium';

let server;
let baseUrl;
let context;
let profileDir;

// Serves the site on a free port; the first line python prints names it.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], {
      cwd: dir, stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + out)), 15000);
    timer.unref();
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ child, url: `http://127.0.0.1:${m[1]}` });
      }
    });
    child.stderr.on('data', () => {});  // request log
    child.on('exit', (code) => reject(new Error(`http.server exited with ${code}: ${out}`)));
  });
}

before(async () => {
  assert.ok(existsSync(path.join(siteDir, 'softserve.wasm')), `no web build in ${siteDir}: run make web-build`);
  mkdirSync(shotDir, { recursive: true });
  ({ child: server, url: baseUrl } = await serve(siteDir));
  profileDir = mkdtempSync(path.join(tmpdir(), 'softserve-chromium-'));
  // A persistent context keeps IndexedDB across page loads, as a real profile would.
  context = await chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 540, height: 960 },
    hasTouch: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  if (context) await context.close();
  if (server) server.kill();
  if (profileDir) rmSync(profileDir, { recursive: true, force: true });
});

// A test that fails half-way leaves its pages open, and an open page holds the save lock:
// every later test on this profile would then find the game open in another tab. Whatever
// a test opened goes when it ends, passed or failed.
afterEach(async () => {
  for (const page of context.pages()) {
    if (page.url().startsWith(baseUrl)) await page.close().catch(() => {});
  }
});

// Opens the page on a scene and waits until it has run `frames` frames. Returns the page
// and the console lines seen so far (the array keeps filling).
async function open(scene, frames = 30) {
  const page = await context.newPage();
  const lines = [];
  let missing;
  const sceneMissing = new Promise((resolve) => { missing = resolve; });
  page.on('console', (msg) => {
    lines.push(msg.text());
    if (msg.text().includes('no scene is called')) missing();
  });
  page.on('pageerror', (err) => lines.push('pageerror: ' + err.message));
  await page.goto(`${baseUrl}/index.html?scene=${encodeURIComponent(scene)}`);
  const running = page.waitForFunction((n) => window.softserve && window.softserve.frame() >= n, frames,
    { timeout: 60000 });
  const outcome = await Promise.race([running.then(() => 'running'), sceneMissing.then(() => 'missing')])
    .catch(async (e) => { await page.close().catch(() => {}); throw new Error(`the ${scene} scene did not run ${frames} frames (${e.message}); console:\n` +
      lines.join('\n')); });
  if (outcome === 'missing') {
    await page.close();
    return { missing: true, lines };
  }
  return { page, lines };
}

// Distinct colours in the canvas's current picture, counted on a coarse grid.
async function colours(page) {
  return page.evaluate(() => {
    const src = document.getElementById('canvas');
    const c = document.createElement('canvas');
    c.width = 54;
    c.height = 96;
    const g = c.getContext('2d');
    g.drawImage(src, 0, 0, c.width, c.height);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return seen.size;
  });
}

// Canvas pixels in a rectangle given in reference pixels that differ from `rgb` by more
// than `tolerance` in a channel: how many, and the first one's colour.
async function offColour(page, [x, y, w, h], rgb, tolerance) {
  return page.evaluate(({ x, y, w, h, rgb, tolerance }) => {
    const src = document.getElementById('canvas');
    const sx = src.width / 1080, sy = src.height / 1920;
    const c = document.createElement('canvas');
    c.width = src.width;
    c.height = src.height;
    const g = c.getContext('2d');
    g.drawImage(src, 0, 0);
    const x0 = Math.round(x * sx), y0 = Math.round(y * sy);
    const d = g.getImageData(x0, y0, Math.max(1, Math.round(w * sx)), Math.max(1, Math.round(h * sy))).data;
    let count = 0;
    let first = null;
    for (let i = 0; i < d.length; i += 4) {
      if ([0, 1, 2].every((k) => Math.abs(d[i + k] - rgb[k]) <= tolerance)) continue;
      if (!first) first = [d[i], d[i + 1], d[i + 2]];
      ++count;
    }
    return { count, first };
  }, { x, y, w, h, rgb, tolerance });
}

// Page coordinates of a point given in reference pixels (1080 × 1920, origin top left).
async function pagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x / 1080) * box.width, y: box.y + (y / 1920) * box.height };
}

test('the engine demo runs, keeps 9:16 and takes pointer and key input', async () => {
  const { page, lines, missing } = await open('engine-demo');
  assert.ok(!missing, 'the engine demo scene is built in: ' + lines.join('\n'));
  assert.equal(await page.evaluate(() => window.softserve.scene()), 'engine-demo');

  // Frames keep coming.
  const f0 = await page.evaluate(() => window.softserve.frame());
  await page.waitForTimeout(500);
  const f1 = await page.evaluate(() => window.softserve.frame());
  assert.ok(f1 > f0 + 5, `frames advance: ${f0} -> ${f1}`);

  const box = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `canvas is 9:16: ${box.width}x${box.height}`);

  // A click lands where it was made, in reference pixels.
  const before = await page.evaluate(() => window.softserve.pointer().presses);
  const at = await pagePoint(page, 270, 1440);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction((n) => window.softserve.pointer().presses > n, before, { timeout: 5000 });
  const p = await page.evaluate(() => window.softserve.pointer());
  assert.ok(Math.abs(p.x - 270) < 4 && Math.abs(p.y - 1440) < 4, `pointer at ${p.x},${p.y}`);

  // So does a tap of a finger.
  const taps = p.presses;
  const tapAt = await pagePoint(page, 810, 480);
  await page.touchscreen.tap(tapAt.x, tapAt.y);
  await page.waitForFunction((n) => window.softserve.pointer().presses > n, taps, { timeout: 5000 });
  await page.waitForTimeout(300);  // time for an emulated mouse click to arrive, were there one
  const q = await page.evaluate(() => window.softserve.pointer());
  assert.ok(Math.abs(q.x - 810) < 4 && Math.abs(q.y - 480) < 4, `tap at ${q.x},${q.y}`);
  assert.equal(q.presses, taps + 1, 'a tap is one press, not a touch plus an emulated click');

  // The back key reaches the game.
  const keys = await page.evaluate(() => window.softserve.keyPresses());
  await page.keyboard.press('Escape');
  await page.waitForFunction((n) => window.softserve.keyPresses() > n, keys, { timeout: 5000 });

  // The save folder is mounted on IndexedDB.
  const dbs = await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name));
  assert.ok(dbs.includes('/data'), `IndexedDB databases: ${dbs}`);

  await page.screenshot({ path: path.join(shotDir, 'engine-demo.png') });
  assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.join('\n'));
  await page.close();
});

// Saves live in IndexedDB: the engine demo counts its runs in the save store, so a page
// opened again on the same profile must read the count the first one wrote.
test('saves survive a page reload', async () => {
  const first = await open('engine-demo');
  const runs1 = Number(await first.page.evaluate(() => window.softserve.probe('engine-demo.runs')));
  assert.ok(runs1 >= 1, `first page counted its run: ${runs1}`);
  await first.page.waitForTimeout(1000);  // the IndexedDB sync after the write is asynchronous
  await first.page.close();
  const second = await open('engine-demo');
  const runs2 = Number(await second.page.evaluate(() => window.softserve.probe('engine-demo.runs')));
  assert.equal(runs2, runs1 + 1, 'the second page read the first one\'s saved count');
  await second.page.close();
});

// One tab writes the saves. A second tab of the same site says the game is open elsewhere
// (in the page and in the log), runs nothing and writes nothing; once the first tab is
// closed, reloading the second makes it the writer.
test('a second tab stays out of the saves until the first is closed', async () => {
  const first = await open('engine-demo');
  const runs1 = Number(await first.page.evaluate(() => window.softserve.probe('engine-demo.runs')));
  assert.ok(runs1 >= 1, `the first tab counted its run: ${runs1}`);
  await first.page.waitForTimeout(1000);  // the IndexedDB sync after the write is asynchronous

  const second = await context.newPage();
  const lines = [];
  second.on('console', (msg) => lines.push(msg.text()));
  second.on('pageerror', (err) => lines.push('pageerror: ' + err.message));
  await second.goto(`${baseUrl}/index.html?scene=engine-demo`);
  await second.waitForFunction(() => document.getElementById('status').classList.contains('error'), null,
    { timeout: 30000 })
    .catch(() => assert.fail(`the second tab did not say that the game is open elsewhere; console:\n` +
      lines.join('\n')));
  const shown = await second.evaluate(() => document.getElementById('status').textContent);
  assert.match(shown, /另一个/, `the page tells the player: "${shown}"`);
  assert.ok(lines.some((l) => l.includes('[error]') && l.includes('open in another tab')),
    'the log says so too:\n' + lines.join('\n'));
  await second.waitForTimeout(1000);
  assert.equal(await second.evaluate(() => window.softserve.frame()), 0, 'the second tab runs no frames');
  assert.equal(await second.evaluate(() => window.softserve.probe('engine-demo.runs')), '',
    'the second tab never opened the scene, so it counted no run');
  await second.screenshot({ path: path.join(shotDir, 'second-tab.png') });

  // The first tab goes; once the browser has let its lock go, a reload takes over.
  await first.page.close();
  await second.waitForFunction(async () => !(await navigator.locks.query()).held.length, null, { timeout: 10000 });
  const before = lines.length;
  await second.reload();
  await second.waitForFunction(() => window.softserve && window.softserve.frame() >= 30, null, { timeout: 60000 })
    .catch(() => assert.fail('the reloaded tab did not take over; console:\n' + lines.slice(before).join('\n')));
  const runs2 = Number(await second.evaluate(() => window.softserve.probe('engine-demo.runs')));
  assert.equal(runs2, runs1 + 1, 'the reloaded tab read the first one\'s count, and the refused load wrote nothing');
  assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.join('\n'));
  await second.close();
});

// The development UI scene shows a button that changes a label. It reports, as probes,
// the button's rectangle ("ui-demo.button": "x,y,width,height" in reference pixels) and
// the label's text ("ui-demo.label").
test('a click on the UI demo button changes its label', async (t) => {
  const { page, lines, missing } = await open('ui-demo', 10);
  if (missing) {
    // A build without the development UI scene has nothing to click; the engine demo test
    // above still covers the shell.
    t.skip('the ui-demo scene is not in this build yet');
    return;
  }
  const rect = await page.evaluate(() => window.softserve.probe('ui-demo.button'));
  const label0 = await page.evaluate(() => window.softserve.probe('ui-demo.label'));
  assert.match(rect, /^[\d.]+,[\d.]+,[\d.]+,[\d.]+$/, `button rectangle probe: "${rect}"`);
  const [x, y, w, h] = rect.split(',').map(Number);
  assert.ok(await colours(page) > 4, 'the canvas shows the UI, not one flat colour');
  // The white level panel's right half is bare on its middle rows, the crease of its
  // rounded-rectangle distance: a shape's edge smoothing must not cut a seam into it there.
  const panel = (await page.evaluate(() => window.softserve.probe('ui-demo.panel'))).split(',').map(Number);
  assert.equal(panel.length, 4, 'panel rectangle probe');
  const crease = [panel[0] + panel[2] * 0.5, panel[1] + panel[3] * 0.5 - 6, panel[2] * 0.4, 12];
  const seam = await offColour(page, crease, [255, 255, 255], 6);
  assert.equal(seam.count, 0, `the panel's middle is solid white, not crossed by a line of ${seam.first}`);
  await page.screenshot({ path: path.join(shotDir, 'ui-demo-before.png') });

  const at = await pagePoint(page, x + w / 2, y + h / 2);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction((l) => window.softserve.probe('ui-demo.label') !== l, label0, { timeout: 5000 })
    .catch(() => assert.fail(`the label stayed "${label0}"; console:\n${lines.join('\n')}`));
  const label1 = await page.evaluate(() => window.softserve.probe('ui-demo.label'));
  assert.notEqual(label1, label0);
  await page.waitForTimeout(200);  // let the new label be drawn
  await page.screenshot({ path: path.join(shotDir, 'ui-demo-after.png') });
  await page.close();
});

// The pour demo draws the 3D scene and the UI together: a real picture in WebGL 2.
test('a 3D scene with UI draws a picture in WebGL 2', async (t) => {
  const { page, missing } = await open('pour-demo', 20);
  if (missing) {
    t.skip('the pour-demo scene is not in this build');
    return;
  }
  const n = await colours(page);
  assert.ok(n > 8, `the canvas shows a picture (${n} colours on a coarse grid)`);

  // Holding the first pour button (its centre, in reference pixels, in the demo's layout)
  // pours: the press goes page -> shell -> input -> UI button -> game.
  const poured = async () => (await page.evaluate(() => window.softserve.report())).pour?.curTargets?.[0];
  const before = await poured();
  if (before !== undefined) {
    const at = await pagePoint(page, 210, 1636);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.waitForTimeout(700);
    await page.screenshot({ path: path.join(shotDir, 'pour-demo-pouring.png') });
    await page.mouse.up();
    const after = await poured();
    assert.ok(after > before, `holding the first pour button pours: ${before} -> ${after}`);
  }
  await page.screenshot({ path: path.join(shotDir, 'pour-demo.png') });

  // The browser may take the GL context away (a background tab, a GPU reset); when it gives
  // it back the game draws again, and meanwhile it waits.
  await page.evaluate(() => {
    window.__lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.__lose.loseContext();
  });
  await page.waitForTimeout(300);
  const lostAt = await page.evaluate(() => window.softserve.frame());
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.softserve.frame()), lostAt, 'no frames run without a context');
  await page.evaluate(() => window.__lose.restoreContext());
  await page.waitForFunction((n) => window.softserve.frame() > n + 10, lostAt, { timeout: 10000 });
  const back = await colours(page);
  assert.ok(back > 8, `the picture is back after the context returned (${back} colours)`);
  await page.screenshot({ path: path.join(shotDir, 'pour-demo-restored.png') });
  await page.close();
});

// Level 1 of the game, played in the page as a player plays it: the pour buttons pressed
// and held on the canvas until the ice cream is done, the reward collected on the match
// panel, the publisher's interstitial closed at its close button; the game reloads on level 2 with the money paid, and a reload of the page finds
// both in IndexedDB. The game's probes (src/content/GameProbes.h) say what it shows and
// where its buttons are. A profile of its own, so the game starts from a first launch.
test('plays level 1 of the game and keeps its progress across a reload', async () => {
  const gameProfile = mkdtempSync(path.join(tmpdir(), 'softserve-chromium-game-'));
  const game = await chromium.launchPersistentContext(gameProfile, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 540, height: 960 },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await game.newPage();
    const lines = [];
    page.on('console', (msg) => lines.push(msg.text()));
    page.on('pageerror', (err) => lines.push('pageerror: ' + err.message));
    const probe = (name) => page.evaluate((n) => window.softserve.probe(n), name);
    const waitProbe = (name, want, timeout, what) =>
      page.waitForFunction(({ n, v }) => window.softserve && window.softserve.probe(n) === v, { n: name, v: want },
        { timeout, polling: 100 })
        .catch(() => assert.fail(`${what}: ${name} is not "${want}"; console:\n${lines.slice(-40).join('\n')}`));
    const centre = async (name) => {
      const rect = await probe(name);
      assert.match(rect, /^-?[\d.]+,-?[\d.]+,[\d.]+,[\d.]+$/, `${name}: "${rect}"`);
      const [x, y, w, h] = rect.split(',').map(Number);
      return pagePoint(page, x + w / 2, y + h / 2);
    };

    // The address names no scene: the page opens the game.
    await page.goto(`${baseUrl}/index.html`);
    await waitProbe('game.screen', 'home', 90000, 'the game shows its home screen');
    assert.equal(await page.evaluate(() => window.softserve.scene()), 'game');
    assert.equal(await probe('game.level'), '1');
    assert.match(await probe('game.levelLabel'), /1$/);
    assert.equal(Number(await probe('game.money')), 0, 'a first launch has no money');
    await page.screenshot({ path: path.join(shotDir, 'game-home.png') });

    // Level 1 scores its first flavour. Hold its button, try the second one for a moment,
    // then hold the first again until the machine is done.
    const first = await centre('game.pourButton0');
    const second = await centre('game.pourButton1');
    await page.mouse.move(first.x, first.y);
    await page.mouse.down();
    await waitProbe('game.screen', 'pouring', 10000, 'holding the first button starts the level');
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shotDir, 'game-pouring.png') });
    await page.mouse.up();
    await page.mouse.move(second.x, second.y);
    await page.mouse.down();
    await page.waitForTimeout(300);
    await page.mouse.up();
    await page.mouse.move(first.x, first.y);
    await page.mouse.down();
    await page.waitForFunction(() => ['finished', 'match'].includes(window.softserve.probe('game.screen')), null,
      { timeout: 180000, polling: 100 })
      .catch(() => assert.fail('the ice cream was not finished; console:\n' + lines.slice(-40).join('\n')));
    await page.mouse.up();

    // The match panel opens; once its count-ups are done, collect.
    await waitProbe('game.screen', 'match', 20000, 'the match panel opens');
    await page.waitForTimeout(3000);
    await page.screenshot({ path: path.join(shotDir, 'game-match.png') });
    assert.equal(Number(await probe('game.money')), 0, 'nothing is paid before the reward is chosen');
    const collect = await centre('game.collectButton');
    await page.mouse.click(collect.x, collect.y);
    await waitProbe('game.screen', 'finishing', 10000, 'collecting closes the panel');

    // Going on to the next level puts up the publisher's interstitial (the shipped
    // publisher.json loads one for every other request); it stays, with the game paused,
    // until its close button is pressed, as a player does.
    await waitProbe('ad.cover', 'level_win', 10000, 'the next level\'s interstitial goes up');
    await page.waitForFunction(() => window.softserve.probe('ad.closeButton') !== '', null,
      { timeout: 5000, polling: 100 });
    await page.screenshot({ path: path.join(shotDir, 'game-interstitial.png') });
    const close = await centre('ad.closeButton');
    await page.mouse.click(close.x, close.y);
    await waitProbe('ad.cover', '', 5000, 'its close button takes the card down');

    // The game reloads itself on level 2, with the reward in the money counter.
    await waitProbe('game.level', '2', 30000, 'the next level loads');
    await waitProbe('game.screen', 'home', 10000, 'level 2 opens on its home screen');
    assert.match(await probe('game.levelLabel'), /2$/, 'the label shows level 2');
    const money = Number(await probe('game.money'));
    assert.ok(money > 0, `the level paid: ${money}`);
    await page.screenshot({ path: path.join(shotDir, 'game-level2.png') });

    // Both came from IndexedDB after a reload of the page.
    // The copy into IndexedDB is asynchronous and a page closed before it ends keeps the
    // older copy: reload once every write so far has reached it.
    await waitProbe('files.persisted', '1', 60000, 'the saves reach IndexedDB');
    await page.reload();
    await waitProbe('game.screen', 'home', 90000, 'the reloaded page shows the home screen');
    assert.equal(await probe('game.level'), '2', 'the reloaded page is on level 2');
    assert.match(await probe('game.levelLabel'), /2$/);
    assert.equal(Number(await probe('game.money')), money, 'the money came back');

    // The reports went to events.jsonl in the same IndexedDB folder, in the order sent; the
    // reloaded page's first records follow once its asynchronous sync has run.
    const readEvents = () => page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/events.jsonl');
        get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : '');
        get.onerror = () => reject(get.error);
      };
    }));
    let records = [];
    for (let waited = 0; waited <= 15000; waited += 500) {
      records = (await readEvents()).split('\n').filter((l) => l).map((l) => JSON.parse(l));
      if (new Set(records.map((r) => r.run)).size >= 2) break;
      await page.waitForTimeout(500);
    }
    assert.equal(new Set(records.map((r) => r.run)).size, 2, 'one run id per page load');
    const brief = records.map((r) => `${r.type} ${r.name} ${r.label}`);
    const order = ['custom L_1 关卡1', 'progression Level 1 start', 'progression Level 1 complete',
      'custom um_ plus_game_level_game_status 1', 'level_finish L_1 ', 'custom L_2 关卡2'];
    let at = -1;
    for (const step of order) {
      const next = brief.indexOf(step, at + 1);
      assert.ok(next > at, `events.jsonl has "${step}" after the records before it:\n${brief.join('\n')}`);
      at = next;
    }
    assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.join('\n'));
    await page.close();
  } finally {
    await game.close();
    rmSync(gameProfile, { recursive: true, force: true });
  }
});
