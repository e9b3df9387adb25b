#pragma once

// Reads a client-service reply envelope "<ZTDATA><RET>code</RET>…</ZTDATA>"
// into its outcome and, for code 1, a record set. Pure: it shows nothing and
// reads no settings, so ZTConsumer decides what the user sees.

#include "net/recordset.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

struct ReplyOutcome {
    enum class Kind {
        Data,       // code 1 with a data block
        Warning,    // code 25: a page to show
        Error,      // any other code
        Unreadable, // no envelope, no code, code 1 without data block
    };
    Kind kind = Kind::Unreadable;
    // Unreadable: the reply text belongs into the message (no envelope, or
    // a code that is not a number).
    bool showReplyText = false;
    QString code; // as received, for the error window
    // Error: the <ERROR> text, taken literally; hasErrorText false without it.
    QString errorText;
    bool hasErrorText = false;
    // Warning: title and page, entity-decoded.
    QString headline;
    QString message;
    // Data: the new record set (the report fields first), and whether every
    // row piece was read; rows counts the rows of a complete parse.
    std::shared_ptr<Recordset> dataset;
    bool complete = false;
    qint64 rows = 0;
};

class ReplyParser {
public:
    // reportValues: the values of the report fields, one per name of
    // Recordset::reportFieldNames(); missing ones are empty.
    static ReplyOutcome parse(QByteArrayView cp1252Reply, const QStringList &reportValues = {});
    static ReplyOutcome parse(QStringView reply, const QStringList &reportValues = {});

    // One left-to-right pass: "&amp;lt;" gives "&lt;".
    static QString decodeEntities(QStringView text);
    static QString encodeEntities(QStringView text);

    class Builder; // fills a Recordset's storage directly
};
