#pragma once

#include <QString>

#include <functional>

// Mails a card document as a PDF: the report engine's exporter writes the
// cards of the header record set into a fresh temporary folder and hands the
// file to the mail sender.
class MailPrint {
public:
    // Hands a finished PDF with its mail body to the mail system; without
    // one set, FileDownload::mailFile does.
    using MailSender =
        std::function<bool(const QString &file, const QString &subject, const QString &body)>;
    static MailSender setMailSender(MailSender sender);
    static bool sendMail(const QString &file, const QString &body);

    // The title of the engine's progress box.
    static QString jobTitle() { return QStringLiteral("Erstelle Export-Datei für email-Versand"); }

    // The settings store's "Texte:email", then the reader note and the
    // program's line with their two web addresses (program settings
    // Options/mail_reader_url and Options/mail_product_url).
    static QString mailBody();

    // `file`: the card project's path. Declares the first header record for
    // the names, skips it and mails one card for each following record.
    // False when nothing could be mailed.
    static bool maildruck(const QString &file);
};
