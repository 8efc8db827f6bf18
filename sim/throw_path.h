#pragma once

// The ways the throw loop can run: one seed at a time, or in vector lanes of
// 128 bits (SSE4 on x86, NEON on ARM, SIMD128 in WebAssembly), of AVX2 or of
// AVX-512. All give the same draws, counts and seeds; the fastest one the
// processor has is chosen at program start.
enum class ThrowPath { scalar, lanes128, avx2, avx512 };

// Whether this processor has the instructions of `path`.
bool ProcessorSupports(ThrowPath path);

// The fastest of the paths that `supports` admits; the program starts on
// FastestThrowPath(ProcessorSupports), and a processor without vector lanes
// stays on the scalar path.
ThrowPath FastestThrowPath(bool (*supports)(ThrowPath));

// The path the throw loop takes now.
ThrowPath CurrentThrowPath();

// Makes the throw loop take `path`; a path the processor lacks is refused
// (returns false) and the current one is kept. Meant for the tests and the
// benchmarks, which compare the paths.
bool ChooseThrowPath(ThrowPath path);
