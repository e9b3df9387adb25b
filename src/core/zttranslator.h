#pragma once

// Turns the program's German texts into the interface language. The login
// loads the term dictionary; a term the dictionary lacks is reported to the
// server, whose answer is used at once and kept for the session.

#include "core/bigarray.h"
#include "core/variant.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

class ZTTranslator {
public:
    struct MissingTerm {
        QString term; // as the caller gave it, not trimmed
        std::optional<QString> context;
    };
    // Sends the terms the dictionary lacked in one report (module "Login",
    // action "setMissingTranslation") and gives one answer per term, in
    // their order: the server's translation, or nullopt when it gave none.
    // The network layer installs it at start-up; without one nothing is
    // reported.
    using MissingTermReporter =
        std::function<std::vector<std::optional<Variant>>(const std::vector<MissingTerm> &terms)>;
    static MissingTermReporter setMissingTermReporter(MissingTermReporter reporter);

    // Reports what the translators gathered now. translate calls it through
    // the event loop, once the window or the login that needed the texts is
    // done, so nobody waits for the report.
    static void reportMissingTerms();
    // Each term is reported once a run (per server and language); this
    // forgets which were, as for a new run.
    static void forgetReportedTerms();
    // While one lives the gathered terms wait, also through the event
    // passes a long routine makes to show its progress (the login).
    class HoldReports {
    public:
        HoldReports();
        ~HoldReports();
        HoldReports(const HoldReports &) = delete;
        HoldReports &operator=(const HoldReports &) = delete;
    };

    ZTTranslator() = default;
    ZTTranslator(const ZTTranslator &) = delete;
    ZTTranslator &operator=(const ZTTranslator &) = delete;
    ~ZTTranslator();

    void translateForm(QWidget *myForm, bool keepBackground = false);
    Variant translate(const Variant &data, bool sanitizeString = false,
                      const std::optional<QString> &context = std::nullopt);
    QString translate(const QString &text) { return translate(Variant(text)).toString(); }
    QString translate(const char *text) { return translate(QString::fromUtf8(text)); }

    // Rows of (Text, trans), as the login's record set delivers them; an empty
    // trans has already been replaced by Text. False when there is no row: the
    // translator is then loaded with an empty dictionary.
    bool setTranslations(const std::vector<std::pair<Variant, Variant>> &rows);

    // The interface language's number (0 Deutsch … 6 Latviski); every request
    // sends it as "_ZTlanguage_".
    qint16 language() const { return language_; }
    void setLanguage(qint16 cur) { language_ = cur; }
    bool loaded() const { return loaded_; }
    const BigArray &termDictionary() const { return termDictionary_; }

    // The language number of the session's translator, 0 before the first login.
    static qint16 sessionLanguage();

    // Step 6 of translate: a text reduced to "_", digits and ASCII letters.
    static QString sanitize(const QString &text);

private:
    BigArray termDictionary_;
    qint16 language_ = 0;
    bool loaded_ = false;
};

// The session translator's translation of a text shown to the user; the text
// unchanged while there is no translator.
QString translateText(const QString &text);

// The text without leading and trailing space characters; only U+0020 counts
// (tabs and line breaks stay), as a translation key is trimmed.
QString trimBlanks(const QString &text);
