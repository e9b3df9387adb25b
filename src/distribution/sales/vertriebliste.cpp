/*
 * Turns a list of filters into query parameters and uses them both for filling the list and for
 * downloading it as a spreadsheet. A derived window builds its controls, registers its filters and
 * sets the switches for failed searches and translated status; search, exportList and openRow then
 * work without knowing the particular list. A Mandant filter needs mandantRow and a Year filter
 * needs yearRow to have run first, because only these create the controls that addParameters
 * reads.
 */
#include "distribution/sales/vertriebliste.h"

#include "core/dialog.h"
#include "core/filedialog.h"
#include "core/systempfade.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

VertriebListe::VertriebListe(const QString &name, QSize twips, QString path,
                             std::vector<Column> columns, QString opener, QString operation)
    : ZTWindow(name, twips)
    , path_(std::move(path))
    , columns_(std::move(columns))
    , opener_(std::move(opener))
    , operation_(std::move(operation)) {
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    installHeaderSortRule(list_);
    // The headers stand before the window's translation.
    QStringList headers;
    // Reads the member, as the constructor's parameter of nearly the same name has already been
    // moved from. The order of columns_ also decides the widths and the result of fields(), so the
    // three cannot drift apart.
    for (const Column &c : columns_)
        headers << QString::fromUtf8(c.header);
    list_->setHeaderLabels(headers);
    int i = 0;
    // Comes after the labels, since the header has no sections for these columns before. The
    // widths are given in twips and converted to pixels.
    for (const Column &c : columns_)
        list_->header()->resizeSection(i++, Module4::twipsToPixelX(c.twips));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &VertriebListe::openRow);
}

void VertriebListe::onLoad() {
    // Null in a list that has no year row.
    if (yearselect_) {
        const int year = QDate::currentDate().year();
        yearselect_->clear();
        yearselect_->setEditText(QString::number(year));
        // Six entries from five years back up to the current one, so index 5 is the current year:
        // in 2024 the list runs from 2019 to 2024.
        for (int y = year - 5; y <= year; ++y)
            yearselect_->addItem(QString::number(y));
        yearselect_->setCurrentIndex(5);
    }
}

// The box is locked against typing because its text and its tag belong together: the text is
// shown, the tag holds the id that is sent.
QWidget *VertriebListe::mandantRow(QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    mandant_ = forms::lineBox(row, QStringLiteral("search_mandant"), forms::Look::Locked);
    auto *pick = new QToolButton(row);
    pick->setObjectName(QStringLiteral("btn_search_mandant"));
    pick->setText(QStringLiteral("..."));
    auto *clear = new QToolButton(row);
    clear->setObjectName(QStringLiteral("btn_search_mandant_delete"));
    clear->setText(QStringLiteral("X"));
    h->addWidget(mandant_, 1);
    h->addWidget(pick);
    h->addWidget(clear);
    connect(pick, &QToolButton::clicked, this, &VertriebListe::pickMandant);
    connect(clear, &QToolButton::clicked, this, &VertriebListe::clearMandant);
    return row;
}

QWidget *VertriebListe::yearRow(QWidget *parent, const QString &caption) {
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    zeitraum_ = forms::checkBox(row, QStringLiteral("zeitraum"), caption);
    yearselect_ = new QComboBox(row);
    yearselect_->setObjectName(QStringLiteral("yearselect"));
    // The user may type a year of his own.
    yearselect_->setEditable(true);
    h->addWidget(zeitraum_);
    h->addWidget(yearselect_);
    h->addStretch(1);
    return row;
}

// columns must be greater than zero, as it divides the index. With two columns, box 3 lands in row
// 1, column 1. The boxes are appended to out in the order of specs and belong to the group.
QGroupBox *VertriebListe::boxGroup(QWidget *parent, const QString &caption, const QString &name,
                                   const std::vector<BoxSpec> &specs, std::vector<QCheckBox *> &out,
                                   int columns) {
    QGroupBox *group = forms::groupFrame(parent, caption);
    auto *grid = new QGridLayout(group);
    int i = 0;
    for (const BoxSpec &entry : specs) {
        QCheckBox *box = forms::checkBox(group, QStringLiteral("%1(%2)").arg(name).arg(i),
                                         QString::fromUtf8(entry.caption));
        setControlTag(box, QString::fromUtf8(entry.tag));
        box->setChecked(entry.checked);
        grid->addWidget(box, i / columns, i % columns);
        out.push_back(box);
        ++i;
    }
    return group;
}

