/*
 * Joins named parts into one request body, after settling on a boundary that occurs in none of
 * them, because the parts are told apart by lines built from it.
 */
#include "net/multipartframing.h"

#include <QUuid>

QByteArray frameMultipart(const std::vector<FramedPart> &parts, QByteArray *boundaryOut) {
    QByteArray boundary = QByteArrayLiteral("AaB03x");
    const auto clashes = [&parts](const QByteArray &b) {
        for (const FramedPart &p : parts)
            if (p.name.contains(b) || p.value.contains(b))
                return true;
        return false;
    };
    while (clashes(boundary))
        boundary = QUuid::createUuid().toByteArray(QUuid::Id128);

    // Built only after the loop, so that these lines and the boundary handed back agree.
    const QByteArray line = "--" + boundary + "\r\n";
    QByteArray body;
    for (const FramedPart &p : parts) {
        body += line;
        if (p.file) {
            body += "Content-Disposition: form-data; name=\"" + p.name + "\"; filename=\"" +
                    p.name + "\"\r\n";
            body += "Content-Transfer-Encoding: binary\r\n";
            body += "Content-Type: application/octet-stream\r\n";
            body += "\r\n";
            body += p.value + "\r\n";
        } else {
            body += "Content-Disposition: name=\"" + p.name + "\"\r\n";
            body += "\r\n";
            body += p.value + "\r\n";
            // With this closing line, two text parts in a row have two boundary lines between
            // them.
            body += line;
        }
    }
    if (boundaryOut)
        *boundaryOut = boundary;
    return body;
}
