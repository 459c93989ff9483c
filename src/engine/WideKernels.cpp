// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/WideKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
// The wide kernels are built only for x86-64 with a GCC-compatible compiler; on any other build
// the stubs at the end report them unavailable and do nothing.
#define BREKKA_WIDE_KERNELS 1
#include <immintrin.h>
#endif

namespace brekka::wide {

#ifdef BREKKA_WIDE_KERNELS

// Only the functions marked with this attribute are compiled for AVX-512F, so a caller must check
// Available() before calling any of them.
#define BREKKA_WIDE __attribute__((target("avx512f")))

bool Available() {
    return __builtin_cpu_supports("avx512f");
}

// a[0..5] collect the count, Σy, Σx, Σy², Σx² and Σxy of data whose x lies below the lane's
// candidate, and a[6..11] collect the same sums for every other datum; `sums` must hold 96
// doubles.
BREKKA_WIDE void SumTile(const double* y, const double* x, size_t n, const double* values,
                         double* sums) {
    const __m512d v = _mm512_loadu_pd(values);
    const __m512d one = _mm512_set1_pd(1.0);
    __m512d a[12];
    for (__m512d& each : a) {
        each = _mm512_setzero_pd();
    }
    for (size_t i = 0; i < n; ++i) {
        const __m512d yi = _mm512_set1_pd(y[i]);
        const __m512d xi = _mm512_set1_pd(x[i]);
        const __m512d yy = _mm512_mul_pd(yi, yi);
        const __m512d xx = _mm512_mul_pd(xi, xi);
        const __m512d xy = _mm512_mul_pd(xi, yi);
        const __m512d w[6] = {one, yi, xi, yy, xx, xy};
        // An ordered less-than is false when x or the candidate is NaN, so such a datum counts on
        // the second side.
        const __mmask8 first = _mm512_cmp_pd_mask(xi, v, _CMP_LT_OQ);
        // The complement puts each datum on exactly one side of each lane.
        const __mmask8 second = static_cast<__mmask8>(~first);
        for (int s = 0; s < 6; ++s) {
            a[s] = _mm512_mask_add_pd(a[s], first, a[s], w[s]);
            a[6 + s] = _mm512_mask_add_pd(a[6 + s], second, a[6 + s], w[s]);
        }
    }
    for (int s = 0; s < 12; ++s) {
        // Sum s of lane k lands at sums[8*s + k].
        _mm512_storeu_pd(sums + 8 * s, a[s]);
    }
}

namespace {
// Up to four lines at a time keep parameters and sums in registers.
template <int Lines>
BREKKA_WIDE void ResidualGroup(const double* y, const double* x, size_t n, __m512d v, int side,
                               const double* xc, const double* yc, const double* slope,
                               double* sums) {
    // With at most four lines, the sixteen parameter and sum registers stay within the register
    // file for the whole pass.
    __m512d c[Lines], d[Lines], s[Lines], acc[Lines];
    for (int j = 0; j < Lines; ++j) {
        c[j] = _mm512_loadu_pd(xc + 8 * j);
        d[j] = _mm512_loadu_pd(yc + 8 * j);
        s[j] = _mm512_loadu_pd(slope + 8 * j);
        acc[j] = _mm512_setzero_pd();
    }
    for (size_t i = 0; i < n; ++i) {
        const __m512d yi = _mm512_set1_pd(y[i]);
        const __m512d xi = _mm512_set1_pd(x[i]);
        const __mmask8 first = _mm512_cmp_pd_mask(xi, v, _CMP_LT_OQ);
        // Side 0 keeps the data below the lane's candidate, and any other value keeps the rest.
        const __mmask8 mine = side == 0 ? first : static_cast<__mmask8>(~first);
        for (int j = 0; j < Lines; ++j) {
            // y - ((x - Xc) * slope + Yc), squared and added.
            const __m512d r = _mm512_sub_pd(
                yi, _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(xi, c[j]), s[j]), d[j]));
            acc[j] = _mm512_mask_add_pd(acc[j], mine, acc[j], _mm512_mul_pd(r, r));
        }
    }
    for (int j = 0; j < Lines; ++j) {
        _mm512_storeu_pd(sums + 8 * j, acc[j]);
    }
}
} // namespace

// Lines are taken four at a time, and a remainder of one to three gets its own instantiation. For
// lines = 6, j = 0 runs a group of 4 and j = 4 a group of 2. When lines is 0, nothing is written.
BREKKA_WIDE void ResidualTile(const double* y, const double* x, size_t n, const double* values,
                              int side, int lines, const double* xc, const double* yc,
                              const double* slope, double* sums) {
    const __m512d v = _mm512_loadu_pd(values);
    for (int j = 0; j < lines; j += 4) {
        // This is the offset of line j in the [line][lane] arrays.
        const size_t at = 8 * static_cast<size_t>(j);
        switch (lines - j) {
        case 1:
            ResidualGroup<1>(y, x, n, v, side, xc + at, yc + at, slope + at, sums + at);
            break;
        case 2:
            ResidualGroup<2>(y, x, n, v, side, xc + at, yc + at, slope + at, sums + at);
            break;
        case 3:
            ResidualGroup<3>(y, x, n, v, side, xc + at, yc + at, slope + at, sums + at);
            break;
        // This branch takes four or more remaining lines, one group of four at a time.
        default:
            ResidualGroup<4>(y, x, n, v, side, xc + at, yc + at, slope + at, sums + at);
            break;
        }
    }
}

#else

// Because Available() is false here, these stubs are never meant to run, and they leave `sums`
// untouched.
bool Available() {
    return false;
}
void SumTile(const double*, const double*, size_t, const double*, double*) {}
void ResidualTile(const double*, const double*, size_t, const double*, int, int, const double*,
                  const double*, const double*, double*) {}

#endif

} // namespace brekka::wide
