#pragma once

// The rental price sheet of one vehicle: four price sets, each with rent and
// kilometre rules by day, week and month, loaded by transaction 320 and saved
// by transaction 330. Modal, a fresh dialog each opening.
//
//     mainWindow()->setTag("FZ-17;42;1");      // vehicle number; id; first tab
//     mietpreisForm::showMietpreise("42", allowEdit);
//
// The vehicle comes from the main window's tag, not from the id argument.
// Without allowEdit nothing can be changed or saved.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

class mietpreisForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSets = 4;
    static constexpr int kValues = 15;

    explicit mietpreisForm(QWidget *parent = nullptr);

    static void showMietpreise(const QString &id, bool allowEdit);
    // Tests drive the dialog: the hook gets it shown, not blocking.
    using ShowHook = std::function<void(mietpreisForm &)>;
    static ShowHook setShowHook(ShowHook hook);

    // Values of one set in sheet order, as the controls hold them.
    QStringList setValues(int set) const;
    // The sheet text: each set's values joined by "#", the sets by "<".
    QString sheetText() const;

    QTabBar *TabStrip1;
    QStackedWidget *frames;
    std::array<QWidget *, kSets> Frame1{};
    std::array<QLineEdit *, kSets * 12> Text1{};
    std::array<QCheckBox *, kSets * 3> Check1{};
    QLineEdit *Text2;
    QPushButton *Command1, *Command2;

    void save();
    // The unlimited-km flag c was clicked (or loaded ticked).
    void flagClicked(int c);

private:
    // False when the sheet could not be read (the error has been shown).
    bool load();
    void setEditable(bool allowEdit);
    // The control of value i of set s: a check box for the flags, else a text box.
    QWidget *control(int set, int value) const;
    // Whether the save reads the box's text as typed: what the user sees or
    // changed; a hidden box left alone sends what was loaded.
    bool judged(const QLineEdit *box) const;
};
