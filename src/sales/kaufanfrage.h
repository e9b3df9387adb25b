#pragma once

// The purchase request: a prospective buyer's request for a vehicle, from
// its first record to one of three outcomes. Always a window of its own.
//
//     Kaufanfrage::create()->createKaufanfrage();   // new, by the current employee
//     Kaufanfrage::create()->showAnfrage(Variant("12"));
//
// The request's fields are the window's named controls, read with fillForm
// and sent with addParameterFromForm, so they are created in the order the
// save sends them. Every command that names the request (notes, documents,
// reminder, CRM note and closing) waits for its id.

#include "shell/ztwindow.h"

#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;

class Kaufanfrage : public ZTWindow {
    Q_OBJECT
public:
    // A fresh window, loaded, not yet shown.
    static Kaufanfrage *create();

    void createKaufanfrage();
    void showAnfrage(const Variant &id);

    // The toolbar button of that key ("save", "offer", "doneBtn"...) and the
    // closing entries "done", "cancel", "denied".
    QAction *button(const QString &key) const;
    // Status codes of the list, in its order.
    static constexpr int kStatusCodes[] = {1, 16, 128, 256, 512, 32};

protected:
    void onLoad() override;

private:
    Kaufanfrage();
    friend class ZTWindow;

    void buildControls();
    QToolBar *buildToolbar();
    void toolbarAktualisieren();
    void load(const QString &id);
    void anfrageSpeichern();
    void anfrageNotiz(bool withMail);
    void anfrageStatusSetzen(int code);
    void noticeFor(const QString &note, bool withMail, const QString &subjectDate,
                   std::optional<int> status);
    void openPage(const char *module, const char *action, const char *object, const char *title,
                  bool shared, int widthTwips = 0, int heightTwips = 0);

    void pickMandant();
    void pickMitarbeiter();
    void pickKunde();
    void pickKategorie();
    void pickFahrzeug();
    void showKunde();
    void showFz();
    void offer();

    QLineEdit *box(const char *name) const;
    // The request's id, none while unsaved.
    std::optional<qint64> requestId() const;
    // A positive id in an id box's tag.
    std::optional<qint64> tagId(const char *name) const;
    void updateShowButtons();

    QToolBar *toolbar_ = nullptr;
    QComboBox *status_ = nullptr;
    QComboBox *source_ = nullptr;
    QPushButton *tenantButton_ = nullptr;
};
