#pragma once

// Checked reads of recorded requests. A test that reads a request which was
// never sent fails with a message naming its own line, and goes on with an
// empty request instead of reading past the end of the list (which would end
// the whole test program and every test after it).
//
//     EXPECT_EQ(recorded::last(service.requests()).param("id"), "7");
//     EXPECT_EQ(recorded::at(saves(), 1).param("vertragsnr"), "1001");
//     EXPECT_EQ(recorded::first(tx.received()).value("transid"), "12");
//
// Works on every list of recorded things (client-service requests, raw HTTP
// requests, transactions, web-module requests; std::vector or QList).

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <source_location>
#include <type_traits>

namespace recorded {

template <typename List>
using Element = std::remove_cvref_t<decltype(*std::begin(std::declval<const List &>()))>;

// The request at index (0 is the first sent).
template <typename List>
Element<List> at(const List &requests, std::size_t index,
                 std::source_location where = std::source_location::current()) {
    const auto count = static_cast<std::size_t>(std::size(requests));
    if (index < count)
        return *std::next(std::begin(requests), static_cast<std::ptrdiff_t>(index));
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "request #" << index + 1 << " was read, but " << count
        << (count == 1 ? " request was" : " requests were") << " sent";
    return {};
}

template <typename List>
Element<List> first(const List &requests,
                    std::source_location where = std::source_location::current()) {
    return at(requests, 0, where);
}

// The last request sent; none sent fails the test.
template <typename List>
Element<List> last(const List &requests,
                   std::source_location where = std::source_location::current()) {
    const auto count = static_cast<std::size_t>(std::size(requests));
    if (count == 0) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "the last request was read, but none was sent";
        return {};
    }
    return at(requests, count - 1, where);
}

} // namespace recorded
