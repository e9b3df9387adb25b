/*
 * Renders report pages from mustache templates and brings them onto paper, into a PDF or into
 * HTML. render() fills the header, body or footer template with the values of a page; document()
 * lays the resulting HTML out, and paint() draws it sheet by sheet. One ReportPage can spread over
 * several sheets, so sheets are counted before output, because templates may show the total.
 * Hidden names and the translator have to be set before rendering. Laid-out headers and footers
 * are cached across calls, even though the methods are const.
 */
#include "platform/report/reportlayout.h"

#include "platform/folders/savefile.h"
#include "platform/report/reporthtml.h"

#include <kainjow/mustache.hpp>

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace mustache = kainjow::mustache;

namespace {

// Page size, margin and the gaps are all in units of 1/96 inch; paint() scales them to the real
// device.
constexpr qreal layoutDpi = 96.0;
// Added to the height of a header or footer that is not blank, to keep it apart from the body.
constexpr qreal partGap = 6.0;
// Keeps the body height positive when header and footer use up the sheet; document() would take a
// height of 0 for no paging at all.
constexpr qreal minimumBody = 48.0;

// Fonts are measured against one fixed device, so a page breaks the same way
// on every screen, in the preview and on paper.
QPaintDevice *layoutDevice() {
    // Static, because documents keep the pointer to their paint device. The resolution is set per
    // metre: 96 / 0.0254 is rounded to 3780.
    static QImage image = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        const int dpm = qRound(layoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

std::string utf8(const QString &s) {
    return s.toStdString();
}

mustache::data textData(const QString &escaped) {
    // An empty value is false, so that a section on it stays out.
    return escaped.isEmpty() ? mustache::data(false) : mustache::data(utf8(escaped));
}

// Sections over a value read its flag: a flag of the server ("0") keeps a
// section out as an empty value does, while {{Name}} still shows the 0.
const char *const kFlagSuffix = "?";

bool isFlagSet(const QString &escaped) {
    // Only the exact text "0" counts as an unset flag; "0,00" counts as set.
    return !escaped.isEmpty() && escaped != u"0";
}

// Stores two keys for a value: with "0", "Name" holds the text 0 and "Name?" is false, so {{Name}}
// prints while {{#Name}} stays out.
void setValue(mustache::data &target, const QString &name, const QString &escaped) {
    target.set(utf8(name), textData(escaped));
    target.set(utf8(name) + kFlagSuffix, mustache::data(isFlagSet(escaped)));
}

// The section tags over values are turned to their flags; the engine's own
// sections (lists and page states) stay as they are.
QString withValueFlags(const QString &source) {
    // Matches opening, inverted and closing section tags, also with spaces inside: "{{# Sum }}"
    // becomes "{{#Sum?}}". Plain {{Sum}} tags do not match and keep reading the text.
    static const QRegularExpression section(
        QStringLiteral("\\{\\{\\s*([#^/])\\s*([^}\\s]+)\\s*\\}\\}"));
    // A section key that render() sets without a "?" partner has to be listed here; otherwise its
    // tags would ask for a flag that does not exist, and the section would stay out.
    static const QStringList own = {QStringLiteral("_rows"),      QStringLiteral("_tableEnd"),
                                    QStringLiteral("_firstPage"), QStringLiteral("_lastPage"),
                                    QStringLiteral("_variables"), QStringLiteral("_fieldNames"),
                                    QStringLiteral("_cells"),     QStringLiteral("_hasFields"),
                                    QStringLiteral("_lastRow"),   QStringLiteral(".")};
    QString out;
    qsizetype from = 0;
    for (auto it = section.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between two matches unchanged; the rest behind the last match follows
        // after the loop.
        out += QStringView(source).mid(from, m.capturedStart() - from);
        const QString name = m.captured(2);
        if (own.contains(name))
            out += m.captured(0);
        else
            out += QStringLiteral("{{") + m.captured(1) + name + QLatin1String(kFlagSuffix) +
                   QStringLiteral("}}");
        from = m.capturedEnd();
    }
    out += QStringView(source).mid(from);
    return out;
}

bool blank(const QString &part) {
    return part.trimmed().isEmpty();
}

} // namespace

// The three parts are parsed once per layout and then rendered for many sheets.
struct ReportLayout::Templates {
    struct Part {
        mustache::mustache tmpl;
        // A part that never names the rows needs none of them built.
        bool rows;
        bool lastRow;
        // The library escapes {{Name}} itself by default, which would turn an existing "&lt;" into
        // "&amp;lt;"; the body replaces that with a function that returns its input.
        explicit Part(const QString &source)
            : tmpl(utf8(withValueFlags(source)))
            , rows(source.contains(QLatin1String("_rows")))
            , lastRow(source.contains(QLatin1String("_lastRow"))) {
            // Values are escaped before they reach the template (ReportHtml).
            tmpl.set_custom_escape([](const std::string &s) { return s; });
        }
    };
    Part header;
    Part body;
    Part footer;
    Templates(const ReportProject &p)
        : header(p.header())
        , body(p.body())
        , footer(p.footer()) {}
};

ReportLayout::ReportLayout(const ReportProject &project, const QString &title)
    : project_(project)
    , title_(title)
    , templates_(std::make_unique<Templates>(project)) {
    // The orientation is already applied in fullRect(), so width and height are swapped for
    // landscape. An A4 portrait sheet is about 794 units wide, and a margin of 10 mm gives about
    // 37.8 units.
    const QPageLayout layout(project.pageSize(), project.orientation(), QMarginsF());
    const QSizeF inches = layout.fullRect(QPageLayout::Inch).size();
    pageSize_ = QSizeF(inches.width() * layoutDpi, inches.height() * layoutDpi);
    margin_ = project.marginMillimetres() / 25.4 * layoutDpi;
}

// Defined here, where Templates is a complete type that can be deleted.
ReportLayout::~ReportLayout() = default;

bool ReportLayout::hiddenName(const QString &name) const {
    for (const QString &h : hidden_) {
        // An entry ending in "*" hides every name that starts with the text before it; other
        // entries have to match exactly.
        if (h.endsWith(u'*') ? name.startsWith(QStringView(h).chopped(1)) : name == h)
            return true;
    }
    return false;
}

QString ReportLayout::translated(const QString &text) const {
    return translate_ ? translate_(text) : text;
}

// Builds a fresh context for each call. Fields go in first and variables second, so that a later
// set() wins; the engine's own names come last and replace a value declared under the same name.
QString ReportLayout::render(Part part, const ReportPage &page, const Numbers &n) const {
    mustache::data ctx(mustache::data::type::object);
    // The fields declared when the page began (as a rule its first row) can
    // be used outside the table too; a variable of the same name wins.
    for (const ReportValue &f : page.fields)
        setValue(ctx, f.name, ReportHtml::valueForTemplate(f.text, f.type));
    mustache::data variables(mustache::data::type::list);
    for (const ReportValue &v : page.variables) {
        const QString value = ReportHtml::valueForTemplate(v.text, v.type);
        setValue(ctx, v.name, value);
        // A hidden name is left out of the generic _variables list, but its value is already set
        // above and stays usable as {{Name}}.
        if (!hiddenName(v.name)) {
            mustache::data entry(mustache::data::type::object);
            entry.set("name", utf8(ReportHtml::escapeText(v.name)));
            setValue(entry, QStringLiteral("value"), value);
            variables.push_back(entry);
        }
    }
    // The first row decides the columns; without rows the declared fields do, so that headings can
    // still be shown.
    const ReportValues &columns = page.rows.isEmpty() ? page.fields : page.rows.first();
    QStringList names;
    mustache::data fieldNames(mustache::data::type::list);
    for (const ReportValue &f : columns) {
        // Hidden names get no column, and a name declared twice gets one, at its first position.
        if (hiddenName(f.name) || names.contains(f.name))
            continue;
        names << f.name;
        fieldNames.push_back(utf8(ReportHtml::escapeText(f.name)));
    }
    Templates::Part &tmpl = part == Part::Header   ? templates_->header
                            : part == Part::Footer ? templates_->footer
                                                   : templates_->body;
    // Relies on names being complete, since it captures the list by reference. Fields stay
    // reachable by name, while _cells follows the column order.
    const auto rowData = [&names](const ReportValues &row) {
        mustache::data r(mustache::data::type::object);
        QHash<QString, QString> byName;
        byName.reserve(row.size());
        for (const ReportValue &f : row) {
            const QString value = ReportHtml::valueForTemplate(f.text, f.type);
            setValue(r, f.name, value);
            byName.insert(f.name, value);
        }
        mustache::data cells(mustache::data::type::list);
        // A row that lacks a column yields an empty cell, so later cells do not slide to the left.
        // If a field occurs twice in a row, the later value counts.
        for (const QString &name : names)
            cells.push_back(utf8(byName.value(name)));
        r["_cells"] = std::move(cells);
        return r;
    };
    mustache::data rows(mustache::data::type::list);
    // Building the rows is the costly part, so a template that never mentions them gets an empty
    // list.
    if (tmpl.rows) {
        for (const ReportValues &row : page.rows)
            rows.push_back(rowData(row));
    }
    // The title goes through setValue() because _title is not among the engine's own sections:
    // {{#_title}} is rewritten to read "_title?".
    setValue(ctx, QStringLiteral("_title"), ReportHtml::escapeText(title_));
    ctx.set("_page", utf8(QString::number(n.page)));
    ctx.set("_pages", utf8(QString::number(n.pages)));
    ctx.set("_pageText", utf8(ReportHtml::escapeText(translated(QStringLiteral("Seite")))));
    ctx.set("_firstPage", mustache::data(n.first));
    ctx.set("_lastPage", mustache::data(n.last));
    ctx.set("_tableEnd", mustache::data(page.tableEnd));
    ctx["_variables"] = std::move(variables);
    ctx["_fieldNames"] = std::move(fieldNames);
    ctx.set("_hasFields", mustache::data(!names.isEmpty()));
    ctx["_rows"] = std::move(rows);
    // The key is set only when there is a row, so a _lastRow section stays out on a page without
    // rows.
    if (tmpl.lastRow && !page.rows.isEmpty())
        ctx["_lastRow"] = rowData(page.rows.last());

    return QString::fromStdString(tmpl.tmpl.render(ctx));
}

// Lays out HTML at the given width. A positive page height splits it into sheets; without one it
// becomes a single strip whose height can be measured, as headers and footers need.
std::unique_ptr<QTextDocument> ReportLayout::document(const QString &html, qreal width,
                                                      qreal pageHeight) const {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    // Relative image paths are resolved against the folder of the project; the trailing slash
    // makes that folder itself the base and not its parent.
    if (!project_.path().isEmpty())
        doc->setBaseUrl(
            QUrl::fromLocalFile(QFileInfo(project_.path()).absolutePath() + QLatin1Char('/')));
    // Has to come before setHtml(), since a default style sheet only affects HTML that is set
    // afterwards.
    doc->setDefaultStyleSheet(project_.styleSheet());
    // Sized before the text arrives, so that the text is laid out once.
    if (pageHeight > 0)
        doc->setPageSize(QSizeF(width, pageHeight));
    else
        doc->setTextWidth(width);
    doc->setHtml(html);
    return doc;
}

// The rendered HTML is the cache key, so a header showing the sheet number gets one entry per
// number while a constant one is laid out once. The returned reference is valid only until a later
// call empties the cache, so use it before asking for the next part.
QTextDocument &ReportLayout::partDocument(Part part, const ReportPage &page,
                                          const Numbers &n) const {
    // Headers and footers repeat on every sheet, mostly with the same text.
    QString html = render(part, page, n);
    auto it = partDocuments_.find(html);
    if (it == partDocuments_.end()) {
        // Bounds the memory of long jobs. The check comes before the insert, so up to 65 documents
        // are held.
        if (partDocuments_.size() > 64)
            partDocuments_.clear();
        auto doc = document(html, pageSize_.width() - 2 * margin_);
        it = partDocuments_.insert(std::move(html), std::shared_ptr<QTextDocument>(doc.release()));
    }
    return **it;
}

qreal ReportLayout::partHeight(Part part, const ReportPage &page, const Numbers &n) const {
    const QString &source = part == Part::Header ? project_.header() : project_.footer();
    // A blank part takes no room at all, not even the gap.
    if (blank(source))
        return 0;
    return partDocument(part, page, n).size().height() + partGap;
}

qreal ReportLayout::bodyHeight(const ReportPage &page, const Numbers &n) const {
    // The gaps are already contained in the two part heights.
    const qreal h = pageSize_.height() - 2 * margin_ - partHeight(Part::Header, page, n) -
                    partHeight(Part::Footer, page, n);
    return qMax(h, minimumBody);
}

// Lays the body out with default numbers, because the place of the page in its document is not
// known yet. The caller learns whether the content still fits on one sheet and how far down it
// reaches.
ReportLayout::Fit ReportLayout::measure(const ReportPage &page) const {
    const Numbers n;
    const qreal width = pageSize_.width() - 2 * margin_;
    Fit fit;
    fit.available = bodyHeight(page, n);
    const auto doc = document(render(Part::Body, page, n), width, fit.available);
    fit.sheets = qMax(1, doc->pageCount());
    fit.fits = fit.sheets <= 1;
    // The bottom of the last block is counted from the top of the document, so it runs on across
    // sheets when there are several.
    fit.used = doc->documentLayout()->blockBoundingRect(doc->lastBlock()).bottom();
    return fit;
}

// Returns one count per page in the same order; paint() and html() index the result with the page
// index.
QList<int> ReportLayout::sheetCounts(const QList<ReportPage> &pages) const {
    QList<int> counts;
    const qreal width = pageSize_.width() - 2 * margin_;
    for (const ReportPage &page : pages) {
        // A count already stored in the page is taken over, which saves a second layout of the
        // body.
        if (page.sheets > 0) {
            counts << page.sheets;
            continue;
        }
        const Numbers n;
        counts << qMax(
            1, document(render(Part::Body, page, n), width, bodyHeight(page, n))->pageCount());
    }
    return counts;
}

// Draws the pages in order onto a printer or PDF device. The counting comes first, because the
// first sheet may already show the total.
bool ReportLayout::paint(QPagedPaintDevice &device, const QList<ReportPage> &pages,
                         QString *error) const {
    if (pages.isEmpty()) {
        if (error)
            *error = translated(QStringLiteral("Der Druckauftrag enthält keine Seite."));
        return false;
    }
    // Has to be set before the painter begins, so that the first sheet gets the right size too.
    // Margins are zero because the layout applies its own.
    device.setPageLayout(QPageLayout(project_.pageSize(), project_.orientation(), QMarginsF()));
    const QList<int> counts = sheetCounts(pages);
    // Sums the sheets of a document: pages with 2 and 1 sheets make every sheet of both say "of
    // 3".
    QHash<int, int> sheetsOfDocument;
    for (int i = 0; i < pages.size(); ++i)
        sheetsOfDocument[pages[i].document] += counts[i];

    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = translated(QStringLiteral("Die Ausgabe konnte nicht begonnen werden."));
        return false;
    }
    // From here on drawing uses 1/96 inch units; at 300 dpi the factor is 3.125.
    painter.scale(device.logicalDpiX() / layoutDpi, device.logicalDpiY() / layoutDpi);
    const qreal width = pageSize_.width() - 2 * margin_;
    bool firstSheet = true;
    int sheetInDocument = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const ReportPage &page = pages[i];
        // Numbering starts again at 1 when the document changes.
        if (i == 0 || page.document != pages[i - 1].document)
            sheetInDocument = 0;
        const int total = sheetsOfDocument.value(page.document);
        // Reads sheetInDocument by reference, which moves on only after all sheets of the page are
        // drawn; sheet is the offset inside the page.
        auto numbers = [&](int sheet) {
            Numbers n;
            n.page = sheetInDocument + sheet + 1;
            n.pages = total;
            n.first = n.page == 1;
            n.last = n.page == total;
            return n;
        };
        const Numbers start = numbers(0);
        const qreal headerHeight = partHeight(Part::Header, page, start);
        // Header, footer and body are measured once with the numbers of the first sheet, so all
        // sheets of this page share one body height and the body splits evenly.
        const qreal height = bodyHeight(page, start);
        const auto body = document(render(Part::Body, page, start), width, height);
        const int sheets = counts[i];
        for (int k = 0; k < sheets; ++k) {
            // The painter starts on a first sheet already, so a new one is needed only between
            // sheets; otherwise the output would begin with an empty page.
            if (!firstSheet)
                device.newPage();
            firstSheet = false;
            const Numbers n = numbers(k);
            if (!blank(project_.header())) {
                QTextDocument &header = partDocument(Part::Header, page, n);
                painter.save();
                painter.translate(margin_, margin_);
                header.drawContents(&painter);
                painter.restore();
            }
            painter.save();
            // Moves the body up by the sheets already drawn. With a height of 900, sheet k = 1
            // shows the strip from 900 to 1800 at the place where sheet 0 showed 0 to 900; the
            // rectangle passed to drawContents() clips the rest.
            painter.translate(margin_, margin_ + headerHeight - k * height);
            body->drawContents(&painter, QRectF(0, k * height, width, height));
            painter.restore();
            if (!blank(project_.footer())) {
                QTextDocument &footer = partDocument(Part::Footer, page, n);
                painter.save();
                // Footers are aligned to the bottom margin by their own height, so a short last
                // sheet does not pull them up.
                painter.translate(margin_, pageSize_.height() - margin_ - footer.size().height());
                footer.drawContents(&painter);
                painter.restore();
            }
        }
        sheetInDocument += sheets;
    }
    return painter.end();
}

