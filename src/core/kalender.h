#pragma once

// The modal calendar with which the user picks one date. Its answer goes to
// the main window's Tag (the picker mailbox): "YYYY-MM-DD" after OK, "-"
// after "Datumsfeld leeren", and the start value exactly as it was given
// after "Abbrechen" or the close box. Cancelling never hands back a date
// the user did not choose, not even today's.
//
// The shared window (instance()) starts from Tag and offers no clear button;
// a fresh window is prepared with Init(), whose values win.

#include "core/variant.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCalendarWidget;
class QToolButton;

class Kalender : public QDialog {
    Q_OBJECT
public:
    enum class Ending { Open, Chosen, Cleared, Cancelled };

    // A fresh window; it loads at once from Tag.
    explicit Kalender(QWidget *parent = nullptr);
    // The shared window, created on first use and deleted when it closes.
    static Kalender *instance();

    // Caption (translated), clear button, start date. A datum that is no date
    // text, empty or "-" is replaced by today, also in the caller's variable.
    void Init(Variant &datum, bool canDelete, const QString &title = QStringLiteral("Kalender"));

    // Shows the window modally and returns when it has closed.
    void showModal();

    Ending ending() const { return ending_; }
    QString calendarResult() const { return result_; }
    QDate date() const;
    bool clearOffered() const;

    // A date text as the user's locale reads it, "YYYY-MM-DD" and German
    // dates included; a date value as it is.
    static std::optional<QDate> readDate(const Variant &value);

    // Tests drive the window instead of a person: the hook gets it shown (not
    // blocking); a window still open when the hook returns is closed by its
    // close box.
    using ShowHook = std::function<void(Kalender &)>;
    static ShowHook setShowHook(ShowHook hook);

    void done(int r) override;

private:
    void setStart(const Variant &start);

    QCalendarWidget *calendar_ = nullptr;
    QToolButton *clear_ = nullptr;
    QString result_;
    Ending ending_ = Ending::Open;
};
