/*
 * Shows one vehicle's bookings for a year as a bar chart with tooltips. change_car() fetches the
 * vehicle's master data, fills the head grid and calls fzdispo(), which requests the bookings for
 * the year in text2_ and gives them to the chart. The reply stays in bookings_, and a segment's
 * row number is the position of its record there; tooltips and double-clicks rely on that match.
 * The hidden text1_ holds the current vehicle's id, which the year buttons and the refresh button
 * use to ask again.
 */
#include "rental/planning/disposition.h"

#include "core/eingabeart.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/ztconsumer.h"
#include "platform/ui/uilanguage.h"
#include "platform/widgets/forms.h"
#include "rental/planning/dispochart.h"
#include "shell/haupt_services.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

const char *const kMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char *const kHeadings[] = {"Nummer", "Hersteller", "Modell",
                                 "Typ",    "Kategorie",  "Kennzeichen"};
// Positions of the vehicle's values in the reply of transaction 280, by column.
constexpr int kHeaderValues[] = {1, 5, 6, 7, 3, 15};
const char *const kReasons[] = {"Vermietung", "Reparatur", "Verkauf", "Sonstiges", "Überführung"};
// Stands in text1_ until a vehicle is loaded; vehicleLoaded() compares with it.
const QString kNoVehicle = QStringLiteral("Text1");
const QString kCrLf = QStringLiteral("\r\n");

// The day buttons above the chart and the month buttons left of it, placed
// on the chart's own cells so that they line up with them at any dpi.
class ChartPanel : public QWidget {
public:
    ChartPanel(DispoChart *chart, const QList<QToolButton *> &days,
               const QList<QToolButton *> &months, QWidget *parent)
        : QWidget(parent)
        , chart_(chart)
        , days_(days)
        , months_(months) {
        // The chart and the buttons are created as children of the window and move into this
        // panel, which positions them itself without a layout.
        chart_->setParent(this);
        for (QToolButton *b : days_ + months_)
            b->setParent(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QPoint origin = chartOrigin();
        // The panel spans the chart plus the month column on its left and the day row above it;
        // there is no margin on the right or at the bottom.
        return QSize(origin.x(), origin.y()) + chart_->sizeHint();
    }
    // A plain QWidget without a layout has no valid minimum hint, so the full size is repeated
    // here.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Positions depend on the buttons' size hints, and so on their translated texts. Placing again
    // on show picks up labels that were set after the panel was built.
    void resizeEvent(QResizeEvent *) override { place(); }
    void showEvent(QShowEvent *) override { place(); }

private:
    // The month column as wide as the design says or its longest name needs.
    int monthWidth() const {
        // At 96 dpi the design width of 570 twips is 38 pixels; a longer month name widens the
        // column and pushes the chart to the right through chartOrigin().
        int width = chart_->toPixels({570, 0}).x();
        for (const QToolButton *b : months_)
            width = qMax(width, b->sizeHint().width());
        return width;
    }
    int dayHeight() const {
        int height = chart_->toPixels({0, 270}).y();
        for (const QToolButton *b : days_)
            height = qMax(height, b->sizeHint().height());
        return height;
    }
    QPoint chartOrigin() const {
        return {monthWidth() + chart_->toPixels({30, 0}).x(), dayHeight()};
    }
    void place() {
        const QPoint origin = chartOrigin();
        const dispolayout::Chart &c = chart_->chart();
        chart_->setGeometry(QRect(origin, chart_->sizeHint()));
        for (int i = 0; i < days_.size(); ++i) {
            // Repeats the cell formula of emptyChart(), with its edge and gap of 20 twips; both
            // have to change together or the buttons drift away from their columns.
            const QPoint left = chart_->toPixels({20 + (c.dayWidth + 20) * i, 0});
            // The width is the difference of two rounded edges, so rounding does not add up across
            // the month. For a day width of 372 twips at 96 dpi, the first three buttons become
            // 25, 25 and 24 pixels wide.
            const int width =
                chart_->toPixels({20 + (c.dayWidth + 20) * i + c.dayWidth, 0}).x() - left.x();
            days_[i]->setGeometry(origin.x() + left.x(), 0, width, dayHeight());
        }
        for (int m = 0; m < months_.size(); ++m) {
            // Rows follow the same formula as the cells, with a gap of 25 twips between months.
            const QPoint top = chart_->toPixels({0, 20 + (c.rowHeight + 25) * m});
            const int height =
                chart_->toPixels({0, 20 + (c.rowHeight + 25) * m + c.rowHeight}).y() - top.y();
            months_[m]->setGeometry(0, origin.y() + top.y(), monthWidth(), height);
        }
    }

    DispoChart *chart_;
    QList<QToolButton *> days_;
    QList<QToolButton *> months_;
};

} // namespace

