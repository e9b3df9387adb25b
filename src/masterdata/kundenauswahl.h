#pragma once

// The modal customer picker. The caller puts a start value into the main
// window's Tag, opens it and reads the Tag afterwards:
//
//     mainWindow()->setTag("");
//     Kundenauswahl::showModal();       // or windows::open("Kundenauswahl")
//     const QString choice = mainWindow()->tag();  // "4711#Muster GmbH"
//
// A choice leaves the number, "#" and the company as the list holds them;
// "Abbrechen" (and Escape) the empty text; the close box leaves the start
// value. Each opening is a fresh, empty dialog.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class Kundenauswahl : public QDialog {
    Q_OBJECT
public:
    explicit Kundenauswahl(QWidget *parent = nullptr);
    ~Kundenauswahl() override;

    static void showModal();

    // Tests drive the dialog instead of a person: the hook gets it shown
    // (not blocking); a dialog still open afterwards is closed by its close box.
    using ShowHook = std::function<void(Kundenauswahl &)>;
    static ShowHook setShowHook(ShowHook hook);

    void search();
    // The row into the Tag, then close; nothing on an empty list.
    void choose(QTreeWidgetItem *row);
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    // "OK" takes the chosen row: on only while there is one.
    void updateOk();

    QLineEdit *kdnr_{}, *freiekdnr_{}, *plz_{}, *kunde_{}, *ort_{};
    QToolButton *search_{};
    QTreeWidget *list_{};
    QPushButton *ok_{}, *cancel_{};
};
