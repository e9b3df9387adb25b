#pragma once

// The address search: a modal dialog that searches the server's address book
// by a free text and lets the user pick one address.
//
//     auto found = Adressen::getAdresse();
//     if (found->hasData && !found->dataset->eof())
//         ... found->dataset->text("firma"), "strasse", "hausnummer", "plz", ...
//
// Easy to get wrong: after a listing that the user closed without choosing,
// hasData is true but the record set stands at its end; test both. An answer
// may lack "hausnummer". Tests drive the dialog through setShowHook.

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZTConsumer;

class Adressen : public QDialog {
    Q_OBJECT
public:
    // A fresh dialog, shown modally; afterwards the request of its last
    // search, positioned on the chosen address.
    static std::shared_ptr<ZTConsumer> getAdresse();

    using ShowHook = std::function<void(Adressen &)>;
    static ShowHook setShowHook(ShowHook hook);

    // Searches the text of the search box ("Suchen", Enter).
    void adressenSuchen();

private:
    explicit Adressen(QWidget *parent = nullptr);
    void choose();

    QLineEdit *suche_ = nullptr;
    QPushButton *btnSuche_ = nullptr;
    QTreeWidget *list_ = nullptr;
    std::shared_ptr<ZTConsumer> consumer_;
};
