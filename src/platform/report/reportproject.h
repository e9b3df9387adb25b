#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>

// A report project: a Mustache HTML template in our own format, split into a
// page header, a body and a page footer with an optional style sheet. A file
// that is missing or not in that format gives the default layout (title,
// variables, field table), and says which.
class ReportProject {
public:
    enum class Source { Template, DefaultLayout, Missing, Foreign, Broken };

    ReportProject();

    // Never fails: a project that cannot be used gives the default layout.
    static ReportProject load(const QString &path);
    // Parses our format; source() tells whether it was usable.
    static ReportProject fromText(const QString &text, const QString &path = {});
    static ReportProject defaultLayout();
    // The default layout written out as a template file, a start for the designer.
    static QString defaultTemplateText();
    // Project paths arrive with backslashes as folder separators.
    static QString normalizedPath(const QString &path);

    Source source() const { return source_; }
    bool isDefaultLayout() const { return source_ != Source::Template; }
    QString path() const { return path_; }
    // Why the default layout is used (the template error); empty otherwise.
    QString errorText() const { return error_; }

    QString header() const { return header_; }
    QString body() const { return body_; }
    QString footer() const { return footer_; }
    QString styleSheet() const { return style_; }
    QPageSize pageSize() const { return pageSize_; }
    QPageLayout::Orientation orientation() const { return orientation_; }
    double marginMillimetres() const { return marginMm_; }

private:
    Source source_ = Source::DefaultLayout;
    QString path_;
    QString error_;
    QString header_;
    QString body_;
    QString footer_;
    QString style_;
    QPageSize pageSize_{QPageSize::A4};
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    double marginMm_ = 15.0;
};
