#pragma once

#include <cstdint>

// Seeded lattice value noise: the same seed always gives the same pictures,
// so the generator's output only changes when its code does.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_seed(seed) {}

    // Smooth noise in -1..1 over the plane, one lattice cell per unit.
    double value(double x, double y) const;

    // Sum of octaves, each twice as fine and half as strong; about -1..1.
    double fbm(double x, double y, int octaves) const;

    // A hash of a lattice point in 0..1 (also handy as a per-item random).
    double lattice(int64_t ix, int64_t iy) const;

private:
    uint32_t m_seed;
};

// A small deterministic random source (xorshift); std distributions differ
// between standard libraries, this does not.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}

    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    uint64_t m_state;
};
