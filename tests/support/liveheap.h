#pragma once

// Bytes the program has allocated and not freed: the sanitizer's count in a
// sanitized build, the C library's heap in use otherwise. For tests that
// show that something made and dropped again leaves nothing behind; compare
// two readings of one program, never a reading with a fixed figure.

#include <cstddef>

std::size_t liveHeapBytes();
