#pragma once

#include "accounting/registration.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/pickers/pickers_fixture.h"
#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "print/pdfprinter.h"
#include "shell/ztwindow.h"
#include "support/layoutcheck.h"
#include "support/pdffixtures.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTreeWidget>

#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

// A logged-in session in the real main window against the stand-in server,
// with this folder's windows registered. The windows the accounting windows
// open by name stand in as recorders; message boxes are answered from a
// queue; server PDFs come by form post.
class AccountingTest : public PickerTest {
protected:
    using Params = std::vector<std::pair<QString, QString>>;
    struct Call {
        QString window, operation, arg;
        bool operator==(const Call &) const = default;
        friend void PrintTo(const Call &c, std::ostream *os) {
            *os << (c.window + u'.' + c.operation + u'(' + c.arg + u')').toStdString();
        }
    };

    void SetUp() override {
        PickerTest::SetUp();
        deleteSetting(QStringLiteral("Options"));
        BigArray &store = settingsStore();
        store.set(QStringLiteral("Mandant:mandantid"), Variant("3"));
        store.set(QStringLiteral("Mandant:MandantId"), Variant("3"));
        accounting::registerWindows();
        for (const auto &[window, operation] : {std::pair{"new:Mietverwaltung", "showmietvertrag"},
                                                {"showrechnung", "rechshow"},
                                                {"new:showrechnung", "rechshow"},
                                                {"Fahrzeugverwaltung", "showFz"}}) {
            const QString w = QString::fromLatin1(window), op = QString::fromLatin1(operation);
            windows::registerOperation(w, op, windows::ArgKind::Id,
                                       [this, w, op](const Variant &a) {
                                           calls.push_back({w, op, a.toString()});
                                       });
        }
        posts.on(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"),
                 makePdf(QStringLiteral("Rechnung")));
        haupt->resize(1600, 1100);
        haupt->show();
    }
    void TearDown() override {
        if (QMdiArea *area = haupt->findChild<QMdiArea *>())
            area->closeAllSubWindows();
        QList<QPointer<QWidget>> loose;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != haupt.get())
                loose << w;
        for (const QPointer<QWidget> &w : loose)
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deleteSetting(QStringLiteral("Options"));
        PickerTest::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T> static T *child(QWidget *in, const QString &name) {
        T *w = in->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    static void click(QWidget *in, const QString &name) {
        auto *b = in->findChild<QAbstractButton *>(name);
        ASSERT_NE(b, nullptr) << qPrintable(name);
        ASSERT_TRUE(b->isEnabled()) << qPrintable(name);
        b->click();
    }
    // Requests of one action, in order.
    std::vector<ClientRequest> sent(const QString &action) const {
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.action().compare(action, Qt::CaseInsensitive) == 0)
                out.push_back(r);
        return out;
    }
    // The parameters the caller added, in order, without the identity ones.
    static Params params(const ClientRequest &r) {
        static const QStringList identity = {"module",        "action",  "__ZT_VERSION",
                                             "mitarbeiterid", "md5pass", "_ZTlanguage_"};
        Params out;
        for (const ClientPart &p : r.parts)
            if (!identity.contains(p.name))
                out.emplace_back(p.name, p.text());
        return out;
    }
    static QStringList column(const QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    static QStringList keys(const QTreeWidget *list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << itemTag(list->topLevelItem(i));
        return out;
    }
    static void setChecked(QTreeWidget *list, int row, bool checked) {
        list->topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    // The invoice keys of every invoice PDF fetched, in order.
    QStringList printedInvoices() const {
        QStringList out;
        for (const RecordedRequest &r : posts.requests()) {
            const int at = r.body.indexOf("name=\"id_rechnungen\"\r\n\r\n");
            if (at < 0)
                continue;
            const int start = at + int(qstrlen("name=\"id_rechnungen\"\r\n\r\n"));
            out << QString::fromLatin1(r.body.mid(start, r.body.indexOf("\r\n", start) - start));
        }
        return out;
    }
    void serverGone() { session().serverHost = QStringLiteral("127.0.0.1:1"); }

    PdfService posts{server, true};
    ZTBoxAnswers answers;
    std::vector<Call> calls;
};
