#pragma once

// A box that refuses to be left while its value is wrong (the forms'
// "Validate"). While the box has the focus, a click on another control of
// its window or Tab/Backtab out of it runs the check first; a refused value
// keeps the focus in the box, the click or key is dropped (the button does
// not run, the tab does not change), and the refusal (the message) runs
// from the event loop afterwards, so the focus cannot bounce between the
// box and the message box.
//
//     FocusGuard::install(box, window, [box] { return isNumber(box->text()); },
//                         [] { showMessage(...); });
//
// Easy to get wrong: the check runs before the click lands, so it must only
// read (or tidy) the box, never start what the click would do.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class FocusGuard : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool()>;  // true: the box may be left
    using Refuse = std::function<void()>; // shows why not

    // The guard is owned by the box. Clicks inside scope (the window) count
    // as leaving; clicks into other windows do not.
    static FocusGuard *install(QWidget *box, QWidget *scope, Check check, Refuse refuse);

    // Runs the check as leaving would: false when refused (the refusal and
    // the focus return are queued).
    bool leave();
    // A refusal waits in the event loop.
    bool pending() const { return pending_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusGuard(QWidget *box, QWidget *scope, Check check, Refuse refuse);
    bool pressLeaves(QWidget *target) const;
    void arm(bool on);
    void refuseLater();

    QPointer<QWidget> box_;
    QPointer<QWidget> scope_;
    Check check_;
    Refuse refuse_;
    bool armed_ = false;
    bool pending_ = false;
};
