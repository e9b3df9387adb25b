/*
 * Answers what the user may do and offers small helpers for windows, report folders and tenant
 * lists. The rights tests read the current row of the record held by the session's rights consumer
 * through one helper, which takes a missing consumer, dataset, row or field as no right. Acting
 * for a tenant is asked of the server instead, with a request that is set up, given its parameters
 * and processed before its answer is read. The tenant list stays in the session, so its callers
 * share one record set and its current row.
 */
#include "net/module4_rights.h"

#include "core/session.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/forms_twips.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace Module4 {

namespace {

// The rights record's field of the current record holds the number 1.
bool rightField(const QString &field) {
    const auto &consumer = session().rightsConsumer;
    if (!consumer || !consumer->dataset || !consumer->dataset->hasCurrent())
        return false;
    // A missing field or a null cell does not come back as a text and ends below as no right.
    const Variant v = consumer->dataset->value(field);
    if (!v.isText())
        return false;
    bool ok = false;
    const double number = v.toString().trimmed().toDouble(&ok);
    // The comparison is numeric: "1", " 1 " and "1.0" grant the right, while "2" and "yes" do not.
    return ok && number == 1;
}

// Visibility is not tested, so hidden windows count too. A child form counts only when a
// QMdiSubWindow is its direct parent.
bool isLoadedWindow(const QWidget *w) {
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()) != nullptr;
}

// A host name (it may come from the server) as one folder name.
QString safeFolderName(const QString &text) {
    QString out;
    for (const QChar c : text)
        out += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'_' || c == u'-' || c == u'.'
                   ? c
                   : QChar(u'_');
    // Leading dots go first, then the pairs that remain: "..a..b:80" is "..a..b_80" after the
    // loop, "a..b_80" here and "a_b_80" at the end.
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    out.replace(QLatin1String(".."), QLatin1String("_"));
    return out.left(120);
}

} // namespace

bool hasRight(const Variant &number) {
    return rightField(QStringLiteral("id_") + number.toString().trimmed());
}

bool hasModuleRight(const QString &resource, const QString &action) {
    return session().isAdmin || rightField(resource + u'_' + action);
}

bool hasVertretungsberechtigung(const Variant &tenant, const Variant &tenantId) {
    ZTConsumer c;
    c.initializeAction(session().serverHost, QStringLiteral("MitarbeiterController"),
                       QStringLiteral("checkVertretungsberechtigung"));
    c.addParameter(QStringLiteral("mandant"), tenant.toString());
    if (!tenantId.isEmpty())
        c.addParameter(QStringLiteral("id_mandant"), tenantId.toString());
    c.process();
    if (!c.hasData)
        return false;
    bool ok = false;
    const double status = c.getValue(QStringLiteral("status")).toString().trimmed().toDouble(&ok);
    return ok && status == 1;
}

QString getReportPath() {
    const QString base = getSetting(QStringLiteral("Reports"), QStringLiteral("Path")).trimmed();
    if (base.isEmpty())
        return {};
    // For an empty host the folder name is empty too, and cleanPath drops the trailing slash.
    return QDir::cleanPath(base + u'/' + safeFolderName(session().serverHost.trimmed()));
}

bool isFormLoaded(const QString &name) {
    for (const QWidget *w : QApplication::allWidgets())
        if (isLoadedWindow(w) && w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isFormInstanceLoaded(const QWidget *form) {
    if (!form)
        return false;
    // The exact class name decides; a window of a derived class does not match.
    const char *cls = form->metaObject()->className();
    for (const QWidget *w : QApplication::allWidgets())
        if (isLoadedWindow(w) && qstrcmp(w->metaObject()->className(), cls) == 0)
            return true;
    return false;
}

int pixelToTwipsX(int pixels) {
    return forms::pixelToTwipsX(pixels);
}
int pixelToTwipsY(int pixels) {
    return forms::pixelToTwipsY(pixels);
}
int twipsToPixelX(int twips) {
    return forms::twipsToPixelX(twips);
}
int twipsToPixelY(int twips) {
    return forms::twipsToPixelY(twips);
}

std::shared_ptr<Recordset> getMandantList() {
    // A reference, so that the assignment at the end fills the session's own pointer.
    auto &cache = session().mandantListCache;
    if (cache) {
        cache->MoveFirst();
        return cache;
    }
    ZTConsumer c;
    c.initializeAction(session().serverHost, QStringLiteral("mandant"),
                       QStringLiteral("doGetList"));
    c.process();
    cache = c.dataset;
    return cache;
}

bool inArray(const Variant &value, const QList<Variant> &list) {
    for (const Variant &item : list)
        if (item.sameValue(value))
            return true;
    return false;
}

} // namespace Module4
