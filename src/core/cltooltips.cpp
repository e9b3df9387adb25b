/*
 * Shows rich-text balloons for the controls of a form and short warning hints at input boxes.
 * NewSetUp records the form's named controls and resets the options; DoAllToolTips, UseToolTipText
 * and SetToolTip then turn texts into HTML and attach a BalloonTip, which answers the control's
 * tooltip event in place of Qt's own tip. Colours, margins and width are read when a balloon is
 * made, so they have to be set after NewSetUp and before the texts. showInputHint stands apart: it
 * needs no set-up and keeps one HintBalloon per box.
 */
#include "core/cltooltips.h"

#include "core/session.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace {

// Controls that have no window of their own get no balloon: text labels and
// lines. A marker picture keeps its balloon, as the forms that use them show.
bool windowless(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->pixmap().isNull();
    const auto *frame = qobject_cast<const QFrame *>(control);
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kTextMarker = QStringLiteral("<!--text-->");

// A link text is rich text already; a plain one is escaped.
QString htmlBody(const QString &text, int kind) {
    QString body = kind == 2 ? text : text.toHtmlEscaped();
    body.replace(kCrLf, QStringLiteral("<br>"));
    return body;
}

const QString kWidthMarker = QStringLiteral("<!--width-->");

// The tip window's width limit holds for every text it shows, also one set
// later; only a text wider than the limit gets the fixed width.
QString composeHtml(const QString &frame, const QString &text, int kind, int maxWidth) {
    // Measures the widest line in pixels in the tooltip font. With a limit of 576, a line of 700
    // gives the table a width of 576, while one of 300 leaves it to size itself. A limit of 0 sets
    // no width.
    int widest = 0;
    const QFontMetrics metrics(QToolTip::font());
    for (const QString &line : text.split(kCrLf))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QString width =
        maxWidth > 0 && widest > maxWidth ? QStringLiteral(" width=%1").arg(maxWidth) : QString();
    // The text goes in last, so a width marker that happens to stand in a link text is not
    // replaced.
    return QString(frame).replace(kWidthMarker, width).replace(kTextMarker, htmlBody(text, kind));
}

// Numbers start at 1 and rise with each balloon made; changing the text of an existing balloon
// keeps its number.
quint64 nextSerial() {
    static quint64 serial = 0;
    return ++serial;
}

// The lowest byte is red and the third one blue, so 0x0000FF gives "#ff0000".
QString colourName(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF).name();
}

// Icons 1 to 3 are information, warning and error at 16 pixels, 4 to 6 the same at 32. Another
// number gives an empty string, which callers put in front of their text without a check. The
// picture is embedded as base64 PNG, so the HTML needs no image file.
QString iconImage(int icon) {
    QStyle::StandardPixmap which;
    switch (icon) {
    case 1:
    case 4:
        which = QStyle::SP_MessageBoxInformation;
        break;
    case 2:
    case 5:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case 3:
    case 6:
        which = QStyle::SP_MessageBoxCritical;
        break;
    default:
        return QString();
    }
    const int size = icon >= 4 ? 32 : 16;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (QStyle *style = QApplication::style())
        style->standardIcon(which).pixmap(size).save(&buffer, "PNG");
    if (png.isEmpty())
        return QString();
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=%2 height=%2> ")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(size);
}

// The one balloon of a control; the control owns it.
class BalloonTip : public QObject {
public:
    BalloonTip(QWidget *control, clToolTips::Balloon b)
        : QObject(control)
        , control_(control)
        , balloon_(std::move(b)) {
        control->installEventFilter(this);
    }
    clToolTips::Balloon &balloon() { return balloon_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // An inactive balloon lets the event pass on to the control instead of swallowing it.
        if (watched != control_ || event->type() != QEvent::ToolTip || !balloon_.active)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        // A centred balloon starts at the middle of the control's lower edge, others at the mouse
        // position.
        const QPoint at =
            balloon_.centered
                ? control_->mapToGlobal(QPoint(control_->width() / 2, control_->height()))
                : help->globalPos();
        // A visible time of -1 leaves the duration to Qt, which derives it from the length of the
        // text.
        QToolTip::showText(at, balloon_.html, control_, QRect(), balloon_.visibleTime);
        return true;
    }

private:
    QWidget *control_;
    clToolTips::Balloon balloon_;
};

