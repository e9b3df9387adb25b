#include "platform/process/processlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString baseNameOfLink(const QString &link) {
    QString target = QFile::symLinkTarget(link);
    if (target.isEmpty())
        return {};
    // A replaced or removed binary still names its process.
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(target).fileName();
}

// The name holds the program's name where a Windows client's image name holds
// "name.exe": followed by the end or a ".", so that "zantor.old" counts and
// "zantor-testserver" does not.
bool holdsProgramName(const QString &executable, const QString &program) {
    for (qsizetype at = executable.indexOf(program); at >= 0;
         at = executable.indexOf(program, at + 1)) {
        const qsizetype end = at + program.size();
        if (end == executable.size() || executable.at(end) == u'.')
            return true;
    }
    return false;
}

} // namespace

QString processExecutableName(qint64 pid) {
    return baseNameOfLink(QStringLiteral("/proc/%1/exe").arg(pid));
}

QString ownExecutableName() {
    return baseNameOfLink(QStringLiteral("/proc/self/exe"));
}

bool otherProcessRunning(const QString &nameFragment, uint uid, qint64 exceptPid) {
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return false;
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == exceptPid)
            continue;
        // The owner of /proc/<pid> is the process's effective user.
        struct stat st {};
        if (::stat(QFile::encodeName(proc.filePath(entry)).constData(), &st) != 0 ||
            st.st_uid != uid)
            continue;
        if (holdsProgramName(processExecutableName(pid).toLower(), nameFragment))
            return true;
    }
    return false;
}
