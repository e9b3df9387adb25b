#include "platform/ui/uistyle.h"

#include <QApplication>
#include <QProxyStyle>

namespace uistyle {
namespace {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void install() {
    if (!qApp || qobject_cast<ProgramStyle *>(QApplication::style()))
        return;
    // The proxy draws with the style in use; the application owns it.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace uistyle

#include "uistyle.moc"
