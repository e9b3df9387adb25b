// Any bytes as a client-service reply: the parser must neither crash nor
// hang, and a complete parse must agree with its own row count.

#include "net/replyparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReplyOutcome out = ReplyParser::parse(bytes);
    if (out.kind == ReplyOutcome::Kind::Data && out.complete &&
        out.rows != out.dataset->RecordCount())
        __builtin_trap();
    ReplyParser::decodeEntities(QString::fromLatin1(bytes));
    return 0;
}
