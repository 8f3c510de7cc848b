// Peer for the cream skin rebuild benchmark: three.js TubeGeometry over the same poured
// spiral, with the same ring and side counts, timed per build. With our benchmark
// program at hand it runs that too and prints peer time / our time per case.
//
//   node bench/peer/tube.mjs [path/to/bench_skin_bench]
//
// Both tubes have (particles + 2) rings of (sides + 1) vertices, so the time ratio is
// also the per-vertex ratio.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as THREE from 'three';

const here = dirname(fileURLToPath(import.meta.url));
const ours = process.argv[2] ?? resolve(here, '../../build/release/bench/bench_skin_bench');
const sizes = [500, 2000, 8000];
const sideCounts = [8, 16];
const radius = 0.075;
const targetRatio = 30;

// The same spiral as Spiral() in skin_bench.cpp.
function spiral(count) {
  const r = 1.2, step = 0.06 / r, rise = 0.15 / (2 * Math.PI);
  const out = [];
  for (let i = 0; i < count; ++i) {
    const a = i * step;
    out.push(new THREE.Vector3(r * Math.cos(a), rise * a, r * Math.sin(a)));
  }
  return out;
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// Microseconds per build: whole builds, the curve included (our build starts from the
// particle positions too), repeated for at least half a second after a warm-up.
function timePeer(points, sides) {
  const build = () => {
    const curve = new THREE.CatmullRomCurve3(points);
    const geometry = new THREE.TubeGeometry(curve, points.length + 1, radius, sides, false);
    return geometry;
  };
  let g = build();
  const vertices = g.attributes.position.count;
  for (let i = 0; i < 3; ++i) g = build();
  const runs = [];
  const start = process.hrtime.bigint();
  while (runs.length < 5 || Number(process.hrtime.bigint() - start) < 5e8) {
    const t0 = process.hrtime.bigint();
    g = build();
    runs.push(Number(process.hrtime.bigint() - t0) / 1e3);
  }
  if (g.attributes.position.count !== vertices) throw new Error('vertex count changed');
  return { us: median(runs), vertices };
}

function timeOurs() {
  if (!existsSync(ours)) return null;
  const json = execFileSync(ours, ['--benchmark_filter=BM_SkinRebuild', '--benchmark_format=json'], {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'ignore'],
    maxBuffer: 1 << 24,
  });
  const result = new Map();
  for (const b of JSON.parse(json).benchmarks) {
    const m = /^BM_SkinRebuild\/(\d+)\/(\d+)/.exec(b.name);
    if (!m || b.run_type === 'aggregate') continue;
    const us = b.time_unit === 'us' ? b.real_time : b.time_unit === 'ms' ? b.real_time * 1e3 : b.real_time / 1e3;
    result.set(`${m[1]}/${m[2]}`, { us, vertices: b.vertices });
  }
  return result;
}

const peer = new Map();
for (const n of sizes) for (const s of sideCounts) peer.set(`${n}/${s}`, timePeer(spiral(n), s));
const mine = timeOurs();

console.log(`three.js ${THREE.REVISION} TubeGeometry vs CreamSkin rebuild (radius ${radius})`);
console.log('case        vertices   peer us    ours us   peer/ours  (target >= 30x per vertex)');
let allMet = true;
for (const [key, p] of peer) {
  const o = mine?.get(key);
  let line = `${key.padEnd(10)} ${String(p.vertices).padStart(9)} ${p.us.toFixed(1).padStart(9)}`;
  if (o) {
    const perVertex = (p.us / p.vertices) / (o.us / o.vertices);
    allMet &&= perVertex >= targetRatio;
    line += ` ${o.us.toFixed(1).padStart(10)} ${perVertex.toFixed(1).padStart(10)}x`;
    if (o.vertices !== p.vertices) line += `  (our vertices ${o.vertices})`;
  } else {
    line += '        (our benchmark program not found: build the release preset)';
  }
  console.log(line);
}
if (mine) console.log(allMet ? 'target met at every size' : 'TARGET MISSED at some size');
