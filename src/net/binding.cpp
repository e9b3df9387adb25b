#include "net/binding.h"

#include "core/betraganzeige.h"
#include "core/module4_amounts.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/maskedit.h"
#include "platform/widgets/numberedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

enum class Kind {
    None,
    IdBox,
    TextBox,
    ListByItemData,
    ListByText,
    ListByPosition,
    FreeCombo,
    CheckBox,
    Option,
    Calendar,
    DateTimePicker,
    Number,
    RichText
};

bool hasIdPrefix(const QString &name) {
    return name.startsWith(QLatin1String("id_"), Qt::CaseInsensitive);
}

// Subclasses before their bases: a NumberEdit or MaskEdit is a QLineEdit too.
Kind kindOf(QWidget *w) {
    if (qobject_cast<NumberEdit *>(w))
        return Kind::Number;
    if (qobject_cast<MaskEdit *>(w))
        return Kind::None;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return hasIdPrefix(parseControlName(w->objectName()).base) ? Kind::IdBox : Kind::TextBox;
    if (qobject_cast<QTextEdit *>(w))
        return Kind::RichText;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->isEditable())
            return Kind::FreeCombo;
        const QString tag = controlTag(combo);
        if (tag == u"itemdata")
            return Kind::ListByItemData;
        if (tag == u"listvalue")
            return Kind::ListByText;
        return Kind::ListByPosition;
    }
    if (qobject_cast<QCheckBox *>(w))
        return Kind::CheckBox;
    if (qobject_cast<QRadioButton *>(w))
        return Kind::Option;
    if (qobject_cast<DateEdit *>(w))
        return Kind::Calendar;
    if (qobject_cast<DateTimePicker *>(w))
        return Kind::DateTimePicker;
    return Kind::None;
}

