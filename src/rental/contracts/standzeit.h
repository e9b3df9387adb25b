#pragma once

// One idle period of a rental contract: begin, end and reason, saved,
// cancelled and printed on the server ("StandzeitenController").
//
//     Standzeit::create()->add("4711");   // a new period of contract 4711
//     Standzeit::create()->load("12");    // period 12; not shown when unknown
//
// Each call gets a window of its own. The period is the set of named text
// controls below, filled and sent by name; the actions that need a saved
// period (cancel, print, notes, documents) stay hidden until it has an id.

#include "shell/ztwindow.h"

#include <QString>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class Standzeit : public ZTWindow {
    Q_OBJECT
public:
    Standzeit();

    // A fresh, loaded window.
    static Standzeit *create();

    void add(const QString &vertragsnr);
    void load(const QString &id_standzeit);

    // Whether the actions of a saved period are offered.
    bool actionsShown() const;

    QLineEdit *id;
    QLineEdit *id_mietvertrag;
    QLineEdit *date_from;
    QToolButton *btn_beginn;
    QLineEdit *date_to;
    QToolButton *btn_ende;
    QPlainTextEdit *notice;
    QFrame *Frame3;
    QToolButton *btn_save, *btn_remove, *btn_print, *btn_notes, *btn_documents;
    QLineEdit *num_notices, *num_documents;

    // --- handlers ------------------------------------------------------------
    void pickDate(QLineEdit *field);
    void save();
    void storno();
    void print();
    void showNotes();
    void showDocuments();

private:
    void buildControls();
    void aktionenZeigen(bool show);
    // The checks of a save, each message translated, in order.
    QStringList missingInput() const;
    void showWebPage(const QString &module, const QString &title);

    bool actionsShown_ = false;
};
