/*
 * Turns declared values into HTML that can be placed in a template. valueForTemplate() chooses by
 * type: HTML goes through a tag filter, a date number is first formatted and then escaped, and
 * other values are escaped as plain text. The functions keep no state between calls apart from
 * constant tables and patterns.
 */
#include "platform/report/reporthtml.h"

#include "platform/report/reportengine.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <utility>

namespace {

// Braces too, so that a value never becomes template code.
void appendEscaped(QString &out, QChar c) {
    static constexpr std::pair<char16_t, const char *> kEntities[] = {
        {u'&', "&amp;"},  {u'<', "&lt;"},   {u'>', "&gt;"},  {u'"', "&quot;"},
        {u'\'', "&#39;"}, {u'{', "&#123;"}, {u'}', "&#125;"}};
    for (const auto &[plain, entity] : kEntities) {
        if (c == plain) {
            out += QLatin1String(entity);
            return;
        }
    }
    out += c;
}

const QSet<QString> &allowedTags() {
    static const QSet<QString> tags = {
        QStringLiteral("b"),   QStringLiteral("strong"), QStringLiteral("i"),
        QStringLiteral("em"),  QStringLiteral("u"),      QStringLiteral("s"),
        QStringLiteral("sub"), QStringLiteral("sup"),    QStringLiteral("br"),
        QStringLiteral("p"),   QStringLiteral("div"),    QStringLiteral("span"),
        QStringLiteral("ul"),  QStringLiteral("ol"),     QStringLiteral("li"),
        QStringLiteral("h1"),  QStringLiteral("h2"),     QStringLiteral("h3"),
        QStringLiteral("h4"),  QStringLiteral("h5"),     QStringLiteral("h6"),
        QStringLiteral("hr")};
    return tags;
}

bool isVoidTag(const QString &name) {
    return name == QLatin1String("br") || name == QLatin1String("hr");
}

} // namespace

QString ReportHtml::escapeText(const QString &text) {
    QString out;
    // Reserves an eighth more than the input, since entities are longer than the characters they
    // replace.
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // Skips the \n of a \r\n pair, so that "a\r\nb" gives one break and not two.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1String("<br/>");
        } else if (c == u'\n') {
            out += QLatin1String("<br/>");
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

// Walks the input once and writes only tags it builds itself, so attributes cannot get through.
// The list of open tags keeps the result balanced, which stops a value from closing an element of
// the surrounding template.
QString ReportHtml::sanitize(const QString &html) {
    static const QRegularExpression entity(
        QStringLiteral("^&(#[0-9]{1,7}|#x[0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    static const QRegularExpression tagName(QStringLiteral("^<(/?)([A-Za-z][A-Za-z0-9]*)"));
    QString out;
    out.reserve(html.size());
    QStringList open;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html.at(i);
        if (c == u'<') {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                // A comment without an end swallows the rest of the value.
                i = end < 0 ? n : end + 3;
                continue;
            }
            const auto m = tagName.match(QStringView(html).mid(i, 64));
            const qsizetype close = html.indexOf(u'>', i);
            // A "<" that starts no tag, or has no ">" after it, becomes text: "a < b" gives "a
            // &lt; b". Only this one character is consumed, so what follows is still examined.
            if (!m.hasMatch() || close < 0) {
                out += QLatin1String("&lt;");
                ++i;
                continue;
            }
            const QString name = m.captured(2).toLower();
            const bool closing = !m.captured(1).isEmpty();
            // Jumps behind the ">", which drops attributes: <B class="x"> is written as <b>.
            i = close + 1;
            if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
                // For script and style the content goes too, up to the closing tag; without one
                // the rest of the value is dropped.
                const qsizetype end =
                    html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
                const qsizetype endClose = end < 0 ? -1 : html.indexOf(u'>', end);
                i = endClose < 0 ? n : endClose + 1;
                continue;
            }
            // Only the tag itself is dropped here; the text between an unknown pair is still
            // copied.
            if (!allowedTags().contains(name))
                continue;
            if (isVoidTag(name)) {
                out += QLatin1String("<") + name + QLatin1String("/>");
            } else if (!closing) {
                open.append(name);
                out += QLatin1String("<") + name + QLatin1String(">");
            } else if (open.contains(name)) {
                // Close what the value opened, never what the template opened.
                while (!open.isEmpty()) {
                    // Inner tags are closed first: "<b><i>x</b>" becomes "<b><i>x</i></b>". A
                    // later "</i>" then finds nothing open and is ignored.
                    const QString top = open.takeLast();
                    out += QLatin1String("</") + top + QLatin1String(">");
                    if (top == name)
                        break;
                }
            }
        } else if (c == u'&') {
            // The longest entity the pattern accepts has 34 characters, so a window of 40 is
            // enough. A complete entity is copied unchanged instead of being escaped twice.
            const auto m = entity.match(QStringView(html).mid(i, 40));
            if (m.hasMatch()) {
                out += m.captured(0);
                i += m.capturedLength(0);
            } else {
                out += QLatin1String("&amp;");
                ++i;
            }
        } else {
            appendEscaped(out, c);
            ++i;
        }
    }
    // Closes in reverse order whatever the value left open.
    while (!open.isEmpty())
        out += QLatin1String("</") + open.takeLast() + QLatin1String(">");
    return out;
}

QString ReportHtml::dateFromSerial(const QString &serial) {
    QString t = serial.trimmed();
    // Accepts a decimal comma as well as a point.
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 3.0e6)
        return {};
    // Rounding down keeps the fraction positive, also before the base day: 1.5 gives 31.12.1899
    // 12:00, and -0.25 gives day -1 with 0.75 left, that is 29.12.1899 18:00.
    const double days = std::floor(value);
    const QDate date = QDate(1899, 12, 30).addDays(qint64(days));
    const int minutes = int(std::lround((value - days) * 24 * 60));
    QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    // Zero minutes means a date without a time, so midnight is not printed.
    if (minutes > 0 && minutes < 24 * 60)
        text += QStringLiteral(" %1:%2")
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QString ReportHtml::valueForTemplate(const QString &text, qint64 type) {
    if (type == ReportEngine::TypeHtml)
        return sanitize(text);
    if (type == ReportEngine::TypeDate) {
        const QString date = dateFromSerial(text);
        // A date value that is no number is shown as the text it came as.
        return escapeText(date.isEmpty() ? text : date);
    }
    return escapeText(text);
}