std::optional<QDate> readDate(const QString &value) {
    const QString t = value.trimmed();
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QString f = QString::fromLatin1(format);
        const QDate d = QDate::fromString(t.left(f.size()), f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// Read as wall-clock time in UTC: read as local time, the hour that
// daylight saving skips would not parse and lose its time of day.
std::optional<QDateTime> readDateTime(const QString &value, const QString &ownFormat) {
    const QString t = value.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QStringList formats{QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                              QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                              QStringLiteral("yyyy-MM-dd HH:mm"), ownFormat};
    for (const QString &f : formats) {
        const QDateTime dt =
            QDateTime::fromString(t + QStringLiteral(" UTC"), f + QStringLiteral(" t"));
        if (dt.isValid())
            return dt;
    }
    if (std::optional<QDate> d = readDate(t))
        return QDateTime(*d, QTime(0, 0), Qt::UTC);
    for (const char *f : {"HH:mm:ss", "HH:mm"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(f));
        if (time.isValid())
            return QDateTime(QDate::currentDate(), time, Qt::UTC);
    }
    return std::nullopt;
}

// The controls of a form by folded name; a control array (option group)
// under its base name, its members ordered by index.
struct NamedControls {
    explicit NamedControls(QWidget *form) {
        const QList<QWidget *> controls = formControls(form);
        for (QWidget *w : controls) {
            if (w->objectName().isEmpty())
                continue;
            const ControlName n = parseControlName(w->objectName());
            const QString key = n.base.toCaseFolded();
            if (n.index) {
                auto &members = arrays[key];
                members.push_back({*n.index, w});
            } else if (!single.contains(key)) {
                single.insert(key, w);
            }
        }
        for (auto &members : arrays)
            std::sort(members.begin(), members.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    QHash<QString, QWidget *> single;
    QHash<QString, std::vector<std::pair<int, QWidget *>>> arrays;
};

void fillIdBox(QWidget *box, const QString &name, const QString &value, const Recordset &rs) {
    setControlTag(box, value);
    const QString base = parseControlName(name).base.mid(3);
    const QString labelField = base + QStringLiteral("_label");
    // Always from this row: a box the row gives no label still shows the id,
    // never the previous record's label.
    QString text;
    if (rs.hasField(labelField))
        text = rs.text(labelField);
    if (text.isEmpty() && rs.hasField(base))
        text = rs.text(base);
    // Id 0 names no record: the box shows nothing rather than a "0".
    if (text.isEmpty() && value.trimmed() != u"0")
        text = value;
    setBoxText(box, text);
}

void selectEntry(QComboBox *combo, const QString &value, bool byItemData) {
    const QString wanted = value.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = byItemData ? combo->itemData(i).toString() : combo->itemText(i);
        if (entry.trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

void fillOptionGroup(const std::vector<std::pair<int, QWidget *>> &members, const QString &value) {
    const double wanted = Module4::leadingNumber(value);
    QRadioButton *chosen = nullptr;
    for (const auto &[index, w] : members)
        if (index == wanted)
            chosen = qobject_cast<QRadioButton *>(w);
    if (chosen) {
        chosen->setChecked(true);
        return;
    }
    // No button stands for the value: none stays chosen. Exclusive buttons
    // refuse to be unchecked, so lift that for the moment.
    for (const auto &[index, w] : members) {
        auto *radio = qobject_cast<QRadioButton *>(w);
        if (!radio || !radio->isChecked())
            continue;
        QButtonGroup *group = radio->group();
        const bool groupExclusive = group && group->exclusive();
        const bool autoExclusive = radio->autoExclusive();
        if (group)
            group->setExclusive(false);
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(autoExclusive);
        if (group)
            group->setExclusive(groupExclusive);
    }
}

void fillControl(QWidget *w, const QString &name, const Variant &field, const Recordset &rs) {
    const QString value = field.toString();
    switch (kindOf(w)) {
    case Kind::IdBox:
        fillIdBox(w, name, value, rs);
        break;
    case Kind::TextBox:
        setBoxText(w, value == u"0000-00-00" ? QString() : value);
        break;
    case Kind::ListByItemData:
        selectEntry(static_cast<QComboBox *>(w), value, true);
        break;
    case Kind::ListByText:
        selectEntry(static_cast<QComboBox *>(w), value, false);
        break;
    case Kind::ListByPosition: {
        auto *combo = static_cast<QComboBox *>(w);
        const std::optional<qint64> pos = Module4::readDecimal(value, 0);
        combo->setCurrentIndex(pos && *pos >= 0 && *pos < combo->count() ? int(*pos) : -1);
        break;
    }
    case Kind::FreeCombo:
        static_cast<QComboBox *>(w)->setCurrentText(value);
        break;
    case Kind::CheckBox: {
        const std::optional<qint64> n = Module4::readDecimal(value, 4);
        const Qt::CheckState state = n == 10000   ? Qt::Checked
                                     : n == 20000 ? Qt::PartiallyChecked
                                                  : Qt::Unchecked;
        static_cast<QCheckBox *>(w)->setCheckState(state);
        break;
    }
    case Kind::Calendar: {
        auto *edit = static_cast<DateEdit *>(w);
        edit->setValue(readDate(value));
        break;
    }
    case Kind::DateTimePicker: {
        auto *edit = static_cast<DateTimePicker *>(w);
        edit->setValue(readDateTime(value, edit->displayFormat()));
        break;
    }
    case Kind::Number: {
        // No value, or one that is no amount, leaves the box empty.
        Variant v(value);
        const std::optional<QString> text =
            value.trimmed().isEmpty() ? std::nullopt : Module4::formatBetrag(v);
        static_cast<NumberEdit *>(w)->setText(text.value_or(QString()));
        break;
    }
    case Kind::Option:
    case Kind::RichText:
    case Kind::None:
        break;
    }
}

std::optional<QString> controlValue(QWidget *w, Kind kind) {
    switch (kind) {
    case Kind::IdBox: {
        // Only a plain non-negative id travels; anything else is no id.
        const QString tag = controlTag(w).trimmed();
        bool ok = false;
        const qint64 id = tag.toLongLong(&ok);
        return ok && id >= 0 ? QString::number(id) : QStringLiteral("0");
    }
    case Kind::TextBox:
        // An amount typed with thousands marks goes without them.
        return Module4::istBetragsfeld(w) ? Module4::betragsfeldText(boxText(w)) : boxText(w);
    case Kind::RichText:
        return static_cast<QTextEdit *>(w)->toPlainText();
    case Kind::ListByItemData:
    case Kind::ListByText: {
        // Without a choice nothing is sent, so a save keeps the server's value.
        auto *combo = static_cast<QComboBox *>(w);
        const int i = combo->currentIndex();
        if (i < 0)
            return std::nullopt;
        return kind == Kind::ListByItemData ? combo->itemData(i).toString() : combo->itemText(i);
    }
    case Kind::ListByPosition:
        return QString::number(static_cast<QComboBox *>(w)->currentIndex());
    case Kind::FreeCombo:
        return static_cast<QComboBox *>(w)->currentText();
    case Kind::CheckBox:
        switch (static_cast<QCheckBox *>(w)->checkState()) {
        case Qt::Checked:
            return QStringLiteral("1");
        case Qt::PartiallyChecked:
            return QStringLiteral("2");
        default:
            return QStringLiteral("0");
        }
    case Kind::Option: {
        const std::optional<int> index = parseControlName(w->objectName()).index;
        if (!index || !static_cast<QRadioButton *>(w)->isChecked())
            return std::nullopt;
        return QString::number(*index);
    }
    case Kind::Calendar: {
        const std::optional<QDate> d = static_cast<DateEdit *>(w)->value();
        if (!d)
            return std::nullopt;
        return d->toString(QStringLiteral("yyyy-MM-dd"));
    }
    case Kind::DateTimePicker: {
        auto *edit = static_cast<DateTimePicker *>(w);
        const std::optional<QDateTime> v = edit->value();
        if (!v)
            return std::nullopt;
        return v->toString(edit->displayFormat());
    }
    case Kind::Number: {
        // Typed in the session language's form ("1.234,50"); a save asks
        // Module4::betragsfelderLesbar first, so a text that could mean two
        // amounts never gets this far.
        const QString typed = static_cast<NumberEdit *>(w)->text();
        const Module4::Eingabe e = Module4::readEingabe(typed);
        const std::optional<qint64> amount =
            e.ok() ? e.betrag() : Module4::readBetrag(Variant(typed));
        if (static_cast<NumberEdit *>(w)->isNull() || !amount)
            return std::nullopt;
        // The number as the workstation writes it: "12,5" under German.
        return Variant::currency(*amount).toString().replace(u'.', QLocale().decimalPoint());
    }
    case Kind::None:
        break;
    }
    return std::nullopt;
}

} // namespace

void fillForm(QWidget *form, const Recordset &dataset) {
    if (!form || !dataset.hasCurrent())
        return;
    const NamedControls controls(form);
    for (int c = 0; c < dataset.fieldCount(); ++c) {
        const QString name = dataset.fieldName(c);
        const QString key = name.toCaseFolded();
        if (QWidget *w = controls.single.value(key)) {
            fillControl(w, w->objectName(), dataset.value(c), dataset);
            continue;
        }
        const auto array = controls.arrays.constFind(key);
        if (array == controls.arrays.cend())
            continue;
        // Of the control arrays only option groups take a value.
        bool options = true;
        for (const auto &member : *array)
            options = options && qobject_cast<QRadioButton *>(member.second);
        if (options)
            fillOptionGroup(*array, dataset.value(c).toString());
    }
}

FormParameters formParameters(QWidget *form) {
    FormParameters out;
    if (!form)
        return out;
    const QList<QWidget *> controls = formControls(form);
    for (QWidget *w : controls) {
        if (w->objectName().isEmpty())
            continue;
        const Kind kind = kindOf(w);
        if (std::optional<QString> value = controlValue(w, kind))
            out.append({parseControlName(w->objectName()).base, *value});
    }
    return out;
}

void addParameterFromForm(ZTConsumer &consumer, QWidget *form) {
    const FormParameters parameters = formParameters(form);
    for (const auto &[name, value] : parameters)
        consumer.addParameter(name, value);
}

FormParameters webFormParameters(const QList<WebElement> &inputs,
                                 const QList<WebElement> &textareas) {
    static const QString marker = QStringLiteral("zt_input");
    FormParameters out;
    for (const WebElement &e : inputs) {
        if (!e.outerHtml.contains(marker))
            continue;
        if (e.outerHtml.contains(QLatin1String("checkbox")))
            out.append({e.name, e.checked ? QStringLiteral("1") : QStringLiteral("0")});
        else if (e.type != u"radio" || e.checked) // only the chosen option of a group
            out.append({e.name, e.value});
    }
    for (const WebElement &e : textareas)
        if (e.outerHtml.contains(marker))
            out.append({e.name, e.value});
    return out;
}

void addParametersFromWebForm(ZTConsumer &consumer, WebView *browser) {
    if (!browser)
        return;
    const FormParameters parameters = webFormParameters(
        browser->elements(QStringLiteral("input")), browser->elements(QStringLiteral("textarea")));
    for (const auto &[name, value] : parameters)
        consumer.addParameter(name, value);
}

namespace {

// The cell texts of one filling, row after row; its items share them.
struct FilledTexts {
    explicit FilledTexts(qsizetype columnCount)
        : columns(columnCount) {}
    const QString &at(qsizetype row, qsizetype column) const {
        return cells[size_t(row * columns + column)];
    }
    qsizetype columns;
    std::vector<QString> cells;
};

// A filled row keeps the texts its cells were made from, so that a sort
// compares them in place; Qt's own comparison copies two variants and two
// strings for every comparison. The rule stays Qt's for text cells
// (QString::localeAwareCompare); an item whose texts were set since, or
// another kind of item, is compared by Qt.
class RowItem : public QTreeWidgetItem {
public:
    RowItem(std::shared_ptr<const FilledTexts> texts, qsizetype row)
        : texts_(std::move(texts))
        , row_(row) {
        // From the last column on, so the cells are sized once.
        for (qsizetype column = texts_->columns - 1; column >= 0; --column)
            setText(int(column), texts_->at(row_, column));
        own_ = true;
    }

    // The text the cell was made with.
    const QString &cell(int column) const {
        static const QString none;
        return column < texts_->columns ? texts_->at(row_, column) : none;
    }

    bool operator<(const QTreeWidgetItem &other) const override {
        // typeid, not dynamic_cast: a sort asks this n log n times.
        if (typeid(other) != typeid(RowItem))
            return QTreeWidgetItem::operator<(other);
        const auto &row = static_cast<const RowItem &>(other);
        const QTreeWidget *view = treeWidget();
        const int column = view ? view->sortColumn() : 0;
        if (!own_ || !row.own_ || column < 0)
            return QTreeWidgetItem::operator<(other);
        return QString::localeAwareCompare(cell(column), row.cell(column)) < 0;
    }

    void setData(int column, int role, const QVariant &value) override {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            own_ = false;
        QTreeWidgetItem::setData(column, role, value);
    }

    void read(QDataStream &in) override {
        own_ = false;
        QTreeWidgetItem::read(in);
    }

private:
    std::shared_ptr<const FilledTexts> texts_;
    qsizetype row_;
    bool own_ = false;
};

// What the texts of a filling list's columns need, asking the delegate for
// as few as can be: each character's own advance summed, with what the last
// one reaches beyond its advance, is what a Latin text needs at most (kerning
// and ligatures only shorten it), so a text whose sum fits its column is
// never asked, and the others widest sum first until no sum left could beat
// the widest answer. For fillListView's plain top-level texts only (no icons,
// fonts or boxes); a text beyond the Latin scripts is always asked.
class TextWidths {
public:
    explicit TextWidths(QTreeWidget *list)
        : list_(list) {
        list->ensurePolished();
        // Other delegates size their items their own way.
        usable_ = list->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject;
        metrics_.emplace(list->font());
        margin_ = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        treeColumn_ =
            list->treePosition() < 0 ? list->header()->logicalIndex(0) : list->treePosition();
        advances_.fill(-1);
        overhangs_.fill(-1);
        for (int column = 0; column < list->columnCount(); ++column)
            widths_.push_back(list->isColumnHidden(column) ? 0 : list->columnWidth(column));
        candidates_.resize(widths_.size());
        firstBounds_.resize(widths_.size(), unknown);
    }

    // Whether the column's texts can be told by their sums: the delegate is
    // ours, and its answer for the first row is within that row's bound (a
    // style sheet's padding or font shows there).
    bool usable(int column) const { return usable_ && !list_->itemDelegateForColumn(column); }
    bool trusted(int column) const {
        if (!usable(column) || list_->topLevelItemCount() == 0)
            return usable(column);
        const QAbstractItemView *view = list_; // the hint is public there
        return view->sizeHintForIndex(list_->model()->index(0, column)).width() +
                   indentation(column) <=
               firstBounds_[size_t(column)];
    }

    void add(int column, int row, const QString &text) {
        if (column >= int(widths_.size()) || widths_[size_t(column)] <= 0 || !usable(column))
            return;
        const int bound = most(column, text);
        if (row == 0)
            firstBounds_[size_t(column)] = bound;
        if (bound > widths_[size_t(column)])
            candidates_[size_t(column)].emplace_back(bound, row);
    }

    // The rows still stand in the order of texts. Nothing when the delegate
    // adds to a shaped text (a style sheet's padding the sums cannot tell).
    std::optional<int> needed(int column, const FilledTexts &texts) {
        auto &candidates = candidates_[size_t(column)];
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
        const QAbstractItemView *view = list_; // the hint is public there
        int needed = 0;
        QSet<QStringView> asked;
        QHash<QStringView, qreal> heads;
        bool checked = false; // the first Latin answer against its shaped text
        for (const auto &[bound, row] : candidates) {
            if (bound != unknown && bound <= needed)
                break;
            const QString &text = texts.at(row, column);
            if (asked.contains(text))
                continue;
            asked.insert(text);
            if (checked && closer(column, text, heads) <= needed)
                continue;
            const int answer = view->sizeHintForIndex(list_->model()->index(row, column)).width() +
                               indentation(column);
            if (!checked && bound != unknown) {
                if (answer != shaped(column, text))
                    return std::nullopt;
                checked = true;
            }
            needed = qMax(needed, answer);
        }
        return needed;
    }

private:
    static constexpr int unknown = std::numeric_limits<int>::max();

    int indentation(int column) const {
        return column == treeColumn_ && list_->rootIsDecorated() ? list_->indentation() : 0;
    }
    // The most a text can ask for: its sum, rounded up as the delegate does.
    int most(int column, const QString &text) {
        qreal sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= advances_.size())
                return unknown;
            sum += advance(c);
        }
        return qCeil(sum + overhang(text)) + 2 * margin_ + indentation(column);
    }
    qreal advance(QChar c) {
        qreal &advance = advances_[c.unicode()];
        if (advance < 0)
            advance = metrics_->horizontalAdvance(c);
        return advance;
    }
    // Closer than the sum for a Latin text that ends in digits ("WI-AB 123"),
    // where the letters' kerning would make every text of a column a
    // candidate: the text before its digits shaped as a whole, the digits by
    // their advances (shaping the whole only shortens it).
    int closer(int column, const QString &text, QHash<QStringView, qreal> &heads) {
        qsizetype head = text.size();
        qreal digits = 0;
        for (; head > 0 && text[head - 1] >= u'0' && text[head - 1] <= u'9'; --head)
            digits += advance(text[head - 1]);
        if (head == 0 || head == text.size())
            return unknown;
        const QStringView start = QStringView(text).first(head);
        auto width = heads.constFind(start);
        if (width == heads.cend()) {
            for (const QChar c : start)
                if (c.unicode() < 0x20) // tabs and line breaks lay out otherwise
                    return unknown;
            width = heads.insert(start, metrics_->horizontalAdvance(start.toString()));
        }
        return qCeil(*width + digits + overhang(text)) + 2 * margin_ + indentation(column);
    }
    // What a plain delegate answers for a text without control characters.
    int shaped(int column, const QString &text) {
        return qCeil(metrics_->horizontalAdvance(text) + overhang(text)) + 2 * margin_ +
               indentation(column);
    }
    // What the last character reaches beyond its advance: the delegate's
    // width has it (an "f" at the end).
    qreal overhang(const QString &text) {
        if (text.isEmpty() || text.back().unicode() >= overhangs_.size())
            return 0;
        qreal &overhang = overhangs_[text.back().unicode()];
        if (overhang < 0)
            overhang = -qMin(0.0, metrics_->rightBearing(text.back()));
        return overhang;
    }

    QTreeWidget *list_;
    bool usable_ = false;
    std::optional<QFontMetricsF> metrics_;
    int margin_ = 0;
    int treeColumn_ = 0;
    std::array<qreal, 0x250> advances_; // up to the end of Latin Extended-B
    std::array<qreal, 0x250> overhangs_;
    std::vector<int> widths_;
    std::vector<int> firstBounds_;
    std::vector<std::vector<std::pair<int, int>>> candidates_; // most, row
};

void widenColumns(QTreeWidget *list, TextWidths *widths, const FilledTexts *texts) {
    // The form's widths are where a column starts; a column that would cut
    // its title or a text of its rows grows, none ever shrinks.
    QHeaderView *header = list->header();
    const QAbstractItemView *view = list; // the hint is public there
    // Where the delegate is asked, every row is: Qt's own stops after a
    // thousand, and a long list's widest text may come later.
    const int precision = header->resizeContentsPrecision();
    header->setResizeContentsPrecision(-1);
    for (int column = 0; column < list->columnCount(); ++column) {
        const int width = list->columnWidth(column);
        if (list->isColumnHidden(column) || width <= 0)
            continue;
        // Asking the delegate for every row of a long list is what costs.
        std::optional<int> rows;
        if (widths && widths->trusted(column))
            rows = widths->needed(column, *texts);
        if (!rows)
            rows = view->sizeHintForColumn(column);
        const int needed = qMax(*rows, header->sectionSizeHint(column));
        if (needed > width)
            list->setColumnWidth(column, needed);
    }
    header->setResizeContentsPrecision(precision);
}

} // namespace

void widenToContents(QTreeWidget *list) {
    widenColumns(list, nullptr, nullptr);
}

void fillListView(QTreeWidget *list, Recordset *dataset, bool hasData, const QStringList &fields,
                  const QString &identifier, bool sorted) {
    if (!list)
        return;
    // Qt's header starts out descending; until the form or the user chose an
    // order, a sorted list goes ascending by its sort column, as list views do.
    QHeaderView *header = list->header();
    const bool orderChosen = list->isSortingEnabled() || header->isSortIndicatorShown();
    list->clear();
    if (!hasData || !dataset)
        return;
    list->setSortingEnabled(false);

    struct Column {
        int field;
        bool money;
    };
    std::vector<Column> columns;
    columns.reserve(fields.size());
    for (const QString &name : fields) {
        const bool money = name.endsWith(kWaehrungSuffix);
        const QString field = money ? name.chopped(kWaehrungSuffix.size()) : name;
        columns.push_back({dataset->fieldIndex(field), money});
    }
    const int idField = identifier.isEmpty() ? -1 : dataset->fieldIndex(identifier);

    if (dataset->position() < 0)
        dataset->MoveFirst();
    const int rows = std::max(0, dataset->RecordCount() - dataset->position());
    QList<QTreeWidgetItem *> items;
    items.reserve(rows);
    auto texts = std::make_shared<FilledTexts>(qsizetype(columns.size()));
    texts->cells.reserve(size_t(rows) * columns.size());
    TextWidths widths(list);
    for (; !dataset->eof(); dataset->MoveNext()) {
        const int row = int(items.size());
        for (size_t column = 0; column < columns.size(); ++column) {
            const Column &col = columns[column];
            QString text; // a missing field keeps the later columns under their headers
            if (col.field >= 0) {
                text = dataset->value(col.field).toString();
                if (col.money) {
                    if (std::optional<QString> formatted = Module4::formatTwoDecimals(text)) {
                        text = *formatted;
                        dataset->setValue(col.field, text);
                    }
                }
            }
            widths.add(int(column), row, text);
            texts->cells.push_back(std::move(text));
        }
        auto *item = new RowItem(texts, row);
        if (idField >= 0)
            setItemTag(item, dataset->value(idField).toString());
        items.append(item);
    }
    list->addTopLevelItems(items);
    if (sorted && !orderChosen)
        header->setSortIndicator(header->sortIndicatorSection(), Qt::AscendingOrder);
    widenColumns(list, &widths, texts.get());
    list->setSortingEnabled(sorted);
}
