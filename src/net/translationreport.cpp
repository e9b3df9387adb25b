/*
 * Links the translator with the server in both directions. Missing terms go out in one request,
 * and the rows of the reply are matched back to the places of the terms; a dictionary record set
 * is turned into pairs of text and translation for the translator. Both walk a record set from
 * MoveFirst to eof, which moves its current row.
 */
#include "net/translationreport.h"

#include "core/session.h"
#include "core/zttranslator.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

#include <utility>
#include <vector>

std::vector<std::optional<Variant>>
reportMissingTerms(const std::vector<ZTTranslator::MissingTerm> &terms) {
    std::vector<std::optional<Variant>> answers(terms.size());
    if (terms.empty())
        return answers;
    ZTConsumer c;
    // The terms are only reported: a server that is down must not put an
    // error box before the text the user asked for (the quit question).
    c.showUnreachable = false;
    c.initializeAction(session().serverHost, QStringLiteral("Login"),
                       QStringLiteral("setMissingTranslation"));
    for (size_t i = 0; i < terms.size(); ++i) {
        const QString index = u'[' + QString::number(i) + u']';
        c.addParameter(QStringLiteral("term") + index, terms[i].term);
        if (terms[i].context)
            c.addParameter(QStringLiteral("context") + index, *terms[i].context);
    }
    c.process();
    const QString translation = QStringLiteral("translation");
    if (!c.hasData || !c.dataset || !c.dataset->hasField(translation))
        return answers;
    const QString term = QStringLiteral("term");
    const bool named = c.dataset->hasField(term);
    // Counts rows for replies without a "term" field; rows beyond the number of terms are passed
    // over.
    size_t position = 0;
    for (c.dataset->MoveFirst(); !c.dataset->eof(); c.dataset->MoveNext(), ++position) {
        if (!named) {
            if (position < answers.size())
                answers[position] = c.dataset->value(translation);
            continue;
        }
        const QString answered = c.dataset->text(term);
        // Only a place still unanswered is filled, so a term sent twice with different contexts
        // takes its rows in order: the first row goes to the first place, the second to the next.
        for (size_t i = 0; i < terms.size(); ++i)
            if (!answers[i] && terms[i].term == answered) {
                answers[i] = c.dataset->value(translation);
                break;
            }
    }
    return answers;
}

void installTranslationReporter() {
    ZTTranslator::setMissingTermReporter(&reportMissingTerms);
}

bool setTranslations(ZTTranslator &translator, Recordset &records) {
    const QString text = QStringLiteral("Text");
    const QString trans = QStringLiteral("trans");
    std::vector<std::pair<Variant, Variant>> rows;
    // A negative count would turn into a huge size_t, hence the lower limit of 0.
    rows.reserve(size_t(std::max(0, records.RecordCount())));
    for (records.MoveFirst(); !records.eof(); records.MoveNext()) {
        if (records.text(trans).isEmpty())
            records.setValue(trans, records.value(text));
        rows.emplace_back(records.value(text), records.value(trans));
    }
    return translator.setTranslations(rows);
}
