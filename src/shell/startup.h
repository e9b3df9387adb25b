#pragma once

// Everything between a successful login and the ready main window: report
// projects, location data, rights, menus by rights and extension switches,
// the to-do list, the news page, the profile check and, last, the hand-off
// timer.
//
// The login reaches init through the window registry ("StartUp" / "init",
// Text: the login reply's latestNews). The sequence reaches windows of other
// layers the same way, each only when registered:
//   ("login", "setStatus", Text)           the login dialog's status line
//   ("EinkaufModule", "initMenus", None)   the distribution edition's menus
//   ("messages", "addMessages", Text)      the to-do list; the argument is the
//                                          reply's Recordset as a Variant object

#include <QString>
#include <QStringList>

class QComboBox;

class StartUp {
public:
    static void init(const QString &latestNews);

    // The seven document languages in index order ("Deutsch" … "Lettisch"),
    // then the index stored in Options/mv_language (0 when empty).
    static void fillLanguages(QComboBox *combo);
    // "de", "it", "fr", "en", "nl", "pl", "lv": the document-language index.
    static const QStringList &documentLanguageCodes();

    // One progress step: the main window's label gets the text as it stands,
    // the login dialog's status line loginStatus; then pending events run
    // once so both repaint.
    static void progress(const QString &label, const QString &loginStatus);

    // Registers ("StartUp", "init") and ("Module1", "runUpdate"); the program
    // calls it once at start, before the login.
    static void registerOperations();

    // Program setting (section Options) naming the training server's host.
    static constexpr const char *TrainingServerKey = "Schulungsserver";
};
