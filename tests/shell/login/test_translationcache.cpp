/*
 * Exercises the on-disk cache of the login's translation dictionary against a scripted server. A
 * load first looks at the file for that host and language; one changed in the current month and
 * readable fills the translator without a request, otherwise the dictionary is fetched and the
 * reply is written over the file. The tests tell the two sources apart by their texts, and count
 * requests, progress notes and error windows. Replies are registered on the service before a load
 * or login runs, and the last tests go through the whole login instead of calling the cache
 * directly.
 */
#include "loginfixture.h"

#include "core/zttranslator.h"
#include "platform/codepage/cp1252.h"
#include "shell/translationcache.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that is missing or cannot be opened reads as empty, the same as a file of zero bytes, so
// callers check existence separately where that matters.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failed assertion leaves only this helper, not the
// calling test.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The bytes must reach the file before its time is set. Data still in the buffer would be
    // written on close and move the modification time to now.
    f.flush();
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Goes back to the 1st, then one day more: on 17 March that is 16 days back to 1 March, then the
// last day of February. In January it also crosses into the previous year. At 23:30 the file can
// be under an hour old and still count as last month's, so the calendar month decides, not the
// age.
QDateTime lastDayOfPreviousMonth() {
    const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    return QDateTime(first.addDays(-1), QTime(23, 30));
}

} // namespace

class TranslationCacheTest : public LoginTest {
protected:
    // Notes add up over all loads of one test, so a test that compares the whole list loads only
    // once.
    bool load(ZTTranslator &t) {
        return TranslationCache::load(t, server.hostPort(),
                                      [this](const QString &note) { notes << note; });
    }
    // Deutsch is the default because a translator without setLanguage uses that file.
    QString cacheFile(const char *language = "Deutsch") const {
        return TranslationCache::filePath(server.hostPort(), QString::fromLatin1(language));
    }
    // A row whose translation marks the file as the source: tests expect Cliente when the file was
    // used, and User or Tenant when the server answered.
    const std::string cached =
        ztreply::rows({{{QStringLiteral("Text"), QStringLiteral("Kunde")},
                        {QStringLiteral("trans"), QStringLiteral("Cliente")}}});
    QStringList notes;
};

TEST_F(TranslationCacheTest, FileNamePerServerAndLanguage) {
    const QString folder =
        SystemPfade::spezialOrdnerPfad(SystemPfade::LocalAppData) + QStringLiteral("/Zantor/");
    EXPECT_EQ(
        TranslationCache::filePath(QStringLiteral("zantor.example"), QStringLiteral("Polski")),
        folder + QStringLiteral("translation_zantor.example_Polski.xlf"));
    // The colon before the port becomes an underscore while single dots stay. In the next case
    // each ".." and each slash turns into one underscore, so "../../x" gives "____x" after the
    // separator.
    EXPECT_EQ(
        TranslationCache::filePath(QStringLiteral("10.0.0.5:8080"), QStringLiteral("Deutsch")),
        folder + QStringLiteral("translation_10.0.0.5_8080_Deutsch.xlf"));
    // A host from outside never leaves the folder.
    EXPECT_EQ(TranslationCache::filePath(QStringLiteral("../../x"), QStringLiteral("Deutsch")),
              folder + QStringLiteral("translation_____x_Deutsch.xlf"));
}

TEST_F(TranslationCacheTest, FirstLoadFetchesAndCachesTheRawReply) {
    ZTTranslator t;
    t.setLanguage(3);
    ASSERT_TRUE(load(t));
    EXPECT_EQ(notes, QStringList{QStringLiteral("Fetching localization data...")});
    EXPECT_EQ(requestsFor("getTranslation"), 1u);
    EXPECT_EQ(service.last().param(QStringLiteral("_ZTlanguage_")), QStringLiteral("0"))
        << "the session translator's language travels, not this one's";
    EXPECT_EQ(t.translate(QStringLiteral("Benutzer")), QStringLiteral("User"));
    // Index 3 selects the English file even though the request carried language 0: the file name
    // follows the translator passed in.
    const QByteArray file = readAll(cacheFile("English"));
    EXPECT_TRUE(file.startsWith("<ZTDATA>"));
    EXPECT_TRUE(file.contains("Tenant"));
}

