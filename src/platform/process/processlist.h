#pragma once

#include <QString>

// The running processes as Linux shows them under /proc. A process's
// executable name is the base name of the file it was started from
// (/proc/<pid>/exe), which is readable only for our own processes.

// Base name of the executable of process pid; empty when it cannot be read.
QString processExecutableName(qint64 pid);

// Base name of this program's executable.
QString ownExecutableName();

// True when a process of user uid other than exceptPid has an executable name
// that, lower-cased, contains nameFragment (given in lower case) followed by
// the end of the name or a ".". False also when the process list cannot be read.
bool otherProcessRunning(const QString &nameFragment, uint uid, qint64 exceptPid);
