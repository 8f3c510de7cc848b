// The cream skin rebuild beside its peers, in one run: our builder native (a long-lived
// bench_skin_peer_server taking commands on stdin), the same builder as WebAssembly
// (build-skin-wasm, with SIMD and without) in this Node process, a plain JavaScript tube into reused typed arrays
// (plain-tube.mjs) and three.js TubeGeometry, all over the same poured spiral with the same
// ring and side counts. Case by case, each repetition times one batch of every builder,
// the order turning each repetition, so a ratio compares timings taken side by side; the
// spread of the per-repetition ratios is shown beside their median.
//
// Also the write rate: the bytes one steady-state build really writes (counted by the
// server) against a warm memset and memcpy of the same byte count, which stay in cache as
// the build's output does.
//
//   node bench/peer/tube.mjs [--native PATH] [--wasm PATH/skin.js] [--wasm-scalar PATH/skin-scalar.js]
//                            [--json OUT] [--reps R] [--batch-ms MS]
//
// Without a builder (no server binary, no wasm module, no three.js) its columns say so.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { PlainTube } from './plain-tube.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  if (i + 1 >= args.length) throw new Error(`tube.mjs: ${name} needs a value`);
  return args[i + 1];
}
const nativePath = resolve(option('--native', resolve(here, '../../build/release/bench/bench_skin_peer_server')));
const wasmPath = resolve(option('--wasm', resolve(here, '../../build/bench-wasm/skin.js')));
const wasmScalarPath = resolve(option('--wasm-scalar', resolve(here, '../../build/bench-wasm/skin-scalar.js')));
const jsonOut = option('--json', null);
const reps = Number(option('--reps', '25'));
if (!Number.isInteger(reps) || reps < 3 || reps > 1000) throw new Error(`tube.mjs: --reps ${reps} outside 3..1000`);

const sizes = [500, 2000, 8000];
const sideCounts = [8, 16];
const radius = 0.075;
const batchMs = Number(option('--batch-ms', '4')); // one builder's share of a repetition
if (!(batchMs >= 0.5 && batchMs <= 1000)) throw new Error(`tube.mjs: --batch-ms ${batchMs} outside 0.5..1000`);

// The spiral of skin_bench.cpp's Spiral(): radius 1.2, rising 0.15 a turn, points 0.06 apart.
function spiral(count) {
  const r = 1.2, step = 0.06 / r, rise = 0.15 / (2 * Math.PI);
  const out = new Float32Array(count * 3);
  for (let i = 0; i < count; ++i) {
    const a = i * step;
    out[3 * i] = r * Math.cos(a);
    out[3 * i + 1] = rise * a;
    out[3 * i + 2] = r * Math.sin(a);
  }
  return out;
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}
const spread = (xs) => ({ median: median(xs), min: Math.min(...xs), max: Math.max(...xs) });

// The native server: one command, one answer line.
class Native {
  static async start(path) {
    if (!existsSync(path)) return null;
    const n = new Native();
    n.proc = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    n.lines = createInterface({ input: n.proc.stdout })[Symbol.asyncIterator]();
    const first = await n.lines.next();
    if (first.done || first.value !== 'ready') throw new Error(`${path}: no "ready" line`);
    return n;
  }
  async ask(command) {
    this.proc.stdin.write(command + '\n');
    const { value, done } = await this.lines.next();
    if (done) throw new Error(`native server ended on "${command}"`);
    const parts = value.split(' ');
    if (parts[0] !== 'ok') throw new Error(`native server: "${command}" -> ${value}`);
    return parts.slice(1).map(Number);
  }
  stop() {
    this.proc.stdin.end('quit\n');
  }
}

// The flags a module was built with, from build-skin-wasm's stamp beside it.
function flagsOf(path) {
  const stamp = path.replace(/\.js$/, '.flags');
  return existsSync(stamp) ? readFileSync(stamp, 'utf8').trim() : '?';
}

async function loadWasm(path) {
  if (!existsSync(path)) return null;
  // emscripten's module for Node is CommonJS.
  const factory = createRequire(import.meta.url)(path);
  return factory();
}

async function loadThree() {
  try {
    return await import('three');
  } catch {
    return null;
  }
}

// A builder of one case: `run(k)` does k builds and gives the microseconds they took.
function jsBuilder(build) {
  let vertices = build();
  for (let i = 0; i < 3; ++i) vertices = build();
  return {
    vertices,
    run: async (k) => {
      const t0 = process.hrtime.bigint();
      for (let i = 0; i < k; ++i) build();
      return Number(process.hrtime.bigint() - t0) / 1e3;
    },
  };
}

