/*
 * Keeps no data of its own: the list shows whatever the last search brought back. The toolbar
 * action and Return in the search box both run search(), which asks the server and fills the list.
 * onLoad() only empties the list, so no codes are requested before the first search. An import is
 * handed to a helper shared with other list windows.
 */
#include "distribution/aftersales/vertriebworkunits.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "distribution/aftersales/listfiles.h"
#include "net/module4_rights.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

VertriebWorkUnits::VertriebWorkUnits()
    : ZTWindow(QStringLiteral("VertriebWorkUnits"), {9600, 6600}) {
    setWindowTitle(QStringLiteral("Arbeitswerte"));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(aftersales::toolAction(bar, "search", "Suchen", "search"), &QAction::triggered, this,
            &VertriebWorkUnits::search);
    connect(aftersales::toolAction(bar, "import", "Importieren", "excel"), &QAction::triggered,
            this, &VertriebWorkUnits::importWorkUnits);
    outer->addWidget(bar);

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Suchen"), this);
    label->setObjectName(QStringLiteral("lblSearch"));
    search_ = forms::lineBox(this, QStringLiteral("search"), forms::Look::Free);
    label->setBuddy(search_);
    row->addWidget(label);
    row->addWidget(search_, 1);
    outer->addLayout(row);

    // search() fills these columns by position with labourcode, model, label and hours, so a
    // column added or moved here needs the same change there.
    list_ = aftersales::reportList(
        this, QStringLiteral("ListView1"),
        {{"Arbeitswert", 1400}, {"Model", 800}, {"Bezeichnung", 6000}, {"Zeit", 800}});
    outer->addWidget(list_, 1);

    connect(search_, &QLineEdit::returnPressed, this, &VertriebWorkUnits::search);
}

void VertriebWorkUnits::onLoad() {
    list_->clear();
}

// The filter is sent only when something was typed. The text is not trimmed, so a single blank
// already counts as a filter and is sent as typed.
void VertriebWorkUnits::search() {
    ZTNetConsumer net;
    if (!search_->text().isEmpty())
        net.addParam(QStringLiteral("filter[search]"), search_->text());
    net.request(QStringLiteral("qfleet/warranty/workunits"));
    net.fillListView(list_,
                     {QStringLiteral("labourcode"), QStringLiteral("model"),
                      QStringLiteral("label"), QStringLiteral("hours")},
                     QStringLiteral("id"));
}

void VertriebWorkUnits::importWorkUnits() {
    aftersales::importListFile(this, {QStringLiteral("PathWorkUnitImport"),
                                      QStringLiteral("Q-Fleet Arbeitswerte"),
                                      QStringLiteral("qfleet/warranty/workunits/import")});
}
