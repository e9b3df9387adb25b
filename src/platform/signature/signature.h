#pragma once

// Code-signature check of a downloaded Windows program (Authenticode), done
// by the outside tool osslsigncode against a CA bundle: the system store
// unless another bundle is named.

#include <QString>

namespace signature {

struct Verdict {
    bool trusted = false;
    QString reason; // why the file is not trusted, or the tool's last words
};

// Blocks until the tool has finished (at most timeoutMs). A missing tool,
// a missing file, an unsigned file or a signature that does not chain to a
// trusted CA are all "not trusted".
Verdict verifyAuthenticode(const QString &file, const QString &caBundle = {},
                           int timeoutMs = 120000);

// The system's CA bundle; empty when none is found.
QString systemCaBundle();

} // namespace signature
