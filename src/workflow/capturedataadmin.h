#pragma once

// The checklist record editor: one line of the hand-over and return
// checklists with its category, label, field type, default status and value,
// input checks and print and clearing options. The checklist administration
// calls editCapture(id) or addCapture() on the one shared window.
//
// A new record always starts from an empty form, and the window closes only
// after a save the server accepted, so a failed save loses no input.

#include "shell/ztwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

class CaptureDataAdmin : public ZTWindow {
    Q_OBJECT
public:
    void editCapture(const Variant &id);
    void addCapture();
    // The toolbar's "save".
    void save();

    // "validation_rule" as the record sends it, and the two boxes it ticks.
    static QString validationRule(bool numeric, bool required);
    static std::pair<bool, bool> parseValidationRule(const QString &rule); // numeric, required

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CaptureDataAdmin();
    friend class ZTWindow;
    void applyTypeRule();
    void clearForm();
    void pickCategory();
    void pickDependency();
    QLineEdit *box(const char *name) const;
    QCheckBox *check(const char *name) const;

    QComboBox *typ_ = nullptr;
    QComboBox *defaultStatus_ = nullptr;
    QWidget *extraFields_ = nullptr;
    QWidget *specialRow_ = nullptr;
};
