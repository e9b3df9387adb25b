#include "platform/ui/uilanguage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace uilanguage {
namespace {

QString &currentCode() {
    static QString code;
    return code;
}

std::unique_ptr<QTranslator> &qtTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void apply(const QString &code) {
    if (code.isEmpty() || code == currentCode())
        return;
    currentCode() = code;
    QLocale::setDefault(QLocale(code));
    if (std::unique_ptr<QTranslator> &old = qtTranslator()) {
        QCoreApplication::removeTranslator(old.get());
        old.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        qtTranslator() = std::move(translator);
    }
    // Widgets made before (the main window and what it holds) still know the
    // old default; each window takes the new one and hands it to its
    // children. A locale a widget was given on purpose stays.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *w : QApplication::allWidgets())
            if (w->isWindow() && !w->testAttribute(Qt::WA_SetLocale))
                w->unsetLocale();
    // Also when no catalogue changed: dates follow the locale.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &change);
    }
}

QString current() {
    return currentCode();
}

QString shortDate(const QDate &date) {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(date, format);
}

} // namespace uilanguage
