// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random numbers that are the same on every system: a fixed generator and our own
// integer distribution (the standard library's distributions may differ between
// library versions).
#include <cstdint>
#include <random>

namespace brekka::evidence {

// A well-mixed 64-bit value from `value` (one round of the splitmix64 finaliser).
std::uint64_t MixSeed(std::uint64_t value);

// Uniform integers below a bound under 2^32, two per word of the generator.
class UniformIntegers {
public:
    explicit UniformIntegers(std::uint64_t seed) : generator_(seed) {}
    // A uniform integer in [0, bound), 1 <= bound < 2^32, without bias: the high half
    // of a 32 x 32-bit product, drawing again the few words that would favour the
    // low results.
    std::uint32_t Below(std::uint32_t bound);

private:
    std::uint32_t Word();
    std::mt19937_64 generator_;
    std::uint64_t spare_ = 0;
    bool hasSpare_ = false;
};

} // namespace brekka::evidence