// Hands out the one shared window, whose vehicle and year may be replaced by the next caller;
// create() gives a window of its own.
Disposition *Disposition::instance() {
    Disposition *w = ZTWindow::shared<Disposition>();
    w->ensureLoaded();
    return w;
}

Disposition *Disposition::create() {
    Disposition *w = ZTWindow::fresh<Disposition>();
    w->ensureLoaded();
    return w;
}

Disposition::Disposition()
    : ZTWindow(QStringLiteral("Disposition"), {13305, 9270}) {
    setWindowTitle(QStringLiteral("Fahrzeugdisposition"));
    setFixedBorder(true);
    buildControls();
}

void Disposition::buildControls() {
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    command2_ = new QPushButton(QStringLiteral("<"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    connect(command2_, &QPushButton::clicked, this, &Disposition::previousYear);
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    text2_->setFixedWidth(Module4::twipsToPixelX(1515));
    command3_ = new QPushButton(QStringLiteral(">"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    connect(command3_, &QPushButton::clicked, this, &Disposition::nextYear);

    auto_ = new QTableWidget(2, 6, this);
    auto_->setObjectName(QStringLiteral("auto"));
    auto_->horizontalHeader()->hide();
    auto_->verticalHeader()->hide();
    auto_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto_->setSelectionMode(QAbstractItemView::NoSelection);
    auto_->setFocusPolicy(Qt::NoFocus);
    auto_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 6; ++c) {
        auto_->setColumnWidth(c, Module4::twipsToPixelX(1300));
        // Items are created for both rows up front, because onLoad() and change_car() write
        // through item() without checking for null.
        for (int r = 0; r < 2; ++r)
            auto_->setItem(r, c, new QTableWidgetItem);
    }
    auto_->resizeRowsToContents();
    fitHeaderGrid();

    const auto pictureButton = [this](const char *name, const QString &icon,
                                      QStyle::StandardPixmap fallback) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon::fromTheme(icon, style()->standardIcon(fallback)));
        b->setIconSize(QSize(Module4::twipsToPixelX(400), Module4::twipsToPixelY(400)));
        b->setAutoRaise(false);
        return b;
    };
    command4_ =
        pictureButton("Command4", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView);
    connect(command4_, &QToolButton::clicked, this, &Disposition::chooseVehicle);
    command5_ = pictureButton("Command5", QStringLiteral("view-refresh"), QStyle::SP_BrowserReload);
    command5_->setToolTip(QStringLiteral("Aktualisieren"));
    // Nothing can be refreshed before change_car() has stored a vehicle id in text1_, so the
    // button starts disabled.
    command5_->setEnabled(false);
    // The id is read at the time of the click, so the button follows a change of vehicle.
    connect(command5_, &QToolButton::clicked, this, [this] { fzdispo(text1_->text()); });

    head->addWidget(command2_);
    head->addWidget(text2_);
    head->addWidget(command3_);
    head->addSpacing(Module4::twipsToPixelX(135));
    head->addWidget(auto_);
    head->addWidget(command4_);
    head->addWidget(command5_);
    head->addStretch(1);
    root->addLayout(head);

    chart_ = new DispoChart(kArea, this);
    connect(chart_, &DispoChart::barHovered, this, &Disposition::showTip);
    connect(chart_, &DispoChart::areaHovered, this, &Disposition::hideTip);
    connect(chart_, &DispoChart::barDoubleClicked, this, &Disposition::openBooking);
    for (int i = 0; i < 31; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Tage(%1)").arg(i));
        b->setText(QString::number(i + 1));
        b->setFocusPolicy(Qt::NoFocus);
        tage_ << b;
    }
    for (int m = 0; m < 12; ++m) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Monate(%1)").arg(m));
        b->setText(QString::fromUtf8(kMonths[m]));
        b->setFocusPolicy(Qt::NoFocus);
        monate_ << b;
    }
    // The panel takes the chart and both button lists, so they have to exist by now. The order of
    // tage_ and monate_ decides which column or row a button is placed on.
    root->addWidget(new ChartPanel(chart_, tage_, monate_, this), 0, Qt::AlignLeft | Qt::AlignTop);
    root->addStretch(1);

    text1_ = new QLineEdit(kNoVehicle, this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setVisible(false);

    tip_ = new QPlainTextEdit(this);
    tip_->setObjectName(QStringLiteral("tip"));
    tip_->setReadOnly(true);
    tip_->setFrameShape(QFrame::NoFrame);
    tip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box may lie over the chart. If it took mouse events, the chart would see the pointer
    // leave and hide the box, and the next move would show it again.
    tip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip_->setFocusPolicy(Qt::NoFocus);
    tip_->setFixedSize(Module4::twipsToPixelX(kTip.width()), Module4::twipsToPixelY(kTip.height()));
    tip_->hide();
}

// Each column is as wide as the form gives it, wider where a vehicle's text
// needs more; the grid shows all of them without scrolling.
void Disposition::fitHeaderGrid() {
    const QAbstractItemView *view = auto_; // the hint is public there
    int width = 2 * auto_->frameWidth();
    for (int c = 0; c < auto_->columnCount(); ++c) {
        auto_->setColumnWidth(c, qMax(Module4::twipsToPixelX(1300), view->sizeHintForColumn(c)));
        // The width is read back after being set, so the sum uses what the header really applied.
        width += auto_->columnWidth(c);
    }
    auto_->setFixedSize(width, auto_->rowHeight(0) + auto_->rowHeight(1) + 2 * auto_->frameWidth());
}

// Sets the current year, which fzdispo() later reads from text2_, and replaces the German texts of
// buildControls() with translated ones.
void Disposition::onLoad() {
    text2_->setText(QString::number(QDate::currentDate().year()));
    setPaletteColour(text2_, QColor(255, 255, 128));
    setPaletteColour(tip_, QColor(255, 255, 192));
    for (int m = 0; m < 12; ++m)
        monate_[m]->setText(translateText(QString::fromUtf8(kMonths[m])));
    for (int c = 0; c < 6; ++c)
        auto_->item(0, c)->setText(translateText(QString::fromLatin1(kHeadings[c])));
    // Translated headings can be longer than the German ones, so the columns are measured again.
    fitHeaderGrid();
    command5_->setToolTip(translateText(QStringLiteral("Aktualisieren")));
}

void Disposition::placeOnShow() {
    // The frame goes back to its normal state first, so that the move applies to the normal window
    // and not to a maximised or minimised one.
    frame()->showNormal();
    frame()->move(0, 0);
}

const dispolayout::Chart &Disposition::chart() const {
    return chart_->chart();
}

bool Disposition::vehicleLoaded() const {
    return text1_->text() != kNoVehicle;
}

// Switches the window to another vehicle. An id that does not parse or a failed transaction
// returns early and leaves the former vehicle, its chart and text1_ as they were.
void Disposition::change_car(const QString &id) {
    const auto vehicle = windows::parseId(Variant(id));
    if (!vehicle)
        return;
    const QString number = QString::number(*vehicle);
    transaction(QStringLiteral("280"), number, QString(), QString());
    if (transactionError())
        return;
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
    // The reply has to be split before datenteileFound() and datenteileRow() can be asked about
    // it.
    splitDatenteile();
    if (!datenteileFound()) {
        ZTBox().show(QStringLiteral("Fahrzeug nicht in Datenbank gefunden!"));
        // A window that was never shown has no frame to close.
        if (subWindow())
            closeWindow();
        else
            deleteLater();
        return;
    }
    for (int c = 0; c < 6; ++c)
        auto_->item(1, c)->setText(datenteileRow(kHeaderValues[c]));
    fitHeaderGrid();
    // From here on vehicleLoaded() is true and the year buttons fetch bookings. It is set only
    // after the vehicle was found.
    text1_->setText(number);
    // The window is shown before the bookings are fetched, because fzdispo() ends by raising the
    // frame, and a window that was never shown has none.
    showWindow();
    fzdispo(number);
    command5_->setEnabled(true);
}

// Fetches and draws the bookings of a vehicle for the year in text2_. The tooltip and the old bars
// go first, so an invalid id or a reply without data leaves an empty chart and not the bars of
// another vehicle or year.
void Disposition::fzdispo(const QString &id) {
    hideTip();
    chart_->setChart(dispolayout::emptyChart(kArea));
    const auto vehicle = windows::parseId(Variant(id));
    if (!vehicle)
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("DispositionController"),
                              QStringLiteral("getDispodaten"));
    request->addParameter(QStringLiteral("id"), QString::number(*vehicle));
    request->addParameter(QStringLiteral("year"), text2_->text());
    request->process();
    // Kept beyond this call because tooltips and double-clicks read their fields from its dataset.
    // The former reply is replaced even when the new one holds no data, so no row can lead to an
    // old booking.
    bookings_ = request;
    const int year = int(Module4::ganzeZahl(text2_->text()).value_or(0));
    if (request->hasData && request->dataset) {
        Recordset &rs = *request->dataset;
        // The tooltip shows an open end as the year's last day.
        const QString yearEnd = uilanguage::shortDate(QDate(year, 12, 31));
        std::vector<dispolayout::Booking> rows;
        rows.reserve(std::size_t(rs.RecordCount()));
        // One entry is added per record, without skipping, so index k in rows is also position k
        // in the dataset.
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            rows.push_back({rs.text(QStringLiteral("typ")), rs.text(QStringLiteral("beginn")),
                            rs.text(QStringLiteral("ende"))});
            // The row has already copied the original marker, so layoutYear() still recognises the
            // open end. Only the dataset gets the date: for 2024 a "noend" is shown in the tooltip
            // as 31 December 2024 in short form.
            if (dispolayout::isOpenEnd(rows.back().ende))
                rs.setValue(QStringLiteral("ende"), Variant(yearEnd));
        }
        chart_->setChart(dispolayout::layoutYear(rows, year, kArea));
    }
    frame()->raise();
}

