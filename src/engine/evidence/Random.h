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

// A uniform integer in [0, bound) for bound >= 1, without bias.
std::uint64_t UniformBelow(std::mt19937_64& generator, std::uint64_t bound);

} // namespace brekka::evidence
