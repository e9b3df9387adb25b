#include "platform/registry/inidat.h"

#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace INIDat {

namespace {

// The profile-string calls fill a buffer of 255 characters, terminator included.
constexpr qsizetype kReadLimit = 254;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front().unicode()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back().unicode()))
        s.chop(1);
    return s;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file as read, without its line ending.
struct Line {
    QByteArray raw;
    QString text;
};

// A missing file reads as no lines; false only for a file that is there but
// cannot be read, which must then not be overwritten.
bool readLines(const QString &file, QList<Line> &lines, bool *crlf = nullptr) {
    QFile f(file);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    // New files get the line ends of the Windows clients that share them.
    if (crlf)
        *crlf = all.isEmpty() || all.contains("\r\n");
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        QByteArray raw = all.mid(start, end - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines.append({raw, cp1252::decode(raw)});
        start = end + 1;
    }
    return true;
}

// The section name of a "[name]" line, or a null view for other lines.
QStringView sectionName(const QString &text) {
    const QStringView line = trimmed(text);
    if (!line.startsWith(u'['))
        return {};
    QStringView name = line.sliced(1);
    const qsizetype close = name.lastIndexOf(u']');
    if (close >= 0)
        name = name.first(close);
    return trimmed(name);
}

// For a "key=value" line: the key's name and what follows the "=".
bool splitEntry(const QString &text, QStringView *name, QStringView *value) {
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return false;
    const QStringView left = trimmed(QStringView(text).first(eq));
    if (left.startsWith(u';'))
        return false;
    *name = left;
    *value = QStringView(text).sliced(eq + 1);
    return true;
}

struct Position {
    qsizetype section = -1; // line of the section header
    qsizetype end = -1;     // first line after the section's last entry
    qsizetype key = -1;     // line of the key
};

Position locate(const QList<Line> &lines, const QString &section, const QString &key) {
    Position pos;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &text = lines[i].text;
        const QStringView name = sectionName(text);
        if (!name.isNull()) {
            if (inside)
                break;
            if (pos.section < 0 && sameName(name, section)) {
                pos.section = i;
                pos.end = i + 1;
                inside = true;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimmed(text).isEmpty())
            pos.end = i + 1;
        QStringView entry, value;
        if (pos.key < 0 && splitEntry(text, &entry, &value) && sameName(entry, key))
            pos.key = i;
    }
    return pos;
}

} // namespace

QString readIni(const QString &file, const QString &section, const QString &key) {
    QList<Line> lines;
    readLines(file, lines);
    const Position pos = locate(lines, section, key);
    if (pos.key < 0)
        return {};
    QStringView name, value;
    splitEntry(lines[pos.key].text, &name, &value);
    value = trimmed(value);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.first(qMin(value.size(), kReadLimit)).toString();
}

bool writeIni(const QString &file, const QString &section, const QString &key,
              const QString &value) {
    bool crlf = true;
    QList<Line> lines;
    if (!readLines(file, lines, &crlf))
        return false;

    QString oneLine = value;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');

    const Position pos = locate(lines, section, key);
    if (pos.key >= 0) {
        QStringView name, old;
        splitEntry(lines[pos.key].text, &name, &old);
        // The file holds it already: no new file, no wait for the disk.
        if (old == oneLine)
            return true;
        const QString text = name.toString() + u'=' + oneLine;
        lines[pos.key] = {cp1252::encode(text), text};
    } else {
        const QString text = key + u'=' + oneLine;
        qsizetype at = pos.end;
        if (pos.section < 0) {
            const QString header = u'[' + section + u']';
            lines.append({cp1252::encode(header), header});
            at = lines.size();
        }
        lines.insert(at, {cp1252::encode(text), text});
    }

    QByteArray out;
    const QByteArray eol = crlf ? QByteArray("\r\n") : QByteArray("\n");
    for (const Line &line : std::as_const(lines))
        out += line.raw + eol;
    QSaveFile save(file);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size())
        return false;
    return platform::commitWhole(save);
}

} // namespace INIDat
