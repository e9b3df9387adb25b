/*
 * Builds a form whose controls are set, read back and compared by object name. The constructor
 * gives the names, showPreviousRecord() puts known old values in through them, and shown() turns a
 * control's state into text. previousRecordParameters() lists by hand what sending that state must
 * give, in control order. A control added, moved or renamed in the constructor therefore has to be
 * followed through the other methods.
 */
#pragma once

// A form with one control of every bound kind, named like server fields.

#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/maskedit.h"
#include "platform/widgets/numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

class BindingForm : public QWidget {
public:
    BindingForm() {
        auto *layout = new QVBoxLayout(this);
        // The layout already belongs to the form, so addWidget() makes the form the parent of the
        // control: the form deletes it, and control() can find it by name.
        auto add = [&](QWidget *w, const char *name) {
            w->setObjectName(QString::fromUtf8(name));
            layout->addWidget(w);
            return w;
        };
        add(new QLabel("Kunde"), "kunde_label");
        add(new QLineEdit, "id_kunde");
        add(new QLineEdit, "datum");
        add(new QLineEdit, "name");
        auto *status = new QComboBox;
        // The item data differ from the row numbers, so a lookup by the wrong one shows: "16" has
        // to pick row 1, and row 2 is sent as 128.
        status->addItem("Neu", 1);
        status->addItem("Offen", 16);
        status->addItem("Erledigt", 128);
        setControlTag(status, "itemdata");
        add(status, "status");
        auto *limit = new QComboBox;
        limit->addItems({"1000", "5000"});
        setControlTag(limit, "listvalue");
        add(limit, "limit");
        auto *anrede = new QComboBox;
        anrede->addItems({"Herr", "Frau"});
        add(anrede, "anrede");
        auto *ort = new QComboBox;
        ort->setEditable(true);
        ort->addItems({"Bonn", "Berlin"});
        add(ort, "ort");
        // QComboBox selects row 0 as soon as its first item arrives, so the choice is taken back
        // after the items are in.
        for (QComboBox *c : {status, limit, anrede, ort})
            c->setCurrentIndex(-1); // nothing chosen yet
        auto *aktiv = new QCheckBox("aktiv");
        aktiv->setTristate(true);
        add(aktiv, "aktiv");
        auto *group = new QGroupBox("Zahlart");
        auto *groupLayout = new QVBoxLayout(group);
        // The buttons share the group box as parent, which makes them exclude one another; their
        // names differ just in the index in brackets.
        for (int i = 0; i < 3; ++i) {
            auto *r = new QRadioButton(QString::number(i));
            r->setObjectName(QStringLiteral("zahlart(%1)").arg(i));
            groupLayout->addWidget(r);
        }
        layout->addWidget(group);
        add(new DateEdit, "vertragsbeginn");
        auto *abholung = new DateTimePicker;
        abholung->setDisplayFormat("dd.MM.yyyy HH:mm");
        add(abholung, "abholung");
        add(new NumberEdit, "kaution");
        add(new QTextEdit, "bemerkung");
        add(new MaskEdit("00000"), "plz");
        add(new QLineEdit, "telefon(0)");
        add(new QLineEdit, "telefon(1)");
        add(new QSpinBox, "anzahl");
        auto *hidden = add(new QLineEdit, "versteckt");
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }

    template <class T = QWidget> T *control(const QString &name) const {
        // findChild() searches nested children too, so it reaches the buttons inside the group
        // box. It gives null if name or type does not match, and showPreviousRecord() uses the
        // result unchecked.
        return findChild<T *>(name);
    }

    void showPreviousRecord() {
        control<QLineEdit>("id_kunde")->setText("Alt Kunde");
        // The id is in the tag and the text is just its label: "7" is sent, not "Alt Kunde".
        setControlTag(control("id_kunde"), "7");
        control<QLineEdit>("datum")->setText("01.01.2020");
        control<QLineEdit>("name")->setText("Alt");
        control<QComboBox>("status")->setCurrentIndex(2);
        control<QComboBox>("limit")->setCurrentIndex(0);
        control<QComboBox>("anrede")->setCurrentIndex(0);
        control<QComboBox>("ort")->setCurrentText("Bonn");
        control<QCheckBox>("aktiv")->setCheckState(Qt::PartiallyChecked);
        control<QRadioButton>("zahlart(1)")->setChecked(true);
        control<DateEdit>("vertragsbeginn")->setValue(QDate(2020, 1, 1));
        control<DateTimePicker>("abholung")->setValue(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        control<NumberEdit>("kaution")->setText("100,50");
        control<QTextEdit>("bemerkung")->setPlainText("alt");
        control<QLineEdit>("plz")->setText("99999");
        control<QLineEdit>("telefon(0)")->setText("0711");
        control<QLineEdit>("telefon(1)")->setText("0712");
        control<QSpinBox>("anzahl")->setValue(3);
        control<QLineEdit>("versteckt")->setText("unsichtbar");
    }

    // What the form sends after showPreviousRecord(), in control order.
    static QList<QPair<QString, QString>> previousRecordParameters() {
        // Both telefon boxes are sent under the name without index, in their order. plz and anzahl
        // hold values as well but are not sent.
        return {
            {"id_kunde", "7"},
            {"datum", "01.01.2020"},
            {"name", "Alt"},
            {"status", "128"},
            {"limit", "1000"},
            {"anrede", "0"},
            {"ort", "Bonn"},
            {"aktiv", "2"},
            {"zahlart", "1"},
            {"vertragsbeginn", "2020-01-01"},
            {"abholung", "01.01.2020 08:00"},
            {"kaution", "100,5"},
            {"bemerkung", "alt"},
            {"telefon", "0711"},
            {"telefon", "0712"},
            {"versteckt", "unsichtbar"},
        };
    }

    // What a control shows, in one text per kind.
    QString shown(const QString &name) const {
        // No single control has this name, so the index of the checked button stands for the
        // group; "-" means that none is checked.
        if (name == u"zahlart") {
            for (int i = 0; i < 3; ++i)
                if (control<QRadioButton>(QStringLiteral("zahlart(%1)").arg(i))->isChecked())
                    return QString::number(i);
            return "-";
        }
        QWidget *w = control(name);
        if (auto *d = qobject_cast<DateEdit *>(w))
            return d->isNull() ? "null" : d->date().toString("yyyy-MM-dd");
        if (auto *d = qobject_cast<DateTimePicker *>(w))
            return d->isNull() ? "null" : d->dateTime().toString(d->displayFormat());
        // An id box gives text and tag, as in "Muster GmbH|42". Number and mask inputs are line
        // edits as well and end up here.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return name.startsWith("id_") ? e->text() + u'|' + controlTag(e) : e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->isEditable() ? c->currentText() : QString::number(c->currentIndex());
        // These numbers are not those of Qt::CheckState, where partly checked is 1 and checked is
        // 2.
        if (auto *c = qobject_cast<QCheckBox *>(w))
            return QString::number(c->checkState() == Qt::Checked            ? 1
                                   : c->checkState() == Qt::PartiallyChecked ? 2
                                                                             : 0);
        if (auto *t = qobject_cast<QTextEdit *>(w))
            return t->toPlainText();
        if (auto *s = qobject_cast<QSpinBox *>(w))
            return QString::number(s->value());
        // Also the answer for an unknown name, as qobject_cast passes null through.
        return "?";
    }
};