// The year changes even without a vehicle; change_car() then uses it for its first request. Text
// that is no whole number counts as 0. Stepping back from 1 shows 0 but sends no request, and the
// chart stays as it was.
void Disposition::previousYear() {
    const int year = int(Module4::ganzeZahl(text2_->text()).value_or(0)) - 1;
    text2_->setText(QString::number(year));
    if (year > 0 && vehicleLoaded())
        fzdispo(text1_->text());
}

void Disposition::nextYear() {
    const int year = int(Module4::ganzeZahl(text2_->text()).value_or(0)) + 1;
    text2_->setText(QString::number(year));
    if (year > 0 && vehicleLoaded())
        fzdispo(text1_->text());
}

void Disposition::chooseVehicle() {
    const QString answer = Module4::selectFahrzeug().value.toString();
    if (answer.isEmpty())
        return;
    // The vehicle's internal id is the last of its fields; anything else
    // (the picker's close box answers "False") chooses nothing.
    const auto id = windows::parseId(Variant(answer.section(u'#', -1)));
    if (id)
        change_car(QString::number(*id));
}

// Although const, this moves the record position of the shared dataset, and the caller's next read
// depends on it. It returns false without moving anything when there is no reply or the row is out
// of range.
bool Disposition::moveToRow(int row) const {
    if (!bookings_ || !bookings_->dataset || row < 0 || row >= bookings_->dataset->RecordCount())
        return false;
    bookings_->dataset->setPosition(row);
    return true;
}

