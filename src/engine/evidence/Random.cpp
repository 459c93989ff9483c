// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/Random.h"

namespace brekka::evidence {

// Stateless: equal inputs give equal outputs, and neighbouring seeds such as 0 and 1 give
// unrelated words.
std::uint64_t MixSeed(std::uint64_t value) {
    std::uint64_t z = value + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Each 64-bit draw serves two calls, its low half first and then its high half; spare_ and
// hasSpare_ carry the unused half between calls.
std::uint32_t UniformIntegers::Word() {
    if (hasSpare_) {
        hasSpare_ = false;
        return static_cast<std::uint32_t>(spare_ >> 32);
    }
    spare_ = generator_();
    hasSpare_ = true;
    return static_cast<std::uint32_t>(spare_);
}

std::uint32_t UniformIntegers::Below(std::uint32_t bound) {
    std::uint64_t product = static_cast<std::uint64_t>(Word()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    // Only a low half below `bound` can be below the threshold 2^32 mod bound, so the division for
    // the threshold is paid on that rare path alone.
    if (low < bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Word()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

} // namespace brekka::evidence
