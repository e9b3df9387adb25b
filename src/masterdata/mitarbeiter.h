#pragma once

// The employee form ("Mitarbeiter"): employees, who are the users, with
// their login data; for administrators also their rights and the tenants
// they may work for.
//
//     ZTWindow::shared<Mitarbeiter>()->showMitarbeiter(Variant("12"));
//
// Easy to get wrong: rights and tenant access are sent on save only when
// they were loaded successfully for the employee on screen (or begun for a
// new one); anything else would overwrite what the server keeps with a
// selection that is not this employee's.

#include "core/variant.h"
#include "shell/ztwindow.h"

#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

class Mitarbeiter : public ZTWindow {
    Q_OBJECT
public:
    void showMitarbeiter(const Variant &id);
    void delete_mitarbeiter();
    void activate_user();

    void searchEmployees();
    void saveEmployee();
    void newEmployee();
    void copyEmployee();
    void deactivate();
    void activate();
    void showUsage();
    void showDocuments();
    void showNotes();
    void pickStandort();
    void pickMandant();
    void setStandardRights();
    void clearRights();

    // The message of the last failing check, empty when the employee may be saved.
    QString missingInput() const;
    // "id|1#" or "id|0#" per right, in list order.
    QString rightsText() const;

protected:
    void onLoad() override;

private:
    Mitarbeiter();
    friend class ZTWindow;

    QLineEdit *edit(QWidget *parent, const char *name, int limit = 0);
    QString text(const char *name) const;
    // The employee number on screen when it is a positive whole number.
    std::optional<qint64> employeeId() const;
    void setUserActive(bool active);
    void updateEmployeeButtons();
    void showObjectPage(const char *module, const char *title);

    QLineEdit *id_ = nullptr;
    QCheckBox *isAdmin_ = nullptr;
    QCheckBox *showInactive_ = nullptr;
    QCheckBox *isDeleted_ = nullptr;
    QComboBox *passwordState_ = nullptr;
    QGroupBox *adminFrame_ = nullptr;
    QListWidget *rights_ = nullptr;   // List1
    QListWidget *rightIds_ = nullptr; // List2, hidden
    QListWidget *tenants_ = nullptr;  // List3
    QLabel *rightsLabel_ = nullptr;
    QLabel *tenantsLabel_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QAbstractButton *command_[4] = {};

    // Rights and tenant access on screen belong to this employee id ("" for
    // one not saved yet); without a value they may not be sent.
    std::optional<QString> rightsOf_;
};