// Sets the position anew for each field, so reads do not depend on where the last one left the
// dataset. A row that does not exist gives an empty text.
QString Disposition::field(int row, const char *name) const {
    if (!moveToRow(row))
        return {};
    return bookings_->dataset->text(QString::fromLatin1(name));
}

// Builds the tooltip from the booking's type: below 2 a contract, 2 a reservation, 3 a leasing
// return. Other values, such as 4, give an empty text. The empty strings in the lists become blank
// lines.
QString Disposition::tipText(int row) const {
    if (!moveToRow(row))
        return {};
    const double typ = dispolayout::typOf(field(row, "typ"));
    const auto word = [](const char *text) { return translateText(QString::fromUtf8(text)); };
    const auto value = [this, row](const char *name) { return field(row, name); };
    QStringList lines;
    if (typ == 2) {
        const QString grund = value("grund").trimmed();
        bool whole = false;
        const int code = grund.toInt(&whole);
        // The codes 0 to 4 index kReasons, so "1" becomes the word for "Reparatur". Anything else,
        // such as "7" or free text, is shown as it came.
        const QString reason = whole && code >= 0 && code < 5 ? word(kReasons[code]) : grund;
        lines << word("Reservierung") + u' ' + value("vertragsnr") << QString()
              << word("Reserviert durch") + u':' << value("mandant")
              << word("Beginn") + u':' + value("beginn") << word("Ende") + u':' + value("ende")
              << word("Grund") + u':' + reason << QString();
    } else if (typ < 2) {
        lines << word("Mietvertrag") + u' ' + value("vertragsnr") << QString()
              << word("Vermieter") + u' ' << value("mandant") << word("Mieter") + u':'
              << value("firma") << word("Beginn") + u':' + value("beginn")
              << word("Ende") + u':' + value("ende");
    } else if (typ == 3) {
        lines << word("Geplante Leasing-Rückgabe.") << value("beginn");
    }
    return lines.join(kCrLf);
}

