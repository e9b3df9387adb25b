#pragma once

// The writer of the local accounting file, as the export drives it: records
// begun by type name, filled field by field, written, and a list of the
// problems found in the data. Every operation answers a result code, 0 on
// success; a problem in the data is no failure but an entry of the list,
// counted in the error count passed by reference.
//
//     std::unique_ptr<KneWriter> w = KneWriter::create();
//     qint32 errors = 0;
//     w->open("Datev-FBOP-BW-KNE", "", folder, 2, 99999);
//     w->beginRecord("Datev-FBOP-Vollvorlauf-KNE");
//     w->setField("Datentraegernummer", "A01", errors);
//     w->writeRecord(errors);
//     ...
//     w->close();

#include <QString>

#include <functional>
#include <memory>

// One problem the writer found in the data.
struct KneError {
    qint32 number = 0;    // the writer's own error number
    qint32 record = 0;    // the record's number in the file, from 1
    qint32 category = 0;  // KneFileWriter: 1 error, 2 corrected
    qint32 corrected = 0; // 1 when the writer corrected the value
    QString field;
    QString description;
    QString value;
    QString correctedValue;
};

class KneWriter {
public:
    virtual ~KneWriter() = default;

    virtual quint16 open(const QString &format, const QString &second, const QString &folder,
                         qint32 version, qint32 maxBookings) = 0;
    virtual quint16 close() = 0;
    virtual quint16 beginRecord(const QString &type) = 0;
    virtual quint16 writeRecord(qint32 &errorCount) = 0;
    virtual quint16 setField(const QString &name, const QString &value, qint32 &errorCount) = 0;
    virtual quint16 getError(qint32 index, KneError &error) = 0;
    virtual quint16 getErrorCount(qint32 &count) = 0;
    // Begins the next booking record after one was written.
    virtual quint16 nextBooking() = 0;

    // A fresh writer for one export; null when none can be made.
    static std::unique_ptr<KneWriter> create();
    // Tests hand the export a writer of their own; an empty factory restores
    // the file writer.
    using Factory = std::function<std::unique_ptr<KneWriter>()>;
    static void setFactoryForTests(Factory factory);
};
