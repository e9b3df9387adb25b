#pragma once

// The server's own multipart framing, shared by the numbered transactions,
// the update service and form posts: each text part between two boundary
// lines, without the form-data keyword, and no closing "--".

#include <QByteArray>

#include <vector>

struct FramedPart {
    QByteArray name;
    QByteArray value;
    bool file = false; // sent as a file part named after itself
};

// The body and the boundary it uses: "AaB03x", unless a name or value holds
// it, which would split its part and could add parameters of its own; that
// body then gets a fresh random boundary.
QByteArray frameMultipart(const std::vector<FramedPart> &parts, QByteArray *boundaryOut);
