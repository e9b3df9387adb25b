#include "core/cmd5.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Word = std::uint32_t;

constexpr Word rotl(Word x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Sine-derived constants of RFC 1321, step by step.
constexpr Word K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

struct State {
    Word a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
};

// The four passes written out step by step: the compiler keeps everything in
// registers, which is what brings this close to a hand-tuned library.
// The message word and constant go into a first, off the chain that waits
// for b; only the round function, one add and the rotation wait for it.
#define ZT_MD5_STEP(f, a, b, c, d, x, k, s)                                                        \
    a += (x) + (k);                                                                                \
    a += f(b, c, d);                                                                               \
    a = rotl(a, s) + b;

inline Word fF(Word x, Word y, Word z) {
    return z ^ (x & (y ^ z));
}
// The two halves have no bit in common, so their sum is their union; the
// half without x is ready before x is.
inline Word fG(Word x, Word y, Word z) {
    return (y & ~z) + (x & z);
}
inline Word fH(Word x, Word y, Word z) {
    return x ^ (y ^ z);
}
inline Word fI(Word x, Word y, Word z) {
    return y ^ (x | ~z);
}

void transform(State &st, const Word *x) {
    Word a = st.a, b = st.b, c = st.c, d = st.d;
    for (int i = 0; i < 16; i += 4) {
        ZT_MD5_STEP(fF, a, b, c, d, x[i], K[i], 7)
        ZT_MD5_STEP(fF, d, a, b, c, x[i + 1], K[i + 1], 12)
        ZT_MD5_STEP(fF, c, d, a, b, x[i + 2], K[i + 2], 17)
        ZT_MD5_STEP(fF, b, c, d, a, x[i + 3], K[i + 3], 22)
    }
    for (int i = 0; i < 16; i += 4) {
        ZT_MD5_STEP(fG, a, b, c, d, x[(5 * i + 1) & 15], K[16 + i], 5)
        ZT_MD5_STEP(fG, d, a, b, c, x[(5 * i + 6) & 15], K[17 + i], 9)
        ZT_MD5_STEP(fG, c, d, a, b, x[(5 * i + 11) & 15], K[18 + i], 14)
        ZT_MD5_STEP(fG, b, c, d, a, x[(5 * i) & 15], K[19 + i], 20)
    }
    for (int i = 0; i < 16; i += 4) {
        ZT_MD5_STEP(fH, a, b, c, d, x[(3 * i + 5) & 15], K[32 + i], 4)
        ZT_MD5_STEP(fH, d, a, b, c, x[(3 * i + 8) & 15], K[33 + i], 11)
        ZT_MD5_STEP(fH, c, d, a, b, x[(3 * i + 11) & 15], K[34 + i], 16)
        ZT_MD5_STEP(fH, b, c, d, a, x[(3 * i + 14) & 15], K[35 + i], 23)
    }
    for (int i = 0; i < 16; i += 4) {
        ZT_MD5_STEP(fI, a, b, c, d, x[(7 * i) & 15], K[48 + i], 6)
        ZT_MD5_STEP(fI, d, a, b, c, x[(7 * i + 7) & 15], K[49 + i], 10)
        ZT_MD5_STEP(fI, c, d, a, b, x[(7 * i + 14) & 15], K[50 + i], 15)
        ZT_MD5_STEP(fI, b, c, d, a, x[(7 * i + 5) & 15], K[51 + i], 21)
    }
    st.a += a;
    st.b += b;
    st.c += c;
    st.d += d;
}

#undef ZT_MD5_STEP

// Sixteen message words (little-endian) from 64 code units, low byte of each.
inline void packWords(const char16_t *units, Word *x) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0x00ff);
    for (int i = 0; i < 4; ++i, units += 16) {
        const __m128i a =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(units)), low);
        const __m128i b =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(units + 8)), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(x + 4 * i), _mm_packus_epi16(a, b));
    }
#else
    for (int i = 0; i < 16; ++i, units += 4)
        x[i] = Word(units[0] & 0xff) | Word(units[1] & 0xff) << 8 | Word(units[2] & 0xff) << 16 |
               Word(units[3] & 0xff) << 24;
#endif
}

} // namespace

QString CMD5::MD5(const QString &text) const {
    State st;
    Word x[16];
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const std::uint64_t length = std::uint64_t(text.size());

    std::uint64_t done = 0;
    for (; done + 64 <= length; done += 64) {
        packWords(units + done, x);
        transform(st, x);
    }

    // Tail, the 0x80 marker and the bit length; one or two final blocks.
    std::array<unsigned char, 128> tail{};
    const std::size_t rest = std::size_t(length - done);
    for (std::size_t i = 0; i < rest; ++i)
        tail[i] = static_cast<unsigned char>(units[done + i] & 0xff);
    tail[rest] = 0x80;
    const std::size_t blocks = rest < 56 ? 1 : 2;
    const std::uint64_t bits = length * 8;
    for (int i = 0; i < 8; ++i)
        tail[blocks * 64 - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t blk = 0; blk < blocks; ++blk) {
        const unsigned char *p = tail.data() + blk * 64;
        for (int i = 0; i < 16; ++i, p += 4)
            x[i] = Word(p[0]) | Word(p[1]) << 8 | Word(p[2]) << 16 | Word(p[3]) << 24;
        transform(st, x);
    }

    static constexpr char hex[] = "0123456789abcdef";
    QString out(32, Qt::Uninitialized);
    QChar *o = out.data();
    for (Word w : {st.a, st.b, st.c, st.d}) {
        for (int i = 0; i < 4; ++i, w >>= 8) {
            *o++ = QLatin1Char(hex[(w >> 4) & 0xf]);
            *o++ = QLatin1Char(hex[w & 0xf]);
        }
    }
    return out;
}
