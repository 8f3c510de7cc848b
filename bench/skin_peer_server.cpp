// The native side of the skin peer comparison (bench/peer/tube.mjs): one long-lived
// process that builds tubes on command, so the Node driver can alternate it with the
// JavaScript and WebAssembly builders repetition by repetition in one run instead of
// timing each in a run of its own. One command a line on stdin, one answer a line:
//
//   build N SIDES REPS   -> ok <µs for REPS steady-state builds> <vertices>
//   written N SIDES      -> ok <vertex bytes> <index bytes> <vertices> <quads>
//   fill BYTES REPS      -> ok <µs for REPS warm memsets> <µs for REPS warm memcpys>
//   sum N SIDES          -> ok <sum of positions> <sum of normals> <vertices>
//   quit
//
// Anything else, or a value out of its bounds, answers "error <what>" and the process
// keeps serving. With --callgrind N SIDES REPS it builds REPS times between callgrind's
// start and stop instrumentation requests instead (bench/callgrind), printing the count.
#include <benchmark/benchmark.h>

// Without valgrind's headers the requests are no-ops; the stdin server does not need them.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"
#include "skin/CreamSkinBuilder.h"
#include "PouredSpiral.h"

namespace ss {
namespace {


constexpr int kMaxParticles = 1 << 20;
constexpr int kMaxReps = 1 << 20;
constexpr long long kMaxFillBytes = 1LL << 30;

// One strand with its builder, built twice on creation so that every timed build is a
// steady-state rebuild into the buffers of the previous ones.
struct Case {
  Case(int count, int sides) : particles(bench::PouredSpiral(count)) {
    shape.sides = sides;
    shape.radius = 0.075f;
    localToWorld = Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), Vector3::one());
    worldToLocal = localToWorld.inverse();
    Build();
    Build();
  }
  void Build() { mesh = builder.Generate(shape, particles, localToWorld, worldToLocal, std::move(mesh)); }

  std::vector<Vector3> particles;
  CreamSkinBuilder builder;
  CreamSkinShape shape;
  Matrix4x4 localToWorld, worldToLocal;
  MeshPtr mesh;
};

template <typename T>
void Poison(std::vector<T>& v) {
  std::memset(static_cast<void*>(v.data()), 0xFF, v.size() * sizeof(T));
}

// Bytes of a list that are no longer the all-ones pattern: what a build wrote there. No
// coordinate, normal or index a build writes is all ones (a NaN, an index past 2^32 - 2).
template <typename T>
std::uint64_t Written(const std::vector<T>& v) {
  static_assert(sizeof(T) % 4 == 0);
  const auto* words = reinterpret_cast<const std::uint32_t*>(v.data());
  std::uint64_t n = 0;
  for (std::size_t i = 0, e = v.size() * sizeof(T) / 4; i < e; ++i) n += words[i] != 0xFFFFFFFFu;
  return n * 4;
}

void PoisonMesh(Mesh& m) {
  Poison(m.mutableVertices());
  Poison(m.mutableNormals());
  Poison(m.mutableUVs());
  Poison(m.mutableIndices(0));
}

