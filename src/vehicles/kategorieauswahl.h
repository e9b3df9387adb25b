#pragma once

// The modal category picker: a vehicle's main category and the extra
// categories it is also offered under.
//
//     auto r = KategorieAuswahl::getKategorien({"3", "Sattelzug"}, {{"9", "Kühl"}});
//     if (r) { r->main; r->extras; } // nullopt: cancelled or closed
//
// Extra ids that the server's list does not hold are dropped from the
// answer; the extras come back in the list's order, not the caller's.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QTreeWidget;

class KategorieAuswahl : public QDialog {
    Q_OBJECT
public:
    using Category = QPair<QString, QString>; // id, name
    using Extras = QList<Category>;
    struct Result {
        Category main;
        Extras extras;
    };

    explicit KategorieAuswahl(QWidget *parent = nullptr);

    static std::optional<Result> getKategorien(const Category &mainCategory,
                                               const Extras &subCategories);

    // Tests drive the dialog instead of a person: the hook gets it shown
    // (not blocking); a dialog still open afterwards is closed by its close box.
    using ShowHook = std::function<void(KategorieAuswahl &)>;
    static ShowHook setShowHook(ShowHook hook);

    void save();
    void cancel();

private:
    void load();
    void pickMain();

    QLineEdit *main_ = nullptr;
    QTreeWidget *list_ = nullptr;
    bool saved_ = false;
    Result answer_;
};
