/*
 * Builds radio button sets named name(index) and reads or changes their choice. optionFrame()
 * relies on Qt's auto-exclusiveness within its frame and makes no QButtonGroup, while
 * optionGroup() makes one, which chosen(), choose() and clearChoice() work on.
 */
#include "platform/widgets/forms_options.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace forms {

QString optionName(const QString &name, int index) {
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

QGroupBox *optionFrame(QWidget *parent, const QString &name, const QString &title,
                       const QList<QPair<int, QString>> &buttons, bool vertical) {
    auto *frame = new QGroupBox(title, parent);
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(frame))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(frame));
    bool first = true;
    for (const auto &[index, caption] : buttons) {
        auto *b = new QRadioButton(caption, frame);
        b->setObjectName(optionName(name, index));
        b->setChecked(first);
        first = false;
        layout->addWidget(b);
    }
    layout->addStretch();
    return frame;
}

QList<QRadioButton *> optionGroup(QWidget *parent, const QString &name,
                                  const QStringList &captions) {
    auto *group = new QButtonGroup(parent);
    QList<QRadioButton *> out;
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], parent);
        r->setObjectName(optionName(name, i));
        // The id equals the index in the name, so three captions give ids 0 to 2, and chosen()
        // returns the number that the name carries.
        group->addButton(r, i);
        out << r;
    }
    return out;
}

std::optional<int> chosen(const QButtonGroup *group) {
    // A null group counts as nothing chosen. The optional keeps that case apart from id 0.
    if (!group)
        return std::nullopt;
    for (QAbstractButton *b : group->buttons())
        if (b->isChecked())
            return group->id(b);
    return std::nullopt;
}

void choose(QButtonGroup *group, int id) {
    // An unknown id finds no button and leaves the choice as it is.
    if (QAbstractButton *b = group ? group->button(id) : nullptr)
        b->setChecked(true);
}

void clearChoice(QButtonGroup *group) {
    if (!group)
        return;
    // The group's rule is remembered and put back, since a group may have been non-exclusive
    // before.
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(exclusive);
}

void clearChoice(const QList<QRadioButton *> &buttons) {
    // The group is found through the buttons, which are expected to share one; with several, only
    // that of the last grouped button would be released.
    QButtonGroup *group = nullptr;
    for (QRadioButton *r : buttons)
        if (r && r->group())
            group = r->group();
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    for (QRadioButton *r : buttons)
        if (r)
            r->setChecked(false);
    if (group)
        group->setExclusive(exclusive);
}

} // namespace forms
