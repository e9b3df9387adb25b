#pragma once

#include "core/ztbox.h"
#include "masterdata/registration.h"
#include "net/pickers/pickers_fixture.h"
#include "shell/haupt_services.h"
#include "shell/ztwindow.h"
#include "support/recorded.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <vector>

// A logged-in session against the stand-in client service with the real main
// window and this folder's windows registered. Message boxes are answered
// from a queue and server pages are recorded instead of shown.
class MasterdataTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        masterdata::registerWindows();
        haupt->resize(1600, 1000);
        haupt->show();
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            pages.push_back(r);
            return QString();
        });
    }
    void TearDown() override {
        shell::setWebModuleHookForTests({});
        // Windows that never reached the main window have no sub-window to end them.
        QList<QPointer<ZTWindow>> loose;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *z = qobject_cast<ZTWindow *>(w); z && !z->parent())
                loose << z;
        for (const QPointer<ZTWindow> &z : loose)
            delete z.data();
        haupt.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PickerTest::TearDown();
    }

    template <class T> T *child(QWidget *in, const QString &name) {
        T *w = in->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    // Requests of that action, in order.
    std::vector<ClientRequest> sent(const QString &action) const {
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.action().compare(action, Qt::CaseInsensitive) == 0)
                out.push_back(r);
        return out;
    }
    // The last request of that action; fails the test when there is none.
    ClientRequest lastSent(const QString &action) const {
        const std::vector<ClientRequest> all = sent(action);
        EXPECT_FALSE(all.empty()) << qPrintable(action);
        return all.empty() ? ClientRequest() : recorded::last(all);
    }
    // The names a request carries besides the ones every request carries.
    static QStringList ownNames(const ClientRequest &r) {
        static const QStringList identity = {"module",        "action",  "__ZT_VERSION",
                                             "mitarbeiterid", "md5pass", "_ZTlanguage_"};
        QStringList names;
        for (const QString &name : r.names())
            if (!identity.contains(name))
                names << name;
        return names;
    }
    // A click on a check box or option button where the user clicks: on its
    // mark (its middle may lie beyond its text).
    static void clickMark(QAbstractButton *b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
    }
    int subWindows() const { return int(haupt->mdiArea()->subWindowList().size()); }

    ZTBoxAnswers answers;
    std::vector<shell::WebModuleRequest> pages;
};
