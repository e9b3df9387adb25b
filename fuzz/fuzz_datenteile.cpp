// Any bytes as a transaction payload: both splits must neither crash nor
// lose text, and agree on the number of rows.

#include "net/datenteile.h"
#include "net/recordset.h"
#include "platform/codepage/cp1252.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString payload =
        cp1252::decode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    splitDatenteile(payload);
    if (datenteileRows().join(u';') != payload)
        __builtin_trap();
    if (datenteileCount() != payload.count(u';'))
        __builtin_trap();
    const bool text = payload.size() > payload.count(u';');
    if (datenteileFound() != text)
        __builtin_trap();

    const auto rs = datenteileRecordset(payload);
    if (payload.isEmpty() ? rs->RecordCount() != 0 : rs->RecordCount() != datenteileCount() + 1)
        __builtin_trap();
    if (rs->RecordCount() > 0 && rs->position() != rs->RecordCount() - 1)
        __builtin_trap();
    return 0;
}
