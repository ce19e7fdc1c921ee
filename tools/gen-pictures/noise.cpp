/*
 * Seeded value noise and a xorshift random source. lattice hashes each integer grid point together
 * with the seed to a value in [0,1). value blends the four corners of the cell around a point with
 * smoothed weights, and fbm sums value over several octaves.
 */
#include "noise.h"

#include <cmath>

namespace {

uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

double smooth(double t)
{
    // This curve runs from 0 at t = 0 to 1 at t = 1, with zero slope at both ends, so neighbouring
    // cells join without creases; smooth(0.5) = 0.5.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

double Noise::lattice(int64_t ix, int64_t iy) const
{
    uint32_t h = hash32(static_cast<uint32_t>(ix) ^ hash32(static_cast<uint32_t>(iy) + 0x68E31DA4u) ^ m_seed);
    // The low 24 bits divided by 2^24 give a value in [0,1).
    return (h & 0xFFFFFFu) / static_cast<double>(0x1000000);
}

double Noise::value(double x, double y) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<int64_t>(fx);
    const auto iy = static_cast<int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lerp(lattice(ix, iy), lattice(ix + 1, iy), tx);
    const double bottom = lerp(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), tx);
    // This maps [0,1) onto [-1,1).
    return lerp(top, bottom, ty) * 2.0 - 1.0;
}

double Noise::fbm(double x, double y, int octaves) const
{
    double sum = 0.0;
    double amplitude = 0.5;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Offsetting each octave keeps lattice points from lining up.
        sum += amplitude * value(x + i * 17.31, y - i * 9.77);
        norm += amplitude;
        amplitude *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    // Dividing by the summed amplitudes keeps the result in value's range; for example, 3 octaves
    // give norm = 0.875.
    return sum / norm;
}

uint64_t Random::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return m_state;
}

double Random::uniform()
{
    // The top 53 bits, scaled by 2^-53, give a double in [0,1).
    return (next() >> 11) * (1.0 / 9007199254740992.0);
}