TEST_F(TranslationCacheTest, CacheOfThisMonthIsUsedWithoutRequest) {
    writeFile(cacheFile(), QByteArray::fromStdString(cached), QDateTime::currentDateTime());
    ZTTranslator t;
    ASSERT_TRUE(load(t));
    EXPECT_EQ(notes, QStringList{QStringLiteral("Get cached localization data...")});
    EXPECT_EQ(requestsFor("getTranslation"), 0u);
    EXPECT_EQ(t.translate(QStringLiteral("Kunde")), QStringLiteral("Cliente"));
}

TEST_F(TranslationCacheTest, CacheOfLastMonthIsFetchedAgainAndReplaced) {
    writeFile(cacheFile(), QByteArray::fromStdString(cached), lastDayOfPreviousMonth());
    ZTTranslator t;
    ASSERT_TRUE(load(t));
    EXPECT_EQ(requestsFor("getTranslation"), 1u);
    EXPECT_EQ(t.translate(QStringLiteral("Benutzer")), QStringLiteral("User"));
    EXPECT_TRUE(readAll(cacheFile()).contains("Tenant"));
    // The file was dated last month, so a current month here shows that it was really rewritten.
    EXPECT_EQ(QFileInfo(cacheFile()).lastModified().date().month(), QDate::currentDate().month());
}

TEST_F(TranslationCacheTest, BrokenCacheIsReportedFetchedAgainAndReplaced) {
    // An empty file and a reply cut off in the middle. Both exist and are dated now, so neither
    // passes as missing or outdated; only reading them can reveal the damage.
    for (const QByteArray &broken : {QByteArray(), QByteArray("<ZTDATA><RET>1</RET><DATA>")}) {
        SCOPED_TRACE(broken.toStdString());
        shown.errors.clear();
        writeFile(cacheFile(), broken, QDateTime::currentDateTime());
        // The service keeps counting over both rounds, so only the difference belongs to this
        // load.
        const size_t before = requestsFor("getTranslation");
        ZTTranslator t;
        ASSERT_TRUE(load(t));
        EXPECT_EQ(shown.errors.size(), 1u) << "the unusable text is a failed exchange";
        EXPECT_EQ(requestsFor("getTranslation"), before + 1);
        EXPECT_EQ(t.translate(QStringLiteral("Mandant")), QStringLiteral("Tenant"));
        EXPECT_TRUE(readAll(cacheFile()).contains("Tenant"));
    }
}

// A failed fetch never replaces the file.
TEST_F(TranslationCacheTest, FailedFetchKeepsTheOldFile) {
    // The file has to be outdated, or the load would use it and never meet the failing request.
    writeFile(cacheFile(), QByteArray::fromStdString(cached), lastDayOfPreviousMonth());
    service.on(QStringLiteral("Login"), QStringLiteral("getTranslation"),
               ztreply::error(5, QStringLiteral("Datenbank nicht erreichbar")));
    ZTTranslator t;
    EXPECT_FALSE(load(t));
    EXPECT_EQ(requestsFor("getTranslation"), 1u);
    // The outdated file still holds a readable row, but it is not used as a fallback.
    EXPECT_FALSE(t.loaded()) << "texts stay as written";
    EXPECT_EQ(readAll(cacheFile()), QByteArray::fromStdString(cached));
    // The old date stays as well, so the next load still sees an outdated file and asks the server
    // again.
    EXPECT_EQ(QFileInfo(cacheFile()).lastModified().date(), lastDayOfPreviousMonth().date());

    // No file yet: none is made from a failure.
    QFile::remove(cacheFile());
    EXPECT_FALSE(load(t));
    EXPECT_FALSE(QFileInfo::exists(cacheFile()));
}