bool VertriebListe::addParameters(ZTNetConsumer &net) const {
    for (const Filter &f : filters_) {
        switch (f.kind) {
        case Filter::Mandant:
            // The text decides whether the filter applies, but the id in the tag is what goes out.
            if (!mandant_->text().isEmpty())
                net.addParam(f.parameter, controlTag(mandant_));
            break;
        case Filter::Text:
            if (!f.text->text().isEmpty())
                net.addParam(f.parameter, f.text->text());
            break;
        case Filter::Year: {
            if (!zeitraum_->isChecked())
                break;
            const QString year = yearselect_->currentText();
            // As text the year goes out just as typed. As a number it is trimmed first: " 2023 "
            // sends 2023, blanks send nothing, and "abc" stops the whole request with a message.
            if (!f.yearAsNumber) {
                net.addParam(f.parameter, year);
                break;
            }
            if (year.trimmed().isEmpty())
                break;
            bool ok = false;
            const int number = year.trimmed().toInt(&ok);
            if (!ok) {
                ZTBox().show(QStringLiteral("Bitte geben Sie das Jahr als Zahl ein."),
                             ZTBox::vbOKOnly | ZTBox::vbExclamation);
                return false;
            }
            net.addParam(f.parameter, Variant(number));
            break;
        }
        case Filter::Boxes:
            // An unchecked gate drops the entire group, whatever its boxes say.
            if (f.gate && !f.gate->isChecked())
                break;
            // The parameter is repeated for each value: a checked box with the tag "a,b" adds it
            // twice, once with a and once with b.
            for (const QCheckBox *box : f.boxes)
                if (box->isChecked())
                    for (const QString &v : controlTag(box).split(u','))
                        net.addParam(f.parameter, v);
            break;
        }
    }
    return true;
}

QStringList VertriebListe::fields() const {
    QStringList out;
    for (const Column &c : columns_)
        out << QString::fromUtf8(c.field);
    return out;
}

// A filter that cannot be sent ends the search before the request, so the rows shown stay. After a
// failed request they stay only with keepRowsOnFailure; otherwise the list is filled from whatever
// came back.
void VertriebListe::search() {
    ZTNetConsumer net;
    if (!addParameters(net))
        return;
    net.request(path_);
    if (!net.Success() && keepRowsOnFailure)
        return;
    // Stays empty for a list without a translated status.
    BigArray translate;
    if (translateStatus)
        translate.set(QStringLiteral("status"), QStringLiteral("QFleetOrderStatus"));
    net.fillListView(list_, fields(), QStringLiteral("id"), true, translate);
}

void VertriebListe::exportList() {
    filedialog dialog;
    dialog.hWnd(this);
    dialog.Filter1Text(QStringLiteral("Excel-Datei (.xlsx)"));
    dialog.Filter1Suffix(QStringLiteral("*.xlsx"));
    dialog.DefaultDir(SystemPfade::spezialOrdnerPfad(SystemPfade::Personal));
    QString file = dialog.ShowSave();
    if (file.isEmpty())
        return;
    ZTNetConsumer net;
    // Nothing is downloaded when a filter is refused, even though the file name has been chosen by
    // then.
    if (!addParameters(net))
        return;
    // The path and the parameters are those of search; the requested format is what makes the
    // answer a spreadsheet.
    net.accept(QStringLiteral("xlsx"));
    net.download(path_, file);
}

void VertriebListe::pickMandant() {
    Module4::takeChoice(mandant_, Module4::selectMandant(this));
}

// Text and tag are cleared together, so no id of the former choice stays behind an empty box.
void VertriebListe::clearMandant() {
    mandant_->clear();
    setControlTag(mandant_, QString());
}

void VertriebListe::openRow() {
    if (list_->topLevelItemCount() == 0)
        return;
    // Takes the current row rather than the one the double-click signal delivers, so the method
    // can also be called without a click. There may be rows and still no current one.
    QTreeWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    resttree::openRecord(opener_, operation_, Variant(itemTag(item)), windowTitle());
}
