#pragma once

#include <QSaveFile>

namespace platform {

// QSaveFile::commit() does not notice when flushing its buffer fails (QTBUG-75077): a file
// cut off on a full disk would replace the good one and count as written. Flushing first
// turns that into a failure; the file stays as it was.
inline bool commitWhole(QSaveFile &file) { return file.flush() && file.commit(); }

} // namespace platform