function wasmCase(mod, points, sides) {
  const id = mod._ss_skin_case(points.length / 3, sides);
  if (id < 0) throw new Error('wasm: case refused');
  const at = mod._ss_skin_points(id) >> 2;
  mod.HEAPF32.set(points, at);
  const b = jsBuilder(() => mod._ss_skin_build(id));
  // Memory may have grown: read the heap view after the builds.
  const sumOf = (ptr) => {
    const f = mod.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 3 * b.vertices);
    let s = 0;
    for (let i = 0; i < f.length; ++i) s += f[i];
    return s;
  };
  b.sums = [sumOf(mod._ss_skin_positions(id)), sumOf(mod._ss_skin_normals(id))];
  return b;
}

function threeCase(THREE, points, sides) {
  const n = points.length / 3;
  const vs = [];
  for (let i = 0; i < n; ++i) vs.push(new THREE.Vector3(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
  // The whole build, curve included, as our build starts from the particle positions.
  return jsBuilder(() => {
    const curve = new THREE.CatmullRomCurve3(vs);
    return new THREE.TubeGeometry(curve, n + 1, radius, sides, false).attributes.position.count;
  });
}

function nativeCase(native, n, sides) {
  return {
    run: async (k) => (await native.ask(`build ${n} ${sides} ${k}`))[0],
  };
}

// Batch size for about batchMs a batch, from a short trial.
async function calibrate(b) {
  let k = 1;
  for (;;) {
    const us = await b.run(k);
    if (us > 2000 || k >= 1 << 20) return Math.max(1, Math.round((k * batchMs * 1000) / Math.max(us, 1)));
    k *= 4;
  }
}

async function main() {
  const native = await Native.start(nativePath);
  const wasm = await loadWasm(wasmPath);
  const wasmScalar = await loadWasm(wasmScalarPath);
  const THREE = await loadThree();
  const names = ['native', 'wasm', 'wasm scalar', 'plain JS', 'three.js'];
  const cases = [];
  for (const n of sizes) {
    for (const sides of sideCounts) {
      const points = spiral(n);
      const tube = new PlainTube(points.length, sides, radius);
      const builders = {
        native: native ? nativeCase(native, n, sides) : null,
        wasm: wasm ? wasmCase(wasm, points, sides) : null,
        'wasm scalar': wasmScalar ? wasmCase(wasmScalar, points, sides) : null,
        'plain JS': jsBuilder(() => tube.build(points)),
        'three.js': THREE ? threeCase(THREE, points, sides) : null,
      };
      const c = { case: `${n}/${sides}`, n, sides, vertices: {}, us: {}, ratio: {} };
      if (native) {
        const [, v] = await native.ask(`build ${n} ${sides} 2`);
        c.vertices.native = v;
        const [vb, ib, , quads] = await native.ask(`written ${n} ${sides}`);
        c.written = { vertex_bytes: vb, index_bytes: ib, quads };
        const [ps, ns] = await native.ask(`sum ${n} ${sides}`);
        for (const name of ['wasm', 'wasm scalar']) {
          if (!builders[name]) continue;
          // The same code on two targets: the same tube to float rounding.
          const [wp, wn] = builders[name].sums;
          const scale = c.vertices.native;
          if (Math.abs(wp - ps) > 1e-3 * scale || Math.abs(wn - ns) > 1e-3 * scale)
            throw new Error(`case ${c.case}: ${name} tube differs from native (sums ${wp}, ${wn} vs ${ps}, ${ns})`);
        }
      }
      for (const name of names) if (builders[name]?.vertices !== undefined) c.vertices[name] = builders[name].vertices;
      const live = names.filter((x) => builders[x]);
      const batch = {};
      for (const name of live) batch[name] = await calibrate(builders[name]);
      const per = Object.fromEntries(live.map((x) => [x, []]));
      const fill = { memset: [], memcpy: [] };
      const bytes = c.written ? c.written.vertex_bytes + c.written.index_bytes : 0;
      let fillBatch = 0;
      if (native && bytes > 0) {
        const [us] = await native.ask(`fill ${bytes} 100`);
        fillBatch = Math.max(1, Math.round((100 * batchMs * 1000) / Math.max(us, 1)));
      }
      for (let r = 0; r < reps; ++r) {
        // The order turns every repetition, so no builder always runs after the same one.
        for (let j = 0; j < live.length; ++j) {
          const name = live[(j + r) % live.length];
          per[name].push((await builders[name].run(batch[name])) / batch[name]);
        }
        if (fillBatch) {
          const [ms, mc] = await native.ask(`fill ${bytes} ${fillBatch}`);
          fill.memset.push(ms / fillBatch);
          fill.memcpy.push(mc / fillBatch);
        }
      }
      for (const name of live) c.us[name] = spread(per[name]);
      if (per.native) {
        for (const name of live) {
          if (name === 'native') continue;
          // Per vertex: the peers' tubes have the same vertex count, but say so if not.
          const scale = c.vertices.native / c.vertices[name];
          c.ratio[name] = spread(per[name].map((us, i) => (us / per.native[i]) * scale));
        }
        if (fillBatch) {
          c.fill_us = { memset: spread(fill.memset), memcpy: spread(fill.memcpy) };
          // Share of the warm fill rate the build reaches for the bytes it writes.
          c.write_share = spread(fill.memset.map((f, i) => f / per.native[i]));
          c.write_gb_per_s = bytes / 1e3 / c.us.native.median;
        }
      }
      cases.push(c);
    }
  }
  native?.stop();

  const f = (x, d = 1) => (x === undefined ? '-' : x.toFixed(d));
  console.log(
    `skin rebuild, µs per build (median of ${reps} interleaved repetitions); ×: time per vertex / native's, [min–max]`,
  );
  console.log(`  wasm: ${wasm ? 'our builder, emcc ' + flagsOf(wasmPath) : 'not built'}` +
    `; wasm scalar: ${wasmScalar ? 'emcc ' + flagsOf(wasmScalarPath) : 'not built'}` +
    `; three.js: ${THREE ? 'r' + THREE.REVISION : 'not installed'}; native: ${native ? 'bench_skin_peer_server' : 'not built'}`);
  const col = (c, name) => {
    const u = c.us[name];
    if (!u) return 'not built'.padStart(32);
    const r = c.ratio[name];
    const tail = r ? ` ${f(r.median, 2)}× [${f(r.min, 2)}–${f(r.max, 2)}]` : '';
    return `${f(u.median)}${tail}`.padStart(32);
  };
  console.log(`${'case'.padEnd(8)}${'vertices'.padStart(9)}${'native'.padStart(10)}${'wasm'.padStart(32)}` +
    `${'wasm scalar'.padStart(32)}${'plain JS'.padStart(32)}${'three.js'.padStart(32)}`);
  for (const c of cases) {
    console.log(`${c.case.padEnd(8)}${String(c.vertices.native ?? c.vertices['plain JS']).padStart(9)}` +
      `${(c.us.native ? f(c.us.native.median) : '-').padStart(10)}${col(c, 'wasm')}${col(c, 'wasm scalar')}${col(c, 'plain JS')}${col(c, 'three.js')}`);
  }
  if (cases[0]?.written) {
    console.log('bytes one steady-state build writes, against a warm fill of the same bytes (stays in cache)');
    console.log(`${'case'.padEnd(8)}${'vertex B'.padStart(10)}${'index B'.padStart(9)}${'build GB/s'.padStart(11)}` +
      `${'memset µs'.padStart(10)}${'memcpy µs'.padStart(10)}${'share of memset rate'.padStart(32)}`);
    for (const c of cases) {
      const s = c.write_share;
      console.log(`${c.case.padEnd(8)}${String(c.written.vertex_bytes).padStart(10)}${String(c.written.index_bytes).padStart(9)}` +
        `${f(c.write_gb_per_s, 2).padStart(11)}${f(c.fill_us?.memset.median, 2).padStart(10)}${f(c.fill_us?.memcpy.median, 2).padStart(10)}` +
        `${(s ? `${f(100 * s.median)}% [${f(100 * s.min)}–${f(100 * s.max)}]` : '-').padStart(32)}`);
    }
  }
  if (jsonOut) {
    writeFileSync(jsonOut, JSON.stringify({
      reps,
      wasm_flags: wasm ? flagsOf(wasmPath) : null,
      wasm_scalar_flags: wasmScalar ? flagsOf(wasmScalarPath) : null,
      three: THREE ? THREE.REVISION : null,
      native: !!native,
      cases,
    }, null, 1));
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
