#pragma once

// Small builders for the vehicle window's controls and their label rows.
// Every control gets its objectName (the server field it binds to) at
// creation, so the creation order is the order the binding sends them in.

#include <QColor>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
class PlainTextEdit;

namespace vehicles::form {

// Pale yellow: boxes that only a picker button or the server fills.
inline const QColor kPickerYellow(255, 255, 192);

QLineEdit *text(QWidget *parent, const QString &name, int maxLength = 0);
// A box the user never types into (always read-only, pale yellow).
QLineEdit *fixed(QWidget *parent, const QString &name, int maxLength = 0);
// Read-only as designed, in the system colour; the unlock step frees it.
QLineEdit *designReadOnly(QWidget *parent, const QString &name, int maxLength = 0);
PlainTextEdit *area(QWidget *parent, const QString &name, int maxLength = 0);
QCheckBox *check(QWidget *parent, const QString &name, const QString &caption);
// A drop-down list bound by position, or by the given tag ("listvalue").
QComboBox *combo(QWidget *parent, const QString &name, const QStringList &entries,
                 const QString &tag = QString());
QPushButton *button(QWidget *parent, const QString &name, const QString &caption = "...");
// The option group `name`: buttons name(index) with their captions, in the
// order given; the first one is selected.
QGroupBox *options(QWidget *parent, const QString &name, const QString &title,
                   const QList<QPair<int, QString>> &buttons, bool vertical = true);
QTreeWidget *list(QWidget *parent, const QString &name,
                  const QList<QPair<QString, int>> &columns); // header, twips (0: default)
// The marker beside a field that the search uses: Image5(index).
QLabel *marker(QWidget *parent, int index);

// Label and field rows in columns: add() puts a label and its widgets side by
// side in the current column pair; column() starts the next pair.
class Rows {
public:
    explicit Rows(QWidget *container);
    ~Rows();
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;
    QLabel *add(const QString &label, std::initializer_list<QWidget *> widgets);
    void addWide(QWidget *widget); // across the label and field
    void column();
    QGridLayout *grid() const { return grid_; }

private:
    QWidget *container_;
    QGridLayout *grid_;
    int column_ = 0;
    int row_ = 0;
};

} // namespace vehicles::form
