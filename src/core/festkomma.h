#pragma once

// Decimal fixed point for amounts: integers scaled by a power of ten, wide
// enough that a product of two amounts never overflows, and rounding with an
// exact half to the even digit.

#include <QtGlobal>

#include <limits>

namespace festkomma {

using Wide = __int128;

inline Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

inline Wide magnitude(Wide v) {
    return v < 0 ? -v : v;
}

// value / divisor rounded to an integer, an exact half to even.
inline Wide divHalfEven(Wide value, Wide divisor) {
    if (divisor < 0) {
        value = -value;
        divisor = -divisor;
    }
    Wide q = value / divisor;
    Wide r = value % divisor;
    if (r < 0) {
        r += divisor;
        q -= 1;
    }
    const Wide twice = 2 * r;
    if (twice > divisor || (twice == divisor && q % 2 != 0))
        q += 1;
    return q;
}

// A value at scale `from` at `to` decimals, rounded half to even.
inline Wide rescale(Wide value, int from, int to) {
    if (to >= from)
        return value * pow10(to - from);
    return divHalfEven(value, pow10(from - to));
}

inline bool fitsInt64(Wide v) {
    return magnitude(v) <= Wide(std::numeric_limits<qint64>::max());
}

} // namespace festkomma
