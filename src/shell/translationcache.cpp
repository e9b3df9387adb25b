/*
 * Supplies the translator with its dictionary, from a cache file written this month or else from
 * the server. load calls attempt once, and a second time when the reply was good but could not be
 * stored. Cached text and fresh replies pass through the same consumer, so the rows are built in
 * one place whatever the source.
 */
#include "shell/translationcache.h"

#include "core/systempfade.h"
#include "core/zttranslator.h"
#include "net/consumer.h"
#include "net/safename.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

bool writtenThisMonth(const QFileInfo &info) {
    // Year and month must both match: a file from 31 March is out of date on 1 April, and one from
    // March of last year does not count in March.
    const QDate written = info.lastModified().date();
    const QDate today = QDate::currentDate();
    return written.year() == today.year() && written.month() == today.month();
}

} // namespace

const QStringList &TranslationCache::languageNames() {
    // The position is the translator's language number and the name becomes part of the cache
    // file's name, so a renamed entry no longer finds its existing file.
    static const QStringList names = {QStringLiteral("Deutsch"),    QStringLiteral("Italiano"),
                                      QStringLiteral("Francais"),   QStringLiteral("English"),
                                      QStringLiteral("Nederlands"), QStringLiteral("Polski"),
                                      QStringLiteral("Latviski")};
    return names;
}

QString TranslationCache::filePath(const QString &host, const QString &languageName) {
    // The host comes from the settings or a page: it must not steer the path.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    QString plainHost = host;
    plainHost.replace(unsafe, QStringLiteral("_"));
    const QString name = safeBaseName(QStringLiteral("translation_") + plainHost + u'_' +
                                          languageName + QStringLiteral(".xlf"),
                                      QStringLiteral("translation.xlf"));
    return SystemPfade::spezialOrdnerPfad(SystemPfade::LocalAppData) + QStringLiteral("/Zantor/") +
           name;
}

// True means that the dictionary was set, even if the second attempt could not write the file
// either. Only a failed request gives false.
bool TranslationCache::load(ZTTranslator &translator, const QString &host, const StatusFn &status) {
    // Lives outside attempt so that a cache file found unusable in the first run is also skipped
    // in the second.
    bool readCache = true;
    Outcome outcome = attempt(translator, host, status, readCache);
    // A cache file that could not be written starts the step once more; a
    // failed request is not sent again, its error window has said it.
    if (outcome == Outcome::NotCached)
        outcome = attempt(translator, host, status, readCache);
    return outcome != Outcome::RequestFailed;
}

TranslationCache::Outcome TranslationCache::attempt(ZTTranslator &translator, const QString &host,
                                                    const StatusFn &status, bool &readCache) {
    const auto say = [&status](const char *note) {
        if (status)
            status(QString::fromLatin1(note));
    };
    const int language = translator.language();
    const QStringList &names = languageNames();
    // A language number outside the list, such as -1 or 7, uses the first name for the file.
    const QString languageName =
        language >= 0 && language < names.size() ? names[language] : names[0];
    const QString path = filePath(host, languageName);

    ZTConsumer consumer;
    bool good = false;
    const QFileInfo info(path);
    if (readCache && info.exists() && writtenThisMonth(info)) {
        say("Get cached localization data...");
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // Decoding mirrors the encoding used for writing below, so both have to use the same
            // code page. The parsed text must pass the same test as a server reply.
            consumer.setResponse(cp1252::decode(file.readAll()));
            good = consumer.hasData && !consumer.hasError;
        }
        // A file that was reported unusable is not read a second time.
        readCache = good;
    }
    // Stays true when the cache file was good, because then there is nothing to write and no
    // reason for a second attempt.
    bool cached = true;
    if (!good) {
        say("Fetching localization data...");
        consumer.initializeAction(host, QStringLiteral("Login"), QStringLiteral("getTranslation"));
        consumer.process();
        // Returns before the file and the translator are touched, so both keep what they had.
        if (!consumer.hasData || consumer.hasError)
            return Outcome::RequestFailed;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        // The chain stops at the first failing step, so commitWhole is not reached after a failed
        // open or write. Until the commit, QSaveFile leaves an existing file as it was.
        cached = file.open(QIODevice::WriteOnly) &&
                 file.write(cp1252::encode(consumer.getRawResponse())) >= 0 &&
                 platform::commitWhole(file);
    }

    // The dictionary is usable even when the cache could not be written.
    std::vector<std::pair<Variant, Variant>> rows;
    if (const auto &rs = consumer.dataset) {
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            rows.emplace_back(rs->value(QStringLiteral("Text")),
                              rs->value(QStringLiteral("trans")));
    }
    // Without a dataset the list is empty and is still handed over.
    translator.setTranslations(rows);
    return cached ? Outcome::Loaded : Outcome::NotCached;
}
