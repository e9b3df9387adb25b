#pragma once

// Text the server's code page (Windows-1252) cannot carry arrives as "?":
// every send of the client service, the numbered transactions and the
// upload forms names such characters to the user first and goes out only
// when the user agrees.
//
//     CodePageCheck check;
//     check.add(value);             // for every text of the request
//     if (!check.confirmed()) ...   // the user said no: send nothing

#include <QString>
#include <QStringList>

class CodePageCheck {
public:
    // Notes the characters of the text that the code page lacks.
    void add(QStringView text);
    // The characters noted, each once, in the order met.
    const QStringList &missing() const { return missing_; }
    // True when nothing is missing, or when the user agreed to send anyway
    // (asked once for what was noted so far); false: nothing may be sent.
    bool confirmed();
    void clear();

    static const QString &refusal();

private:
    QStringList missing_;
    bool agreed_ = false;
};
