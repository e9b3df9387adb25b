#pragma once

// The two numbers of an order in the maker's ordering system, asked for in a
// small modal dialog:
//
//   auto zuv = VertriebZuvDialog::getZuv(makeOfferNumber, makeOrderNumber);
//   if (zuv) send(zuv->text("offerId"), zuv->text("orderId"));
//
// nullptr stands for the Boolean false of a cancel. Tests work the dialog
// through setShowHook instead of a person.

#include "core/bigarray.h"
#include "core/variant.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;

class VertriebZuvDialog : public QDialog {
    Q_OBJECT
public:
    static std::shared_ptr<BigArray> getZuv(const Variant &offerId, const Variant &orderId);

    using ShowHook = std::function<void(VertriebZuvDialog &)>;
    static ShowHook setShowHook(ShowHook hook);

    void accept() override;

private:
    explicit VertriebZuvDialog(QWidget *parent = nullptr);

    QLineEdit *offerId_{}, *orderId_{};
    bool confirmed_ = false;
};
