#include "platform/ui/uistyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

#include <optional>
#include <utility>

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
        withSharedPalette(option,
                          [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        withSharedPalette(option,
                          [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override {
        withSharedPalette(
            option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
    }

    // An icon of the platform style reads its files anew for every call,
    // and Qt caches what an icon draws under the pictures it read: each
    // window opened anew filled the pixmap cache with its icons again. Each
    // call still gets an icon of its own (an icon that was asked for one
    // size answers another one differently afterwards), made of pictures
    // read once.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override {
        if (option)
            return QProxyStyle::standardIcon(icon, option, widget);
        auto known = pictures_.constFind(icon);
        if (known == pictures_.cend()) {
            const QIcon made = QProxyStyle::standardIcon(icon, option, widget);
            // A theme's icons are shared by the theme already.
            if (!made.name().isEmpty())
                return made;
            known = pictures_.insert(icon, picturesOf(made));
        }
        QIcon fresh;
        for (const Picture &p : *known)
            fresh.addPixmap(p.pixmap, p.mode, p.state);
        return fresh;
    }

private:
    struct Picture {
        QPixmap pixmap;
        QIcon::Mode mode;
        QIcon::State state;
    };
    static QList<Picture> picturesOf(const QIcon &icon) {
        QList<Picture> pictures;
        for (const QIcon::Mode mode :
             {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const QIcon::State state : {QIcon::Off, QIcon::On})
                for (const QSize &size : icon.availableSizes(mode, state))
                    pictures.append({icon.pixmap(size, mode, state), mode, state});
        return pictures;
    }

    // A widget given a colour gets a palette of its own, and the platform
    // style caches what it draws under the palette's key: the buttons,
    // headers and scroll bars of each window opened anew filled Qt's pixmap
    // cache again. They are drawn with one palette per set of colours.
    template <class Draw> void withSharedPalette(const QStyleOption *option, Draw draw) const {
        const std::optional<QPalette> shared =
            option ? sharedPalette(option->palette) : std::nullopt;
        if (!shared || shared->cacheKey() == option->palette.cacheKey()) {
            draw();
            return;
        }
        // The option is the caller's own, lent for the call: it gets its
        // palette back afterwards.
        auto *lent = const_cast<QStyleOption *>(option);
        QPalette same = *shared;
        same.setCurrentColorGroup(option->palette.currentColorGroup());
        const QPalette own = std::exchange(lent->palette, same);
        draw();
        lent->palette = own;
    }
    std::optional<QPalette> sharedPalette(const QPalette &palette) const {
        // A widget's controls are drawn one after the other with its palette.
        if (palette.cacheKey() == lastKey_)
            return lastShared_;
        lastKey_ = palette.cacheKey();
        lastShared_ = std::nullopt;
        size_t hash = 0;
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QBrush &brush =
                    palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
                if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                    return lastShared_;
                hash = qHashMulti(hash, brush.style(), brush.color().rgba64());
            }
        auto it = palettes_.find(hash);
        if (it == palettes_.end()) {
            // A few dozen sets of colours at most; should a program ever
            // make more, the list starts again.
            if (palettes_.size() >= 256)
                palettes_.clear();
            it = palettes_.insert(hash, palette);
        }
        if (*it == palette)
            lastShared_ = *it;
        return lastShared_;
    }

    mutable QHash<int, QList<Picture>> pictures_;
    mutable QHash<size_t, QPalette> palettes_;
    mutable qint64 lastKey_ = 0;
    mutable std::optional<QPalette> lastShared_;
};

} // namespace

int titleBarWidth(const QWidget *window, const QString &title) {
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 2);
    const Qt::WindowFlags flags = window->windowFlags();
    const int buttons = 1 + (flags.testFlag(Qt::WindowMinimizeButtonHint) ? 1 : 0) +
                        (flags.testFlag(Qt::WindowMaximizeButtonHint) ? 1 : 0);
    constexpr int icon = 32, button = 34, margins = 24;
    return QFontMetrics(font).horizontalAdvance(title) + icon + button * buttons + margins;
}

void install() {
    if (!qApp || qobject_cast<ProgramStyle *>(QApplication::style()))
        return;
    // The proxy draws with the style in use; the application owns it.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace uistyle

#include "uistyle.moc"
