// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/Random.h"

namespace brekka::evidence {

std::uint64_t MixSeed(std::uint64_t value) {
    std::uint64_t z = value + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t UniformBelow(std::mt19937_64& generator, std::uint64_t bound) {
    // Draws at or above the last whole multiple of `bound` would favour the low
    // results; they are drawn again.
    const std::uint64_t excess = (0 - bound) % bound; // 2^64 mod bound
    std::uint64_t draw = generator();
    while (draw > ~std::uint64_t{0} - excess) {
        draw = generator();
    }
    return draw % bound;
}

} // namespace brekka::evidence
