// The fresh start of the builders: before a builder fills the editor from
// another record, every control returns to what a newly opened editor
// shows, so nothing of the invoice shown before (its orderer, order number,
// remark, discount, VAT rate, terms) stays on the new one.

#include "invoice/showrechnung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include <array>

struct showrechnung::Neuzustand {
    struct Wert {
        QPointer<QWidget> control;
        QString text;
        int index = -1;
        bool checked = false;
        bool sichtbar = true;
        bool aktiv = true;
    };
    std::vector<Wert> werte;
    QString labelVon;
};

showrechnung::~showrechnung() = default;

// Taken once the load has set the window up.
void showrechnung::neuzustandMerken() {
    neuzustand_ = std::make_shared<Neuzustand>();
    for (QWidget *w : frames_->findChildren<QWidget *>()) {
        Neuzustand::Wert v;
        v.control = w;
        v.sichtbar = !w->isHidden();
        v.aktiv = w->isEnabled();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            v.text = e->text();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            v.text = p->toPlainText();
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            v.checked = c->isChecked();
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            v.index = c->currentIndex();
            v.text = c->currentText();
        } else if (!qobject_cast<QPushButton *>(w)) {
            continue;
        }
        neuzustand_->werte.push_back(v);
    }
    neuzustand_->labelVon = labelVon_->text();
}

void showrechnung::neuBeginnen() {
    ensureLoaded();
    // The window's state first: the control handlers below read it.
    const std::shared_ptr<ZTConsumer> eigeneAnfrage = state.standzeitenAnfrage;
    state = State{};
    state.standzeitenAnfrage = eigeneAnfrage;

    listView1_->clear();
    listView2_->clear();
    removeFourthTab();
    tabs_->setCurrentIndex(0);
    // The rules that code changes fire would fill the boxes again halfway
    // (a discount of "0", the VAT rate): a new editor has run none of them.
    const std::array<bool *, 3> guards = {&inSummen_, &inRabattRegel_, &inTypRegel_};
    const std::array<bool, 3> before = {inSummen_, inRabattRegel_, inTypRegel_};
    for (bool *g : guards)
        *g = true;
    for (const Neuzustand::Wert &v : neuzustand_->werte) {
        QWidget *w = v.control;
        if (!w)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->text() != v.text)
                e->setText(v.text);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            if (p->toPlainText() != v.text)
                p->setPlainText(v.text);
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setChecked(v.checked);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->setCurrentIndex(v.index);
            if (c->isEditable())
                c->setEditText(v.text);
        }
        w->setHidden(!v.sichtbar);
        w->setEnabled(v.aktiv);
    }
    for (size_t i = 0; i < guards.size(); ++i)
        *guards[i] = before[i];
    labelVon_->setText(neuzustand_->labelVon);
    stornoBackground_->hide();
    waehrungEinstellen();
    setWindowTitle(QStringLiteral("Rechnungsassistent"));
}