void Disposition::showTip(const dispolayout::Segment &segment, QPoint twips) {
    QString text = tipText(segment.row);
    tip_->setPlainText(text.replace(kCrLf, QStringLiteral("\n")));
    // tipPlace() counts the vertical position from the window's top, hence the added
    // kAreaOrigin.y(); the horizontal one counts from the chart's left edge and goes in unchanged.
    const QPoint place = dispolayout::tipPlace(kAreaOrigin.y() + twips.y(), twips.x(), kArea, kTip);
    // The box keeps its place relative to the chart area as designed.
    tip_->move(chart_->mapTo(this, chart_->toPixels(place - kAreaOrigin)));
    tip_->show();
    // The chart panel is a sibling of the box, so the box has to be raised to lie above it.
    tip_->raise();
}

void Disposition::hideTip() {
    tip_->hide();
}

// Opens the record behind a double-clicked bar. The types are divided as in tipText(), so the
// window that opens fits the tooltip; an unknown type opens nothing.
void Disposition::openBooking(int row) {
    if (!moveToRow(row))
        return;
    const double typ = dispolayout::typOf(field(row, "typ"));
    QString window;
    QString operation;
    Variant argument;
    if (typ < 2) {
        window = QStringLiteral("new:Mietverwaltung");
        operation = QStringLiteral("showmietvertrag");
        argument = Variant(field(row, "vertragsnr").trimmed());
    } else if (typ == 2) {
        window = QStringLiteral("new:Reservierung");
        operation = QStringLiteral("show_res");
        argument = Variant(field(row, "vertragsnr").trimmed());
    } else if (typ == 3) {
        window = QStringLiteral("Fahrzeugverwaltung");
        operation = QStringLiteral("showFz");
        // A leasing return has no contract to show, so the vehicle itself is opened with the id in
        // text1_ and not with a field of the booking.
        argument = Variant(text1_->text());
    } else {
        return;
    }
    // A missing or unreadable number ends here without a message. A call that fails despite a
    // valid number is reported with the window and operation asked for.
    if (!windows::parseId(argument))
        return;
    if (!windows::call(window, operation, argument))
        shell::notAvailable(window + u'.' + operation);
}
