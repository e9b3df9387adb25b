#include "platform/ui/uistyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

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
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // The platform style makes every text button at least 80 pixels wide;
        // a picker's "..." or "?" beside a box takes only its own room, so the
        // box's value shows whole.
        if (type == CT_PushButton)
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
                button && button->text.size() <= 3 && button->icon.isNull()) {
                const int margin = pixelMetric(PM_ButtonMargin, option, widget);
                size.setWidth(qMin(size.width(), contents.width() + 2 * margin + 8));
            }
        return size;
    }
    // Every toolbar of the program shares this background. Drawn here, not
    // by an application style sheet, which would run every widget of every
    // window through the style-sheet engine (each open, each re-parenting).
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        if (element == CE_ToolBar) {
            painter->fillRect(option->rect, QColor(220, 235, 252));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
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