// A failed request is sent once and reported once; only a cache file that
// cannot be written makes the step run again.
TEST_F(TranslationCacheTest, EachFailureIsReportedOnceAndOnlyALocalOneRunsTheStepAgain) {
    // With a broken file and a failing request there are two windows, one for the file and one for
    // the request. An unwritable cache costs a second request but opens no window, and the
    // dictionary is loaded all the same.
    const struct {
        const char *what;
        const char *cache; // nullptr: no file
        bool requestFails;
        bool cacheUnwritable;
        size_t requests, errorWindows;
        bool loaded;
    } cases[] = {
        {"request fails, no file", nullptr, true, false, 1, 1, false},
        {"request fails, broken file", "", true, false, 1, 2, false},
        {"file cannot be written", nullptr, false, true, 2, 0, true},
    };
    const QString folder = QFileInfo(cacheFile()).absolutePath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier round left behind, and frees the path so that the blocker can be
        // created as a file there.
        QDir(folder).removeRecursively();
        // Tests the pointer, not the text: "" is a valid pointer and creates an empty file,
        // nullptr creates none.
        if (c.cache)
            writeFile(cacheFile(), QByteArray(c.cache), QDateTime::currentDateTime());
        // A file where the folder belongs: nothing can be written below it.
        QFile blocker(folder);
        if (c.cacheUnwritable)
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        service.on(QStringLiteral("Login"), QStringLiteral("getTranslation"),
                   c.requestFails
                       ? ztreply::error(5, QStringLiteral("Datenbank nicht erreichbar"))
                       : ztreply::rows({{{QStringLiteral("Text"), QStringLiteral("Mandant")},
                                         {QStringLiteral("trans"), QStringLiteral("Tenant")}}}));
        shown.errors.clear();
        const size_t before = requestsFor("getTranslation");
        ZTTranslator t;
        EXPECT_EQ(load(t), !c.requestFails);
        EXPECT_EQ(requestsFor("getTranslation") - before, c.requests);
        EXPECT_EQ(shown.errors.size(), c.errorWindows);
        EXPECT_EQ(t.loaded(), c.loaded);
        if (c.loaded)
            EXPECT_EQ(t.translate(QStringLiteral("Mandant")), QStringLiteral("Tenant"));
        // Left in place, the blocker would occupy the folder's path for whatever runs next.
        if (c.cacheUnwritable)
            blocker.remove();
    }
}

// The login goes on without a dictionary after a failed request, with one
// error window.
TEST_F(TranslationCacheTest, LoginGoesOnAfterAFailedDictionaryRequest) {
    service.on(QStringLiteral("Login"), QStringLiteral("getTranslation"),
               ztreply::error(5, QStringLiteral("Datenbank nicht erreichbar")));
    answerLogin();
    runLogin();
    EXPECT_EQ(requestsFor("getTranslation"), 1u);
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(startUps, QStringList{QStringLiteral("77")});
    // Without a dictionary a text comes back as it was passed in.
    EXPECT_EQ(translateText(QStringLiteral("Mandant")), QStringLiteral("Mandant"));
}

// The login loads the dictionary of the chosen language, from its own file.
TEST_F(TranslationCacheTest, LoginUsesTheFileOfTheChosenLanguage) {
    writeFile(cacheFile("Polski"), QByteArray::fromStdString(cached), QDateTime::currentDateTime());
    login::instance()->findChild<QComboBox *>(QStringLiteral("selLanguage"))->setCurrentIndex(5);
    answerLogin();
    runLogin();
    EXPECT_EQ(requestsFor("getTranslation"), 0u);
    EXPECT_EQ(session().translator->language(), 5);
    EXPECT_EQ(translateText(QStringLiteral("Kunde")), QStringLiteral("Cliente"));

    // The second login finds no German file and fetches. The first one made no request, so the
    // total is 1.
    login::instance()->findChild<QComboBox *>(QStringLiteral("selLanguage"))->setCurrentIndex(0);
    answerLogin();
    runLogin();
    EXPECT_EQ(requestsFor("getTranslation"), 1u);
    EXPECT_EQ(service.last().param(QStringLiteral("_ZTlanguage_")), QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(cacheFile("Deutsch")));
}
