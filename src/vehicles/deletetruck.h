#pragma once

// The vehicle deletion dialog: the vehicle is decommissioned and deleted on
// the server ("Löschen") or handed to a new purchase contract
// ("Kaufvertrag").
//
//     if (deleteTruck::deleteTruck(id, fznr, stillegung) == u"True")
//         clearVehicleMask();
//
// The answer is the dialog's tag: "True" after a deletion the server did
// not refuse or once the purchase contract was opened, "False" when neither
// happened, the empty text after the close box or Escape (the dialog is
// then gone; otherwise one dialog is kept hidden for the next call).

#include <QDialog>
#include <QString>

#include <functional>

class QToolButton;

namespace deleteTruck {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    // The dialog's tag text.
    QString tag() const { return tag_; }

    void deleteVehicle();    // "Löschen"
    void purchaseContract(); // "Kaufvertrag"
    // The close box and Escape: the dialog unloads and answers nothing.
    void reject() override;

private:
    friend QString deleteTruck(qint64, qint64, const QString &);

    qint64 nr_ = 0;
    qint64 fznr_ = 0; // kept with the form, used by neither action
    QString datum_;
    QString tag_;
    bool unload_ = false; // closed rather than hidden
};

// Stores the vehicle, sets the tag to "False", shows the dialog modally and
// answers its tag once it is hidden or closed.
QString deleteTruck(qint64 nr, qint64 fznr, const QString &datum);

// Tests drive the shown dialog instead of a person (not blocking); a dialog
// the hook leaves open is closed by its close box.
using ShowHook = std::function<void(Form &)>;
ShowHook setShowHook(ShowHook hook);

} // namespace deleteTruck
