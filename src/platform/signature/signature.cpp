/*
 * Runs osslsigncode on a file and turns its exit state and output into a Verdict. The file, the
 * tool and a CA bundle are looked up first, and each failed step returns at once with its own
 * reason.
 */
#include "platform/signature/signature.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace signature {

QString systemCaBundle() {
    // The first path that exists wins, so the order is the preference.
    for (const char *path :
         {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
          "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"})
        if (QFileInfo(QString::fromLatin1(path)).isFile())
            return QString::fromLatin1(path);
    return {};
}

Verdict verifyAuthenticode(const QString &file, const QString &caBundle, int timeoutMs) {
    if (!QFileInfo(file).isFile())
        return {false, QStringLiteral("Datei nicht gefunden: ") + file};
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("osslsigncode"));
    if (tool.isEmpty())
        return {false, QStringLiteral("Das Programm osslsigncode zur Signaturprüfung fehlt.")};
    const QString bundle = caBundle.isEmpty() ? systemCaBundle() : caBundle;
    if (bundle.isEmpty())
        return {false,
                QStringLiteral("Keine Zertifizierungsstellen zur Signaturprüfung gefunden.")};

    QProcess p;
    // Merging stderr into stdout lets readAll() deliver both for the verdict check and the reason.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, {QStringLiteral("verify"), QStringLiteral("-in"), file, QStringLiteral("-CAfile"),
                   bundle});
    if (!p.waitForStarted())
        return {false, p.errorString()};
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // kill() does not wait, so this lets the process end before p is destroyed.
        p.waitForFinished();
        return {false, QStringLiteral("Die Signaturprüfung wurde abgebrochen.")};
    }
    const QString output = QString::fromLocal8Bit(p.readAll());
    QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : lines)
        l = l.trimmed();
    // SkipEmptyParts ran before trimming, so lines of blanks or a lone carriage return become
    // empty only now.
    lines.removeAll(QString());
    lines.removeDuplicates();
    // Both the exit code and the tool's own verdict line must agree.
    const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                    output.contains(QLatin1String("Signature verification: ok"));
    if (ok)
        return {true, {}};
    // Keeps the last three distinct lines: five lines give mid(2), while two would give -1, which
    // qMax raises to 0.
    const QString reason = lines.mid(qMax<qsizetype>(0, lines.size() - 3)).join(u' ');
    return {false, reason.isEmpty() ? QStringLiteral("Signatur ungültig") : reason};
}

} // namespace signature
