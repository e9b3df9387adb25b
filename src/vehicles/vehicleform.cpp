/*
 * Creates the input controls of a form and sets them out in a grid of label and field pairs. The
 * builder functions each make one control, name it and return it, owned by the given parent. Rows
 * then places finished controls: add and addWide fill the current pair downwards, and column moves
 * to the top of the next pair. Its destructor finishes the grid, so a Rows object should live only
 * while the container is being filled; the grid itself belongs to the container.
 */
#include "vehicles/vehicleform.h"

#include "net/module4_rights.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vehicles::form {

// A negative length also counts as no limit, which here is 1 << 24, or 16777216 characters.
QLineEdit *text(QWidget *parent, const QString &name, int maxLength) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // 0 in the design means no limit; Qt's own default is 32767.
    box->setMaxLength(maxLength > 0 ? maxLength : 1 << 24);
    return box;
}

// Only the Base colour, the background behind the text, is replaced; the other colours stay those
// of the system.
QLineEdit *fixed(QWidget *parent, const QString &name, int maxLength) {
    QLineEdit *box = text(parent, name, maxLength);
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, kPickerYellow);
    box->setPalette(p);
    return box;
}

QLineEdit *designReadOnly(QWidget *parent, const QString &name, int maxLength) {
    QLineEdit *box = text(parent, name, maxLength);
    box->setReadOnly(true);
    return box;
}

PlainTextEdit *area(QWidget *parent, const QString &name, int maxLength) {
    auto *box = new PlainTextEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // Tab leaves the box as it leaves a one-line box.
    box->setTabChangesFocus(true);
    box->setMinimumHeight(box->fontMetrics().lineSpacing() * 3);
    return box;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QComboBox *combo(QWidget *parent, const QString &name, const QStringList &entries,
                 const QString &tag) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    if (!tag.isEmpty())
        setControlTag(box, tag);
    return box;
}

namespace {

// A picker or info button beside its box ("...", "i"): as wide as its text
// and frame need, not the width the style wants for dialog buttons.
class SmallButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The width is text plus frame and margin on both sides, but at least four dots plus 12
    // pixels. With a frame of 1, a margin of 6 and an "i" 3 pixels wide that is 17; if four dots
    // take 12, the floor of 24 wins. The height stays that of a normal button.
    QSize sizeHint() const override {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
        const int width = fontMetrics().horizontalAdvance(text()) + 2 * (frame + margin);
        return {qMax(width, fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12),
                QPushButton::sizeHint().height()};
    }
    // Keeps a layout from squeezing the button below the width worked out above.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

// Captions of up to three characters make a small button, so "..." and "i" do and "Suchen" does
// not.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption) {
    const bool small = caption.size() <= 3;
    auto *b = small ? new SmallButton(caption, parent) : new QPushButton(caption, parent);
    b->setObjectName(name);
    // sizeHint is virtual, so the call through the base pointer gets the narrow width of
    // SmallButton.
    if (small)
        b->setFixedWidth(b->sizeHint().width());
    return b;
}

// The index goes into the object name and need not match the position: name "opt" with index 2
// gives "opt(2)".
QGroupBox *options(QWidget *parent, const QString &name, const QString &title,
                   const QList<QPair<int, QString>> &buttons, bool vertical) {
    auto *frame = new QGroupBox(title, parent);
    // The casts give both branches one type; the two layout pointers have no common type by
    // themselves.
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(frame))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(frame));
    bool first = true;
    for (const auto &[index, caption] : buttons) {
        auto *b = new QRadioButton(caption, frame);
        b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
        // Radio buttons under the same parent exclude each other, so one is chosen from the start.
        b->setChecked(first);
        first = false;
        layout->addWidget(b);
    }
    layout->addStretch();
    return frame;
}

QTreeWidget *list(QWidget *parent, const QString &name, const QList<QPair<QString, int>> &columns) {
    auto *view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const auto &c : columns)
        headers << c.first;
    // The labels create the columns, so they must be set before the widths.
    view->setHeaderLabels(headers);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].second > 0)
            view->setColumnWidth(i, Module4::twipsToPixelX(columns[i].second));
    return view;
}

QLabel *marker(QWidget *parent, int index) {
    auto *image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image5(%1)").arg(index));
    // The icon is as high as a line of text, so that it does not stretch its row.
    const int size = image->fontMetrics().height();
    image->setPixmap(
        parent->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(size, size));
    image->setToolTip(
        QStringLiteral("Dieses Feld kann im Suchmodus als Suchkriterium verwendet werden"));
    return image;
}

// Creating the grid on the container also installs it as the container's layout, so the container
// must not have one yet.
Rows::Rows(QWidget *container)
    : container_(container)
    , grid_(new QGridLayout(container)) {}

// Each pair takes two grid columns: with column_ at 1 the label goes to column 2 and the widgets
// to column 3. An empty label leaves its cell free and returns nullptr.
QLabel *Rows::add(const QString &label, std::initializer_list<QWidget *> widgets) {
    QLabel *l = nullptr;
    if (!label.isEmpty()) {
        l = new QLabel(label, container_);
        grid_->addWidget(l, row_, 2 * column_);
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(3);
    // Buttons and labels keep their own width, and the other widgets share what is left.
    for (QWidget *w : widgets)
        line->addWidget(w, qobject_cast<QPushButton *>(w) || qobject_cast<QLabel *>(w) ? 0 : 1);
    grid_->addLayout(line, row_, 2 * column_ + 1);
    ++row_;
    return l;
}

// rowCount() is the index just past the last row, so an unused row takes the stretch. That works
// only once all rows are in, hence the destructor.
Rows::~Rows() {
    // Extra height goes below the rows, never between them.
    grid_->setRowStretch(grid_->rowCount(), 1);
}

void Rows::addWide(QWidget *widget) {
    grid_->addWidget(widget, row_++, 2 * column_, 1, 2);
}

// Both pairs share the grid's rows, so row 0 of the new pair lines up with row 0 of the one
// before.
void Rows::column() {
    ++column_;
    row_ = 0;
}

} // namespace vehicles::form
