// Sizes of the browser build as a player downloads it: each file of the site raw, gzip
// (level 9) and brotli (quality 11, the largest window), which is what a server that
// compresses static files sends.
//
//   node bench/web-size.mjs [SITE_DIR] [--json]
//
// SITE_DIR defaults to build/web/site. --json prints one object
// {"files": {name: {raw, gzip, brotli}}, "total": {...}} (bytes) for the benchmark table.
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const json = args.includes('--json');
const site = path.resolve(args.find((a) => !a.startsWith('--')) || path.join(root, 'build/web/site'));
const names = ['softserve.wasm', 'softserve.js', 'softserve.data', 'index.html'];

if (!existsSync(path.join(site, 'softserve.wasm'))) {
  console.error(`web-size: no softserve.wasm in ${site} (run make web-build)`);
  process.exit(1);
}

function sizes(bytes) {
  return {
    raw: bytes.length,
    gzip: zlib.gzipSync(bytes, { level: 9 }).length,
    brotli: zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }).length,
  };
}

const files = {};
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const name of names) {
  const file = path.join(site, name);
  if (!existsSync(file)) continue;
  files[name] = sizes(readFileSync(file));
  for (const k of Object.keys(total)) total[k] += files[name][k];
}

if (json) {
  console.log(JSON.stringify({ site, files, total }));
} else {
  const kb = (n) => (n / 1024).toFixed(1).padStart(9);
  console.log(`web-size: ${site}`);
  console.log(`${'file'.padEnd(16)}${'raw KB'.padStart(9)}${'gzip KB'.padStart(9)}${'brotli KB'.padStart(10)}`);
  for (const [name, s] of Object.entries(files)) console.log(`${name.padEnd(16)}${kb(s.raw)}${kb(s.gzip)} ${kb(s.brotli)}`);
  console.log(`${'total'.padEnd(16)}${kb(total.raw)}${kb(total.gzip)} ${kb(total.brotli)}`);
}
