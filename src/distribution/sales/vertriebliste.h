#pragma once

// The pattern of the edition's three list windows (trucks, offers, orders):
// filters that become REST query parameters in a fixed order, a GET of the
// list path, the rows with their ids, the header-click sort, a spreadsheet
// export of the same selection and a double-click that opens the record in a
// window of its own. Each list builds its controls and lists its filters in
// the order they are sent:
//
//   addFilter({Filter::Mandant, "filter[mandantId]"});
//   addFilter({Filter::Text, "filter[vin]", vin});
//   addFilter({Filter::Boxes, "filter[use][]", {}, useBoxes, filterUse});
//
// A box of a group keeps its values in its tag, several separated by ",".

#include "shell/ztwindow.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class ZTNetConsumer;

class VertriebListe : public ZTWindow {
    Q_OBJECT
public:
    void search();
    // The toolbar's export: a save dialog, then the same selection as a
    // spreadsheet into the chosen file.
    void exportList();
    void pickMandant();
    void clearMandant();
    // Opens the selected row's record; nothing on an empty list.
    void openRow();

protected:
    struct Filter {
        enum Kind { Mandant, Text, Year, Boxes };
        Kind kind;
        QString parameter;
        QLineEdit *text = nullptr;
        std::vector<QCheckBox *> boxes = {};
        // Boxes: sent only while this box is checked (when given).
        QCheckBox *gate = nullptr;
        // Year: the offer list needs the year as a number.
        bool yearAsNumber = false;
    };
    struct Column {
        const char *header;
        const char *field;
        int twips;
    };

    // opener and operation: the record window the double-click calls.
    VertriebListe(const QString &name, QSize twips, QString path, std::vector<Column> columns,
                  QString opener, QString operation);
    void onLoad() override;

    void addFilter(Filter f) { filters_.push_back(std::move(f)); }
    // The tenant box with its "..." and "X" buttons, in one row.
    QWidget *mandantRow(QWidget *parent);
    // The year choice ("zeitraum" and "yearselect") in one row.
    QWidget *yearRow(QWidget *parent, const QString &caption);
    // A group of check boxes "name(i)" with their captions, tags and states.
    struct BoxSpec {
        const char *caption;
        const char *tag;
        bool checked;
    };
    QGroupBox *boxGroup(QWidget *parent, const QString &caption, const QString &name,
                        const std::vector<BoxSpec> &specs, std::vector<QCheckBox *> &out,
                        int columns);

    // The offer list keeps its rows when a search fails.
    bool keepRowsOnFailure = false;
    // The offer and order lists show the status translated.
    bool translateStatus = false;

    QLineEdit *mandant_ = nullptr;
    QCheckBox *zeitraum_ = nullptr;
    QComboBox *yearselect_ = nullptr;
    QTreeWidget *list_ = nullptr;

private:
    // Adds the filters in order; false (and a message) when one cannot be sent.
    bool addParameters(ZTNetConsumer &net) const;
    QStringList fields() const;

    QString path_;
    std::vector<Column> columns_;
    QString opener_;
    QString operation_;
    std::vector<Filter> filters_;
};
