#pragma once

// The invisible transfer window of the numbered transactions: builds the
// request body, posts it to the transaction service and checks the reply.
// Loaded on first use; the login and the program update unload it.

#include <QByteArray>
#include <QString>
#include <QWidget>

class Waiting : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *Path = "/zantor/zantserv/zantserv.php";
    static constexpr const char *Boundary = "AaB03x";

    static Waiting *instance();
    static void unload();

    void transfer(const QString &number, const QString &first, const QString &second,
                  const QString &third, bool adminFlag);

    // The request body and the boundary it uses (the fixed one unless a
    // value contains it).
    static QByteArray transactionBody(const QString &number, const QString &first,
                                      const QString &second, const QString &third, bool adminFlag,
                                      QByteArray *boundary);
    // POSTs a body in the transaction framing; the reply as far as it was
    // read (empty when nothing arrived).
    static QByteArray postMultipart(const QString &serverHost, const QString &path,
                                    const QByteArray &body, const QByteArray &boundary);

private:
    Waiting();
    void parseTransferReply(const QString &number, const QString &first, const QByteArray &reply);
};
