/*
 * Checks the verdict on program files against a table of cases: one intact signed file with its CA
 * named has to pass, the others have to fail. The altered file is made from the signed one in a
 * temporary folder while the table is built. Each verdict is then compared both in its flag and in
 * its reason.
 */
#include "platform/signature/signature.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kDir = QStringLiteral(ZANTOR_FIXTURES "/update/");

QString tampered(const QTemporaryDir &dir) {
    QFile in(kDir + "signed_setup.exe");
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes[0x200] = '\x90'; // the program's first instruction
    const QString path = dir.filePath("tampered.exe");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // The file is closed, and its bytes written out, when this function returns, before the check
    // reads it.
    return path;
}

} // namespace

TEST(Signature, OnlyAnIntactSignatureFromATrustedCaPasses) {
    QTemporaryDir dir;
    const QString ca = kDir + "codesign_ca.pem";
    struct Case {
        const char *name;
        QString file;
        QString bundle;
        bool trusted;
    };
    const Case cases[] = {
        {"signed, its CA named", kDir + "signed_setup.exe", ca, true},
        {"signed, CA not in the system store", kDir + "signed_setup.exe", QString(), false},
        {"changed after signing", tampered(dir), ca, false},
        {"no signature", kDir + "unsigned_setup.exe", ca, false},
        {"no such file", dir.filePath("none.exe"), ca, false},
        {"not a program", kDir + "README.md", ca, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const signature::Verdict v = signature::verifyAuthenticode(c.file, c.bundle);
        EXPECT_EQ(v.trusted, c.trusted) << v.reason.toStdString();
        // A reason must be given exactly when the file is refused.
        EXPECT_EQ(v.reason.isEmpty(), c.trusted) << v.reason.toStdString();
    }
}