// BalloonTip has no meta object, so the children are tested with dynamic_cast.
BalloonTip *balloonTipOf(const QWidget *control) {
    if (!control)
        return nullptr;
    for (QObject *child : control->children())
        if (auto *tip = dynamic_cast<BalloonTip *>(child))
            return tip;
    return nullptr;
}

} // namespace

QString clToolTips::DelimText(const QString &Txt2Delimit) {
    QString text = Txt2Delimit;
    text.replace(QStringLiteral("``"), kCrLf);
    return text;
}

// Breaks each line longer than the length at its last fitting blank, or hard at the length when
// there is none. With length 7, "one two three" has a blank at index 7 and becomes "one two" and
// "three"; the blank itself is dropped. A length of 0 or less turns wrapping off, and without that
// exit the inner loop could not end.
QString clToolTips::wrapText(const QString &text, int length) {
    if (length <= 0 || text.size() <= length)
        return text;
    QStringList lines = text.split(kCrLf);
    for (QString &line : lines) {
        if (line.size() <= length)
            continue;
        QString prefix;
        QString rest = line;
        while (rest.size() > length) {
            // The last blank at or before character length + 1.
            const qsizetype blank = rest.lastIndexOf(u' ', length);
            if (blank >= 0) {
                prefix += rest.left(blank) + kCrLf;
                rest = rest.mid(blank + 1);
            } else {
                prefix += rest.left(length) + kCrLf;
                rest = rest.mid(length);
            }
        }
        line = prefix + rest;
    }
    return lines.join(kCrLf);
}

// The kind decides how htmlBody treats the text: 2 is passed on as markup, 1 is escaped.
int clToolTips::tipKind(const QString &text) {
    return text.contains(QStringLiteral("<a"), Qt::CaseInsensitive) ? 2 : 1;
}

// A screen 1920 wide with a share of 0.3 gives 576.
int clToolTips::maxTipWidth(int screenWidth, float share) {
    return int(std::nearbyint(double(screenWidth) * double(share))); // halves to even
}

// Below version 600 the large icons fall back to the small ones of the same meaning, so 5 becomes
// 2.
int clToolTips::titleIcon(int icon, int windowsVersion) {
    if (windowsVersion < 600 && icon >= 4 && icon <= 6)
        return icon - 3;
    return icon;
}

QWidget *clToolTips::entryControl(int index) const {
    if (index < 0 || index >= entries_.size())
        return nullptr;
    return entries_[index].control;
}

std::optional<clToolTips::Balloon> clToolTips::balloonOf(const QWidget *control) {
    if (BalloonTip *tip = balloonTipOf(control))
        return tip->balloon();
    return std::nullopt;
}

// Takes a snapshot: a control added to the form later is not found until the next call. Entry 0
// stands for the form itself, or is blank when there are no named controls, and the real controls
// start at 1. Unnamed widgets and those named "qt_..." are left out. The options go back to their
// defaults, where -1 means not set.
void clToolTips::NewSetUp(QWidget *myForm) {
    setUpForm_ = myForm;
    entries_.clear();
    QList<QWidget *> controls;
    if (myForm)
        for (QWidget *w : myForm->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                controls.append(w);
    if (controls.isEmpty()) {
        entries_.append(Entry{});
    } else {
        entries_.append(Entry{myForm, nullptr, QString(), 0});
        for (QWidget *w : controls)
            entries_.append(Entry{w, nullptr, QString(), 0});
    }
    TTForeColor = -1;
    TTBackColor = -1;
    TTCentered = false;
    TTBalloon = true;
    TTWrapTextLength = 0;
    TTTipWidth = 0.3f;
    TTDelayTime = -1;
    TTVisibleTime = -1;
    TTReshowTime = -1;
    TTMarginsTop = -1;
    TTMarginsLeft = -1;
    TTMarginsBottom = -1;
    TTMarginsRight = -1;
}

int clToolTips::find(const QWidget *control) const {
    // Without this exit a null control would match the blank entry of an empty set-up.
    if (!control)
        return -1;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].control == control)
            return i;
    return -1;
}

