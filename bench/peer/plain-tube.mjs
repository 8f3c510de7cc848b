// The second peer of the skin rebuild: a tube over a polyline as a careful web developer
// would write it without a library. Positions, normals and uvs go into typed arrays made
// once per strand size and refilled by every build; the ring frame is carried along the
// strand by parallel transport (the side vector projected off each new tangent), and the
// indices are written once, since the topology of a strand of fixed size never changes.
//
// The layout matches ours and three.js's: a cap ring of tiny radius at each end plus one
// ring per point, each of sides + 1 vertices (the seam doubled for its uv), 32 bytes a
// vertex (position, normal, uv).
export const kCapRadius = 0.001;

export class PlainTube {
  constructor(points, sides, radius) {
    this.n = points / 3;
    if (!Number.isInteger(this.n) || this.n < 2) throw new Error(`PlainTube: ${points} floats is not a polyline of 2+ points`);
    this.sides = sides;
    this.radius = radius;
    this.rings = this.n + 2;
    this.per = sides + 1;
    const vertices = this.rings * this.per;
    this.positions = new Float32Array(vertices * 3);
    this.normals = new Float32Array(vertices * 3);
    this.uvs = new Float32Array(vertices * 2);
    this.cos = new Float32Array(this.per);
    this.sin = new Float32Array(this.per);
    for (let k = 0; k < this.per; ++k) {
      const a = (2 * Math.PI * k) / sides;
      this.cos[k] = Math.cos(a);
      this.sin[k] = Math.sin(a);
    }
    this.indices = new Uint32Array((this.rings - 1) * sides * 6);
    let o = 0;
    for (let i = 0; i + 1 < this.rings; ++i) {
      for (let k = 0; k < sides; ++k) {
        const a = i * this.per + k, b = a + 1, c = a + this.per + 1, d = a + this.per;
        this.indices[o++] = a; this.indices[o++] = b; this.indices[o++] = c;
        this.indices[o++] = a; this.indices[o++] = c; this.indices[o++] = d;
      }
    }
  }

  get vertexCount() { return this.rings * this.per; }

  // One ring: centre c, side vector (nx, ny, nz) and binormal (bx, by, bz), both unit.
  // A cap ring's normals all face along (fx, fy, fz) instead of outwards.
  ring(index, cx, cy, cz, nx, ny, nz, bx, by, bz, r, u, cap, fx, fy, fz) {
    const P = this.positions, N = this.normals, U = this.uvs, C = this.cos, S = this.sin;
    let v = index * this.per;
    for (let k = 0; k < this.per; ++k, ++v) {
      const ox = C[k] * nx + S[k] * bx, oy = C[k] * ny + S[k] * by, oz = C[k] * nz + S[k] * bz;
      P[3 * v] = cx + r * ox; P[3 * v + 1] = cy + r * oy; P[3 * v + 2] = cz + r * oz;
      if (cap) { N[3 * v] = fx; N[3 * v + 1] = fy; N[3 * v + 2] = fz; }
      else { N[3 * v] = ox; N[3 * v + 1] = oy; N[3 * v + 2] = oz; }
      U[2 * v] = u; U[2 * v + 1] = k / this.sides;
    }
  }

  // Rebuilds the tube over `p` (x, y, z per point, this strand's size); returns the
  // vertex count.
  build(p) {
    const n = this.n, r = this.radius;
    // A first side vector: the axis least along the first tangent, made perpendicular.
    let tx = p[3] - p[0], ty = p[4] - p[1], tz = p[5] - p[2];
    let l = Math.hypot(tx, ty, tz) || 1;
    tx /= l; ty /= l; tz /= l;
    let nx = 0, ny = 0, nz = 0;
    const ax = Math.abs(tx), ay = Math.abs(ty), az = Math.abs(tz);
    if (ax <= ay && ax <= az) nx = 1; else if (ay <= az) ny = 1; else nz = 1;
    let distance = 0;
    let bx = 0, by = 0, bz = 0;
    const frameAt = (i) => {
      const a = i > 0 ? i - 1 : 0, b = i + 1 < n ? i + 1 : n - 1;
      tx = p[3 * b] - p[3 * a]; ty = p[3 * b + 1] - p[3 * a + 1]; tz = p[3 * b + 2] - p[3 * a + 2];
      l = Math.hypot(tx, ty, tz) || 1;
      tx /= l; ty /= l; tz /= l;
      // Parallel transport: the last side vector with its part along the new tangent removed.
      const d = nx * tx + ny * ty + nz * tz;
      nx -= d * tx; ny -= d * ty; nz -= d * tz;
      l = Math.hypot(nx, ny, nz) || 1;
      nx /= l; ny /= l; nz /= l;
      bx = ty * nz - tz * ny; by = tz * nx - tx * nz; bz = tx * ny - ty * nx;
    };
    frameAt(0);
    this.ring(0, p[0], p[1], p[2], nx, ny, nz, bx, by, bz, kCapRadius, 0, true, -tx, -ty, -tz);
    for (let i = 0; i < n; ++i) {
      if (i > 0) {
        frameAt(i);
        distance += Math.hypot(p[3 * i] - p[3 * i - 3], p[3 * i + 1] - p[3 * i - 2], p[3 * i + 2] - p[3 * i - 1]);
      }
      this.ring(i + 1, p[3 * i], p[3 * i + 1], p[3 * i + 2], nx, ny, nz, bx, by, bz, r, distance, false, 0, 0, 0);
    }
    const e = 3 * (n - 1);
    this.ring(n + 1, p[e], p[e + 1], p[e + 2], nx, ny, nz, bx, by, bz, kCapRadius, distance, true, tx, ty, tz);
    return this.vertexCount;
  }
}
