#pragma once

// The translation dictionary of the login: the raw reply of "Login" /
// "getTranslation", kept per server address and interface language in a
// cache file that serves for the calendar month in which it was written.

#include <QString>
#include <QStringList>

#include <functional>

class ZTTranslator;

class TranslationCache {
public:
    using StatusFn = std::function<void(const QString &note)>;

    // The seven interface languages as the login dialog lists them.
    static const QStringList &languageNames();

    // "<local app data>/Zantor/translation_<host>_<language>.xlf"; the host
    // is reduced to a safe file name ("127.0.0.1:8080" -> "127.0.0.1_8080").
    static QString filePath(const QString &host, const QString &languageName);

    // Loads the dictionary of the translator's language from a cache file of
    // this month, else from the server at host. Only a reply with data is
    // cached, through a save file, so a failed fetch never replaces a good
    // file. A cache file that cannot be written makes the step run once
    // more. A failed request is sent once only: its error window is the one
    // report, the translator stays without dictionary (texts stay German)
    // and false is returned.
    static bool load(ZTTranslator &translator, const QString &host, const StatusFn &status = {});

private:
    enum class Outcome { Loaded, NotCached, RequestFailed };
    // readCache false skips the cache file; it turns false when the file
    // proved unusable.
    static Outcome attempt(ZTTranslator &translator, const QString &host, const StatusFn &status,
                           bool &readCache);
};