class Server {
 public:
  std::string Handle(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    long long a = 0, b = 0, c = 0;
    std::ostringstream out;
    out.precision(10);
    if (command == "build") {
      if (!(in >> a >> b >> c)) return "error build wants N SIDES REPS";
      if (auto e = CheckCase(a, b); !e.empty()) return e;
      if (c < 1 || c > kMaxReps) return "error build: REPS " + std::to_string(c) + " outside 1.." + std::to_string(kMaxReps);
      Case& k = Get(static_cast<int>(a), static_cast<int>(b));
      const auto t0 = std::chrono::steady_clock::now();
      for (long long r = 0; r < c; ++r) {
        k.Build();
        benchmark::DoNotOptimize(k.mesh->vertices().data());
      }
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      out << "ok " << us << ' ' << k.mesh->vertexCount();
    } else if (command == "written") {
      if (!(in >> a >> b)) return "error written wants N SIDES";
      if (auto e = CheckCase(a, b); !e.empty()) return e;
      // A case of its own: the poisoned lists are garbage for anything drawn after.
      Case k(static_cast<int>(a), static_cast<int>(b));
      // The builder may hand the mesh back the lists of the build before (two sets taking
      // turns) or refill the same ones: poisoning the mesh's lists after each of two builds
      // leaves the third build's lists poisoned in either scheme, so whatever is not the
      // pattern after it is what one steady-state build writes.
      PoisonMesh(*k.mesh);
      k.Build();
      PoisonMesh(*k.mesh);
      k.Build();
      const Mesh& m = *k.mesh;
      out << "ok " << Written(m.vertices()) + Written(m.normals()) + Written(m.uv()) << ' '
          << Written(m.GetIndices(0)) << ' ' << m.vertexCount() << ' ' << m.GetIndices(0).size() / 4;
    } else if (command == "fill") {
      if (!(in >> a >> c)) return "error fill wants BYTES REPS";
      if (a < 1 || a > kMaxFillBytes) return "error fill: BYTES " + std::to_string(a) + " outside 1.." + std::to_string(kMaxFillBytes);
      if (c < 1 || c > kMaxReps) return "error fill: REPS " + std::to_string(c) + " outside 1.." + std::to_string(kMaxReps);
      const auto bytes = static_cast<std::size_t>(a);
      if (fillTo_.size() != bytes) {
        fillTo_.assign(bytes, 1);
        fillFrom_.assign(bytes, 2);
      }
      // Warm: the buffers were just written (or filled by the last command), so a fill
      // that fits the caches stays there, as a steady-state build's output does.
      std::memset(fillTo_.data(), 3, bytes);
      const auto t0 = std::chrono::steady_clock::now();
      for (long long r = 0; r < c; ++r) {
        std::memset(fillTo_.data(), static_cast<int>(r & 0x7F), bytes);
        benchmark::DoNotOptimize(fillTo_.data());
        benchmark::ClobberMemory();
      }
      const auto t1 = std::chrono::steady_clock::now();
      for (long long r = 0; r < c; ++r) {
        std::memcpy(fillTo_.data(), fillFrom_.data(), bytes);
        benchmark::DoNotOptimize(fillTo_.data());
        benchmark::ClobberMemory();
      }
      const auto t2 = std::chrono::steady_clock::now();
      out << "ok " << std::chrono::duration<double, std::micro>(t1 - t0).count() << ' '
          << std::chrono::duration<double, std::micro>(t2 - t1).count();
    } else if (command == "sum") {
      if (!(in >> a >> b)) return "error sum wants N SIDES";
      if (auto e = CheckCase(a, b); !e.empty()) return e;
      Case& k = Get(static_cast<int>(a), static_cast<int>(b));
      double p = 0, n = 0;
      for (const Vector3& v : k.mesh->vertices()) p += static_cast<double>(v.x) + v.y + v.z;
      for (const Vector3& v : k.mesh->normals()) n += static_cast<double>(v.x) + v.y + v.z;
      out << "ok " << p << ' ' << n << ' ' << k.mesh->vertexCount();
    } else {
      return "error unknown command '" + command + "' (build, written, fill, sum, quit)";
    }
    return out.str();
  }

 private:
  static std::string CheckCase(long long n, long long sides) {
    if (n < 2 || n > kMaxParticles) return "error N " + std::to_string(n) + " outside 2.." + std::to_string(kMaxParticles);
    if (sides < 3 || sides > CircularRing::kMaxSides)
      return "error SIDES " + std::to_string(sides) + " outside 3.." + std::to_string(CircularRing::kMaxSides);
    return {};
  }
  Case& Get(int n, int sides) {
    auto& slot = cases_[{n, sides}];
    if (!slot) slot = std::make_unique<Case>(n, sides);
    return *slot;
  }

  std::map<std::pair<int, int>, std::unique_ptr<Case>> cases_;
  std::vector<unsigned char> fillTo_, fillFrom_;
};

int Callgrind(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s --callgrind N SIDES REPS\n", argv[0]);
    return 2;
  }
  const long long n = std::atoll(argv[2]), sides = std::atoll(argv[3]), reps = std::atoll(argv[4]);
  if (n < 2 || n > kMaxParticles || sides < 3 || sides > CircularRing::kMaxSides || reps < 1 || reps > kMaxReps) {
    std::fprintf(stderr, "--callgrind: N %lld, SIDES %lld or REPS %lld out of bounds\n", n, sides, reps);
    return 2;
  }
  Case k(static_cast<int>(n), static_cast<int>(sides));
  CALLGRIND_ZERO_STATS;
  CALLGRIND_START_INSTRUMENTATION;
  for (long long r = 0; r < reps; ++r) {
    k.Build();
    benchmark::DoNotOptimize(k.mesh->vertices().data());
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("units %lld\n", reps);
  return 0;
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--callgrind") == 0) return ss::Callgrind(argc, argv);
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s  (commands on stdin)  |  %s --callgrind N SIDES REPS\n", argv[0], argv[0]);
    return 2;
  }
  ss::Server server;
  std::string line;
  std::cout << "ready" << std::endl;
  while (std::getline(std::cin, line)) {
    if (line == "quit") break;
    if (line.empty()) continue;
    std::string answer;
    try {
      answer = server.Handle(line);
    } catch (const std::exception& e) {
      answer = std::string("error ") + e.what();
    }
    std::cout << answer << std::endl;
  }
  return 0;
}
