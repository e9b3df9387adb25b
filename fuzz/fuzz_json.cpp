// libFuzzer target for the JSON reader: any input must end in a value or a
// JsonBagError, and what was read must write and read back unchanged.

#include "core/jsonbag.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void roundTrip(const QString &text, bool decimal, bool whitespace) {
    jsonBag bag;
    bag.setDecimalMode(decimal);
    bag.setWhitespace(whitespace);
    try {
        bag.setJSON(text);
    } catch (const JsonBagError &) {
        // What was read before the error stays and must still write.
        (void)bag.JSON();
        return;
    }
    const QString first = bag.JSON();
    check(bag.Clone()->JSON() == first);

    jsonBag again;
    again.setDecimalMode(decimal);
    again.setWhitespace(whitespace);
    again.setJSON(first);
    check(again.IsArray() == bag.IsArray());
    check(again.Count() == bag.Count());
    check(again.JSON() == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    roundTrip(utf8, false, false);
    roundTrip(utf8, true, true);

    // The same bytes as UTF-16 units reach lone surrogates and every code unit.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, (size / 2) * 2);
    roundTrip(units, false, false);
    return 0;
}
