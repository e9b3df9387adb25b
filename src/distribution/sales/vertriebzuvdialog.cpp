/*
 * Asks for an offer number and an order number in a modal dialog and hands both back as a keyed
 * array. getZuv is the way in: it creates the dialog on the stack, fills the boxes, runs it and
 * reads them again before the dialog goes away. Whether the user agreed travels through
 * confirmed_, which accept alone sets, so cancelling or closing the window gives nullptr.
 */
#include "distribution/sales/vertriebzuvdialog.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/modalrun.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hook lives in a function-local static, so it is built on first use and does not depend on
// the order in which globals are initialised.
VertriebZuvDialog::ShowHook &showHook() {
    static VertriebZuvDialog::ShowHook hook;
    return hook;
}

// A missing, null or object value starts its box empty.
QString textOf(const Variant &v) {
    return v.isEmptyOrNull() || v.isObject() ? QString() : v.toString();
}

} // namespace

// Returns the hook that was set before, so a caller can put it back afterwards.
VertriebZuvDialog::ShowHook VertriebZuvDialog::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

VertriebZuvDialog::VertriebZuvDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("VertriebZuvDialog"));
    setWindowTitle(QStringLiteral("ZUV Angebots- und Bestellnummer bearbeiten"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    offerId_ = forms::lineBox(this, QStringLiteral("offerId"), forms::Look::Free);
    offerId_->setToolTip(QStringLiteral("Offer ID aus ZUV"));
    forms::addRow(grid, QStringLiteral("Angebots-Nummer"), offerId_);
    orderId_ = forms::lineBox(this, QStringLiteral("orderId"), forms::Look::Free);
    orderId_->setToolTip(QStringLiteral("Order ID aus ZUV"));
    forms::addRow(grid, QStringLiteral("Bestell-Nummer"), orderId_);
    grid->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("M")) * 24);
    outer->addLayout(grid);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &VertriebZuvDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VertriebZuvDialog::reject);
    outer->addWidget(buttons);
}

// The flag is set before the base call, because QDialog::accept closes the dialog and ends its
// modal run.
void VertriebZuvDialog::accept() {
    confirmed_ = true;
    QDialog::accept();
}

std::shared_ptr<BigArray> VertriebZuvDialog::getZuv(const Variant &offerId,
                                                    const Variant &orderId) {
    // Without a main window the dialog simply has no parent.
    VertriebZuvDialog dialog(mainWindow() ? mainWindow()->widget() : nullptr);
    dialog.offerId_->setText(textOf(offerId));
    dialog.orderId_->setText(textOf(orderId));
    // The size is fixed only once the layout is complete, so the hint covers both boxes and the
    // buttons.
    dialog.adjustSize();
    dialog.setFixedSize(dialog.sizeHint());
    runModal(dialog, showHook());
    if (!dialog.confirmed_)
        return nullptr;
    // Texts are returned exactly as typed. Two empty boxes confirmed with OK still give an array,
    // which keeps clearing the numbers apart from a cancel.
    auto answer = std::make_shared<BigArray>();
    answer->set(QStringLiteral("offerId"), dialog.offerId_->text());
    answer->set(QStringLiteral("orderId"), dialog.orderId_->text());
    return answer;
}
