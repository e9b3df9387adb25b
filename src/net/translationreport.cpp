#include "net/translationreport.h"

#include "core/session.h"
#include "core/zttranslator.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

#include <utility>
#include <vector>

std::optional<Variant> reportMissingTerm(const QString &term,
                                         const std::optional<QString> &context) {
    ZTConsumer c;
    // The term is only reported: a server that is down must not put an error
    // box before the text the user asked for (the quit question).
    c.showUnreachable = false;
    c.initializeAction(session().serverHost, QStringLiteral("Login"),
                       QStringLiteral("setMissingTranslation"));
    c.addParameter(QStringLiteral("term"), term);
    if (context)
        c.addParameter(QStringLiteral("context"), *context);
    c.process();
    if (!c.hasData || !c.dataset || !c.dataset->hasField(QStringLiteral("translation")))
        return std::nullopt;
    c.dataset->MoveFirst();
    return c.dataset->value(QStringLiteral("translation"));
}

void installTranslationReporter() {
    ZTTranslator::setMissingTermReporter(&reportMissingTerm);
}

bool setTranslations(ZTTranslator &translator, Recordset &records) {
    const QString text = QStringLiteral("Text");
    const QString trans = QStringLiteral("trans");
    std::vector<std::pair<Variant, Variant>> rows;
    rows.reserve(size_t(std::max(0, records.RecordCount())));
    for (records.MoveFirst(); !records.eof(); records.MoveNext()) {
        if (records.text(trans).isEmpty())
            records.setValue(trans, records.value(text));
        rows.emplace_back(records.value(text), records.value(trans));
    }
    return translator.setTranslations(rows);
}
