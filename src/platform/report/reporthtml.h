#pragma once

#include <QString>

// How declared values reach a template. Every value is escaped here, before
// the template engine sees it, so that neither a plain nor a triple mustache
// can turn data into markup, and braces never become template code.
class ReportHtml {
public:
    // Plain text: markup characters and braces as entities, line breaks as <br/>.
    static QString escapeText(const QString &text);
    // A value declared as HTML keeps only simple formatting tags, without
    // attributes; everything else is dropped or shown as text.
    static QString sanitize(const QString &html);
    // A day number (days since 30 December 1899, the fraction the time) as
    // "dd.MM.yyyy", with " hh:mm" when it has a time; empty when it is no number.
    static QString dateFromSerial(const QString &serial);
    // The text of a value as the template shows it.
    static QString valueForTemplate(const QString &text, qint64 type);
};
