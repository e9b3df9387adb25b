// Any bytes as the two REST error headers and the reply body (first line,
// second line, rest): reading the messages must neither crash nor hang, and
// a header that counts above 0 always refuses the reply.

#include "net/ztnetconsumer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype first = input.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : input.indexOf('\n', first + 1);
    const QByteArray validation = first < 0 ? input : input.left(first);
    const QByteArray invalid = second < 0 ? QByteArray() : input.mid(first + 1, second - first - 1);
    const QByteArray body = second < 0 ? QByteArray() : input.mid(second + 1);

    jsonBag bag;
    bool refused = false;
    const QString text = ZTNetConsumer::errorHeaderText(validation, invalid, body, bag, &refused);
    bool ok = false;
    const bool counts = validation.trimmed().toLongLong(&ok) > 0 && ok;
    ok = false;
    const bool countsInvalid = invalid.trimmed().toLongLong(&ok) > 0 && ok;
    if (refused != (counts || countsInvalid))
        __builtin_trap();
    if (!text.isEmpty() && (!refused || !text.endsWith(QLatin1String("\r\n"))))
        __builtin_trap();
    return 0;
}