void clToolTips::DoAllToolTips() {
    // Starts at 1 because entry 0 is the form, whose own tooltip is left alone.
    for (int i = 1; i < entries_.size(); ++i) {
        QWidget *control = entries_[i].control;
        if (!control)
            continue;
        QString text = control->toolTip();
        if (text.isEmpty())
            continue;
        // A text label ends with neither its own tip nor a balloon.
        if (!windowless(control)) {
            text = DelimText(text);
            SetToolTip(control, text, 0, QString());
        }
        // Cleared so that Qt has no plain tip of its own to show; the text now lives in the
        // balloon.
        control->setToolTip(QString());
    }
}

void clToolTips::UseToolTipText(QWidget *ControlhWnd) {
    const int index = find(ControlhWnd);
    // Index 0 is refused as well as -1, in keeping with DoAllToolTips: the form's tooltip is not
    // converted.
    if (index <= 0 || !entries_[index].control || windowless(ControlhWnd))
        return;
    QString text = ControlhWnd->toolTip();
    if (text.isEmpty())
        return;
    text = DelimText(text);
    SetToolTip(ControlhWnd, text, 0, QString());
    ControlhWnd->setToolTip(QString());
}

// Creates, updates or deletes a control's balloon. TipText is changed in place and comes back
// delimited and wrapped; an empty one removes the balloon. Controls NewSetUp did not record are
// ignored, but the form itself at index 0 is accepted.
void clToolTips::SetToolTip(QWidget *ControlhWnd, QString &TipText, qint32 Icon,
                            const QString &title) {
    const int index = find(ControlhWnd);
    if (index < 0 || !entries_[index].control || windowless(ControlhWnd))
        return;
    if (TipText.isEmpty()) {
        DeleteToolTip(index);
        return;
    }
    TipText = wrapText(DelimText(TipText), TTWrapTextLength);
    const int kind = tipKind(TipText);
    Entry &entry = entries_[index];

    auto *existing = static_cast<BalloonTip *>(entry.tip.data());
    // An existing balloon is reused only if the kind stays the same. In that case a different Icon
    // or title has no effect; to apply them, the balloon must first be removed with an empty text.
    if (existing && entry.tipKind == kind) {
        if (entry.registeredText == TipText)
            return;
        // Only the text changes; the balloon keeps the options it was made with.
        entry.registeredText = TipText;
        Balloon &b = existing->balloon();
        b.text = TipText;
        b.html = composeHtml(existing->property("frame").toString(), TipText, kind, b.maxWidth);
        return;
    }

    DeleteToolTip(index);
    Balloon b;
    b.text = TipText;
    b.title = title;
    // A title alone or an icon alone is enough for a title line.
    b.icon = (!title.isEmpty() || Icon != 0) ? titleIcon(Icon, session().windowsVersion) : 0;
    b.kind = kind;
    b.centered = TTCentered;
    b.visibleTime = TTVisibleTime;
    const QScreen *screen = QGuiApplication::primaryScreen();
    b.maxWidth = maxTipWidth(screen ? screen->geometry().width() : 0, TTTipWidth);
    b.serial = nextSerial();

    // The frame: title line, colours, margins and the width limit, with a
    // marker where the text goes.
    QString head;
    if (!title.isEmpty() || b.icon != 0)
        head = iconImage(b.icon) +
               (title.isEmpty()
                    ? QString()
                    : QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>")) +
               QStringLiteral("<br>");
    QString tableAttributes = kWidthMarker;
    if (TTBackColor != -1)
        tableAttributes += QStringLiteral(" bgcolor=\"%1\"").arg(colourName(TTBackColor));
    QString cellStyle;
    // The top margin switches the padding on for all four sides; a side left at -1 then counts as
    // 0. With top 4 and left -1 the cell gets 4 above and 0 at the left.
    if (TTMarginsTop != -1)
        cellStyle = QStringLiteral(" style=\"padding-left:%1px; padding-top:%2px; "
                                   "padding-right:%3px; padding-bottom:%4px\"")
                        .arg(qMax(0, TTMarginsLeft))
                        .arg(qMax(0, TTMarginsTop))
                        .arg(qMax(0, TTMarginsRight))
                        .arg(qMax(0, TTMarginsBottom));
    QString text = kTextMarker;
    if (TTForeColor != -1)
        text = QStringLiteral("<font color=\"%1\">%2</font>").arg(colourName(TTForeColor), text);
    // The one call with four arguments fills the places in a single pass, so a "%1" inside the
    // title stays as it is.
    const QString frame = QStringLiteral("<table cellspacing=0%1><tr><td%2>%3%4</td></tr></table>")
                              .arg(tableAttributes, cellStyle, head, text);
    b.html = composeHtml(frame, TipText, kind, b.maxWidth);

    auto *tip = new BalloonTip(ControlhWnd, b);
    // Kept on the balloon so that a later change of text can rebuild the HTML with the old title,
    // colours and margins.
    tip->setProperty("frame", frame);
    entry.tip = tip;
    entry.registeredText = TipText;
    entry.tipKind = kind;
}

// Deleting the balloon also takes its event filter off the control. An index out of range and an
// entry without a balloon are both harmless.
void clToolTips::DeleteToolTip(int CtrlIndex) {
    if (CtrlIndex < 0 || CtrlIndex >= entries_.size())
        return;
    Entry &entry = entries_[CtrlIndex];
    // Nothing uses a balloon again once its tool is gone: it goes at once.
    delete entry.tip.data();
    entry.tip = nullptr;
}

// Switches the balloon without deleting it, so its text and options survive. Below version 600 the
// call does nothing.
void clToolTips::ActivateOrNot(QWidget *ControlhWnd, bool Activate) {
    const int index = find(ControlhWnd);
    if (index < 0 || !entries_[index].control)
        return;
    if (session().windowsVersion < 600)
        return;
    if (auto *tip = static_cast<BalloonTip *>(entries_[index].tip.data()))
        tip->balloon().active = Activate;
}

namespace {

// The balloon of a box's hints; the box owns it.
class HintBalloon : public QLabel {
public:
    explicit HintBalloon(QWidget *box)
        : QLabel(box, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
        , box_(box) {
        // The hint must not take the focus from the box, because the box's FocusOut hides it
        // again.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        setTextFormat(Qt::RichText);
        hideTimer_.setSingleShot(true);
        connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
        box->installEventFilter(this);
    }

    // Replaces the text, restarts the hide timer and counts the call even when the text is the
    // same.
    void show(const QString &text) {
        text_ = text;
        ++count_;
        // Rendered once, at the first hint, and reused for all later ones.
        static const QString warning = iconImage(2);
        setText(warning + text.toHtmlEscaped());
        // Has to come before the placing, which uses the balloon's width and height.
        adjustSize();
        // Below the box, kept on its screen.
        QPoint at = box_->mapToGlobal(QPoint(0, box_->height() + 2));
        if (const QScreen *screen = box_->screen()) {
            const QRect area = screen->availableGeometry();
            // Shifts the balloon left when it would run over the right edge: on an area from 0 to
            // 1919, one of 300 starts at 1619 at most. A balloon wider than the area starts at the
            // left edge.
            at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
            // With no space below, it moves above the box.
            if (at.y() + height() > area.bottom())
                at.setY(box_->mapToGlobal(QPoint(0, 0)).y() - height() - 2);
        }
        move(at);
        // Named with its class because show(text) hides the inherited show().
        QLabel::show();
        hideTimer_.start(4000);
    }

    InputHint state() const { return {text_, count_, isVisible()}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == box_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
            hide();
        // The events are only watched; the box still gets them.
        return false;
    }

private:
    QWidget *box_;
    QString text_;
    int count_ = 0;
    QTimer hideTimer_;
};

HintBalloon *hintBalloonOf(const QWidget *box) {
    if (!box)
        return nullptr;
    for (QObject *child : box->children())
        if (auto *balloon = dynamic_cast<HintBalloon *>(child))
            return balloon;
    return nullptr;
}

} // namespace

// A second hint reuses the box's balloon, so hints do not pile up and the count in InputHint goes
// on.
void showInputHint(QWidget *box, const QString &text) {
    if (!box)
        return;
    HintBalloon *balloon = hintBalloonOf(box);
    if (!balloon)
        balloon = new HintBalloon(box);
    balloon->show(text);
}

// A box that has had no hint yet gives a default InputHint.
InputHint inputHintOf(const QWidget *box) {
    if (const HintBalloon *balloon = hintBalloonOf(box))
        return balloon->state();
    return {};
}
