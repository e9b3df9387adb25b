/*
 * Parses report templates into header, body, footer and style, together with page size,
 * orientation and margin. load() reads a file and passes its text to fromText(), which checks the
 * marker, applies the options, splits the parts and validates their Mustache syntax. Whatever goes
 * wrong in load() ends in the built-in layout, with source_ holding the reason. The built-in text
 * runs through the same parser, so it must itself be a valid template.
 */
#include "platform/report/reportproject.h"

#include <kainjow/mustache.hpp>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// A project file is a text template; anything far larger is not ours.
constexpr qint64 maxProjectSize = 8 * 1024 * 1024;

// The first line must match the marker in fromText(). It carries no options, so the member
// defaults for page size, orientation and margin apply.
const char *defaultText = R"(<!-- zantor-report 1 -->
<!-- style -->
h1 { font-size: 15pt; }
td, th { font-size: 9pt; }
th { background-color: #e8e8e8; text-align: left; }
<!-- header -->
<!-- body -->
<h1>{{_title}}</h1>
{{#_firstPage}}
<table cellspacing="0" cellpadding="2">
{{#_variables}}<tr><td><b>{{name}}</b></td><td>{{value}}</td></tr>
{{/_variables}}
</table>
{{/_firstPage}}
{{#_hasFields}}
<p></p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<thead><tr>{{#_fieldNames}}<th>{{.}}</th>{{/_fieldNames}}</tr></thead>
{{#_rows}}<tr>{{#_cells}}<td>{{.}}</td>{{/_cells}}</tr>
{{/_rows}}
</table>
{{/_hasFields}}
<!-- footer -->
<p align="right">{{_pageText}} {{_page}} / {{_pages}}</p>
)";

bool validMustache(const QString &text, QString *error) {
    kainjow::mustache::mustache tmpl(text.toStdString());
    if (tmpl.is_valid())
        return true;
    *error = QString::fromStdString(tmpl.error_message());
    return false;
}

// Changes only what the options name. An unknown page size selects A4, while a margin that is no
// number or lies outside 0 to 50 keeps the old value: "page=a3 margin=60" gives A3 with the margin
// still at 15. A repeated key takes its last usable value.
void applyOptions(const QString &options, QPageSize &size, QPageLayout::Orientation &orientation,
                  double &margin) {
    static const QRegularExpression pair(QStringLiteral("([a-z]+)=([A-Za-z0-9.]+)"));
    for (const auto &m : pair.globalMatch(options)) {
        const QString key = m.captured(1);
        const QString value = m.captured(2);
        if (key == QLatin1String("page")) {
            if (value.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0)
                size = QPageSize(QPageSize::A5);
            else if (value.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
                size = QPageSize(QPageSize::A3);
            else if (value.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
                size = QPageSize(QPageSize::Letter);
            else
                size = QPageSize(QPageSize::A4);
        } else if (key == QLatin1String("orientation")) {
            // Unlike the page size, this comparison is case-sensitive; anything but "landscape"
            // means portrait.
            orientation = value == QLatin1String("landscape") ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait;
        } else if (key == QLatin1String("margin")) {
            bool ok = false;
            const double mm = value.toDouble(&ok);
            if (ok && mm >= 0 && mm <= 50)
                margin = mm;
        }
    }
}

} // namespace

ReportProject::ReportProject() = default;

QString ReportProject::normalizedPath(const QString &path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

ReportProject ReportProject::defaultLayout() {
    ReportProject p = fromText(QString::fromUtf8(defaultText));
    // fromText() has set Template here, and isDefaultLayout() would be false without this.
    p.source_ = Source::DefaultLayout;
    return p;
}

QString ReportProject::defaultTemplateText() {
    return QString::fromUtf8(defaultText);
}

ReportProject ReportProject::fromText(const QString &text, const QString &path) {
    ReportProject p;
    p.path_ = path;
    // Group 1 holds the options after the version: "<!-- zantor-report 1 page=A5 -->" captures "
    // page=A5". A version of 10 does not match, because whitespace or the closing "-->" must
    // follow the 1.
    static const QRegularExpression marker(
        QStringLiteral("\\A\\s*<!--\\s*zantor-report\\s+1(\\s[^\\n]*?)?\\s*-->[ \\t]*\\r?\\n?"));
    // The marker's leading \s* does not match a byte order mark, so it has to go first.
    const QString content = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    const auto head = marker.match(content);
    if (!head.hasMatch()) {
        p.source_ = Source::Foreign;
        return p;
    }
    applyOptions(head.captured(1), p.pageSize_, p.orientation_, p.marginMm_);

    static const QRegularExpression partLine(
        QStringLiteral("^[ \\t]*<!--\\s*(header|body|footer|style)\\s*-->[ \\t]*\\r?$"),
        QRegularExpression::MultilineOption);
    // Text before the first part line belongs to the body, so a template without part lines is all
    // body.
    QString *target = &p.body_;
    qsizetype pos = head.capturedEnd(0);
    for (const auto &m : partLine.globalMatch(content, pos)) {
        // The text up to this part line still belongs to the previous target. Appending lets a
        // part that occurs twice collect both pieces.
        target->append(content.mid(pos, m.capturedStart(0) - pos));
        const QString name = m.captured(1);
        target = name == QLatin1String("header")   ? &p.header_
                 : name == QLatin1String("footer") ? &p.footer_
                 : name == QLatin1String("style")  ? &p.style_
                                                   : &p.body_;
        pos = m.capturedEnd(0);
        // The match ends before the newline; skipping it keeps an empty line from starting the
        // part.
        if (pos < content.size() && content.at(pos) == u'\n')
            ++pos;
    }
    target->append(content.mid(pos));

    // The style part is not checked as Mustache. The first broken part stops the loop and supplies
    // the error text.
    for (const QString *part : {&p.header_, &p.body_, &p.footer_}) {
        QString error;
        if (!validMustache(*part, &error)) {
            p.source_ = Source::Broken;
            p.error_ = error;
            return p;
        }
    }
    p.source_ = Source::Template;
    return p;
}

ReportProject ReportProject::load(const QString &path) {
    const QString file = normalizedPath(path);
    // Sets source_ after defaultLayout() so that the reason replaces DefaultLayout, and keeps the
    // requested path although the content does not come from it.
    auto fallback = [&](Source why, const QString &error = {}) {
        ReportProject p = defaultLayout();
        p.source_ = why;
        p.path_ = file;
        p.error_ = error;
        return p;
    };
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return fallback(Source::Missing);
    // Checked before readAll() so that an oversized file is never read into memory.
    if (f.size() > maxProjectSize)
        return fallback(Source::Foreign);
    const QByteArray bytes = f.readAll();
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    // hasError() is meaningful only after the conversion above has run; invalid UTF-8 counts as
    // Foreign.
    if (decode.hasError())
        return fallback(Source::Foreign);
    ReportProject p = fromText(text, file);
    // A Foreign or Broken result is dropped whole, including any page options already applied, and
    // only its reason and error text carry over.
    if (p.source_ != Source::Template)
        return fallback(p.source_, p.error_);
    return p;
}