// Writes through a temporary file, so an existing PDF stays in place unless the whole job
// succeeds.
bool ReportLayout::writePdf(const QList<ReportPage> &pages, const QString &file,
                            QString *error) const {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    {
        // The inner block destroys the writer before the file is committed, since it writes to the
        // device as long as it lives.
        QPdfWriter writer(&out);
        // Has to be set before paint(), which takes its scale from the resolution of the device.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Zantor"));
        writer.setTitle(title_);
        if (!paint(writer, pages, error)) {
            out.cancelWriting();
            return false;
        }
    }
    if (!platform::commitWhole(out)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

// Writes one block per ReportPage instead of one per sheet, but numbers them by the sheets they
// would fill: pages of 2 and 1 sheets are shown as page 1 and page 3 of 3.
QString ReportLayout::html(const QList<ReportPage> &pages) const {
    const QList<int> counts = sheetCounts(pages);
    QHash<int, int> sheetsOfDocument;
    for (int i = 0; i < pages.size(); ++i)
        sheetsOfDocument[pages[i].document] += counts[i];
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
                  ReportHtml::escapeText(title_) + QStringLiteral("</title>\n<style>\n") +
                  project_.styleSheet() +
                  QStringLiteral("\n.zt-page { page-break-after: always; }\n</style></head>"
                                 "<body>\n");
    int sheet = 0;
    for (int i = 0; i < pages.size(); ++i) {
        if (i == 0 || pages[i].document != pages[i - 1].document)
            sheet = 0;
        Numbers n;
        n.page = sheet + 1;
        n.pages = sheetsOfDocument.value(pages[i].document);
        n.first = n.page == 1;
        // True when the last sheet of the document falls into this block, even if the block starts
        // earlier.
        n.last = sheet + counts[i] == n.pages;
        out += QStringLiteral("<div class=\"zt-page\">\n") + render(Part::Header, pages[i], n) +
               render(Part::Body, pages[i], n) + render(Part::Footer, pages[i], n) +
               QStringLiteral("\n</div>\n");
        sheet += counts[i];
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

bool ReportLayout::writeHtml(const QList<ReportPage> &pages, const QString &file,
                             QString *error) const {
    if (pages.isEmpty()) {
        if (error)
            *error = translated(QStringLiteral("Der Druckauftrag enthält keine Seite."));
        return false;
    }
    QSaveFile out(file);
    // Stops at the first step that fails; without a commit the previous file remains.
    if (!out.open(QIODevice::WriteOnly) || out.write(html(pages).toUtf8()) < 0 ||
        !platform::commitWhole(out)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

// Gives a quick view of one page without splitting it into sheets, so the numbers keep their
// defaults and a rule marks where the footer begins.
QString ReportLayout::pageHtml(const ReportPage &page) const {
    const Numbers n;
    return QStringLiteral("<html><head><style>") + project_.styleSheet() +
           QStringLiteral("</style></head><body>") + render(Part::Header, page, n) +
           render(Part::Body, page, n) + QStringLiteral("<hr/>") + render(Part::Footer, page, n) +
           QStringLiteral("</body></html>");
}
