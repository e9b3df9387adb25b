/*
 * Builds the single controls of a form: each builder creates its widget under the given parent,
 * which then owns it, and sets the object name by which the form's controls are found. Length
 * limits take different routes: line boxes combine Qt's own maximum with InputGuard, the
 * multi-line boxes pass the limit to their class, and TypingLimit judges an insertion through an
 * InputGuard filter alone.
 */
#include "platform/widgets/forms_boxes.h"

#include "platform/widgets/formcontrols.h"
#include "platform/widgets/inputguard.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>

namespace forms {

namespace {

// A picker or info button beside its box ("...", "i"): as wide as its text
// and frame need, not the width the style wants for dialog buttons.
class SmallButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The width has a floor of four dots plus 12 pixels, so "i" does not become a sliver. With a
    // frame of 2, a margin of 6 and text 4 wide, the sum is 20; if four dots take 16, the floor of
    // 28 wins. The height stays that of a normal push button.
    QSize sizeHint() const override {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
        const int width = fontMetrics().horizontalAdvance(text()) + 2 * (frame + margin);
        return {qMax(width, fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12),
                QPushButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

QLineEdit *lineBox(QWidget *parent, const QString &name, Look look, int maxLength) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    setMaxLength(box, maxLength);
    setLook(box, look);
    return box;
}

// Zero or a negative number means no practical limit: 1 << 24 is 16777216 characters, and no guard
// is requested. QLineEdit cuts text already in the box if it exceeds a new limit.
void setMaxLength(QLineEdit *box, int maxLength) {
    // Qt's own default is 32767.
    box->setMaxLength(maxLength > 0 ? maxLength : 1 << 24);
    if (maxLength > 0)
        InputGuard::ensure(box);
}

QPlainTextEdit *textBox(QWidget *parent, const QString &name, int lines) {
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    // Three lines at a spacing of 16 with a frame of 1 give 48 + 2 + 8 = 58 pixels. This is only a
    // minimum, so a layout may still stretch the box, and it is measured once with the font of
    // this moment.
    box->setMinimumHeight(lines * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + 8);
    return box;
}

PlainTextEdit *limitedTextBox(QWidget *parent, const QString &name, int maxLength) {
    auto *box = new PlainTextEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setTabChangesFocus(true);
    box->setMinimumHeight(box->fontMetrics().lineSpacing() * 3);
    return box;
}

LimitedTextEdit *linesBox(QWidget *parent, const QString &name, int lines, int maxLength,
                          bool readOnly) {
    auto *box = new LimitedTextEdit(parent);
    box->setObjectName(name);
    box->setVisibleLines(lines);
    box->setMaxLength(maxLength);
    if (readOnly) {
        box->setReadOnly(true);
        setPaletteColour(box, kLightYellow);
    }
    return box;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &entries,
                    const QString &tag) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    // Without a tag the property stays unset, which controlTag also reads as empty.
    if (!tag.isEmpty())
        setControlTag(box, tag);
    return box;
}

QGroupBox *groupFrame(QWidget *parent, const QString &caption, const QString &name) {
    auto *frame = new QGroupBox(caption, parent);
    if (!name.isEmpty())
        frame->setObjectName(name);
    return frame;
}

QLabel *label(QWidget *parent, const QString &text, const QString &name) {
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption) {
    // Captions of up to three characters, such as "..." or "OK", get the narrow button; "Neu1"
    // would already be a normal one.
    const bool small = caption.size() <= 3;
    auto *b = small ? new SmallButton(caption, parent) : new QPushButton(caption, parent);
    b->setObjectName(name);
    // Measured after the caption is set and then fixed, so a longer caption given later does not
    // widen the button.
    if (small)
        b->setFixedWidth(b->sizeHint().width());
    return b;
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &tooltip, QStyle::StandardPixmap icon) {
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // SP_CustomBase serves as "no icon" and shows the text. With an icon the text is not set at
    // all, so the tooltip is the only wording the button has.
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(b->style()->standardIcon(icon));
        b->setIconSize(QSize(20, 20));
    } else {
        b->setText(text);
    }
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

QPushButton *imageButton(QWidget *parent, const QString &name, const QIcon &listIcon,
                         const QString &themeName, const QString &tooltip) {
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tooltip);
    b->setIcon(listIcon);
    // The icon falls back in order: the given one, the theme's icon of that name, then the style's
    // standard icon.
    if (b->icon().isNull())
        b->setIcon(QIcon::fromTheme(themeName,
                                    b->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    return b;
}

QWidget *withButton(QWidget *parent, QWidget *box, QWidget *button) {
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // The row takes ownership of both widgets, and box before button keeps that order in
    // formControls, which descends into the unnamed row. Stretch 1 gives the spare width to the
    // box.
    box->setParent(row);
    button->setParent(row);
    h->addWidget(box, 1);
    h->addWidget(button);
    return row;
}

void setIdBox(QLineEdit *box, const QString &id, const QString &label) {
    if (!box)
        return;
    // The tag is set before the text because setText emits textChanged at once; a connected slot
    // then already reads the new id.
    setControlTag(box, id);
    box->setText(label);
}

} // namespace forms

// The limit is captured by value and applies to the text that would result: with a limit of 5, a
// result of 5 characters passes and one of 6 is refused with the tooLong message. Zero has no
// special meaning here, unlike in forms::setMaxLength.
void TypingLimit::install(QLineEdit *box, int maxLength) {
    if (!box)
        return;
    InputGuard::install(
        box,
        [maxLength](const QLineEdit &b,
                    const QString &inserted) -> std::optional<InputGuard::Result> {
            InputGuard::Result r = InputGuard::plainInsert(b, inserted);
            if (r.text.size() > maxLength)
                return std::nullopt;
            return r;
        },
        tooLong(maxLength));
}
