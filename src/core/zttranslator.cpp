/*
 * Looks texts up in a term dictionary, keyed by the text without its outer blanks, and rewrites a
 * window's title, captions, tooltips, headers and actions with what it finds. A text the
 * dictionary lacks comes back unchanged and joins a waiting list shared by all translators. A
 * zero-length timer hands that list to the installed reporter in one batch, and each answer goes
 * into the dictionary of the translator that asked. Until setTranslations has run, translate
 * returns its input and gathers nothing.
 */
#include "core/zttranslator.h"

#include "core/session.h"
#include "platform/widgets/formcontrols.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

ZTTranslator::MissingTermReporter &reporter() {
    static ZTTranslator::MissingTermReporter r;
    return r;
}

// The terms gathered for the next report, each with the translator that
// takes its answer (cleared when that translator goes first).
struct MissingTerms {
    std::vector<std::pair<ZTTranslator *, ZTTranslator::MissingTerm>> waiting;
    QSet<QString> reported; // server, language and key
    // True from the start of the timer until reportMissingTerms begins, so all misses of one event
    // pass share a single report.
    bool scheduled = false;
    // True while the reporter runs; it blocks a nested report and keeps translate from adding to
    // the waiting list.
    bool reporting = false;
    // The number of living HoldReports; a count rather than a flag, so holds can nest.
    int holds = 0;
};

MissingTerms &missingTerms() {
    // Never destroyed: translators held by the session's statics go after
    // this function's statics at exit and still look here.
    static MissingTerms *m = new MissingTerms;
    return *m;
}

// Without an application object there is no event loop to fire the timer; the terms then stay in
// the list until a later call succeeds.
void scheduleReport() {
    MissingTerms &m = missingTerms();
    if (m.scheduled || m.waiting.empty() || !QCoreApplication::instance())
        return;
    m.scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &ZTTranslator::reportMissingTerms);
}

// The separator keeps the parts apart: language 1 with key "2x" and language 12 with key "x" stay
// different. Case folding makes "Name" and "NAME" one term for reporting.
QString reportedKey(qint16 language, const QString &key) {
    return session().serverHost + u'\x1f' + QString::number(language) + u'\x1f' +
           key.toCaseFolded();
}

// The tooltip Qt derives from an action's text when none was set.
QString derivedToolTip(QString text) {
    // A doubled ampersand is a literal one, so it is parked as a private-use character while the
    // single mnemonic marks are removed: "Save && E&xit..." becomes "Save & Exit".
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(u'&');
    text.replace(QChar(0xE000), u'&');
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// One translation pass over one form, made on the stack by translateForm. The text on screen is
// itself the lookup key, so a second pass over the same form takes the translated texts as its
// source terms.
class FormTranslation {
public:
    // The context is the class name without its namespace: a form of class app::Login gives
    // "ZTClient:Form:Login".
    FormTranslation(ZTTranslator &t, QWidget *form, bool keepBackground)
        : t_(t)
        , form_(form)
        , keepBackground_(keepBackground)
        , context_(QStringLiteral("ZTClient:Form:") +
                   QString::fromLatin1(form->metaObject()->className()).section(u':', -1)) {}

    void run() {
        form_->setWindowTitle(tr(form_->windowTitle()));
        const QList<QWidget *> controls = formControls(form_);
        for (QWidget *w : controls) {
            control(w);
            translateActions(w);
        }
        translateActions(form_);
        // Popup menus the form keeps for itself (context menus) are windows of
        // their own and not among the controls.
        const QList<QMenu *> menus = form_->findChildren<QMenu *>();
        // Going through the menu's own action covers its title and, recursively, its entries;
        // whatever was reached before is skipped through done_.
        for (QMenu *menu : menus)
            action(menu->menuAction(), false);
    }

private:
    // The context plays no part in the lookup; it only travels with a missing term to the
    // reporter.
    QString tr(const QString &text) { return t_.translate(text, false, context_).toString(); }

    // Captions of the control kinds that have one; nullopt for the others.
    std::optional<QString> caption(QWidget *w) {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            return g->title();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        return std::nullopt;
    }
    void setCaption(QWidget *w, const QString &text) {
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(text);
    }

    // Buttons whose texts come from elsewhere: a toolbar button shows its
    // action, a standard button of a button box Qt's own text.
    static bool textFromElsewhere(QWidget *w) {
        if (auto *tb = qobject_cast<QToolButton *>(w); tb && tb->defaultAction())
            return true;
        auto *b = qobject_cast<QAbstractButton *>(w);
        auto *box =
            w->parentWidget() ? qobject_cast<QDialogButtonBox *>(w->parentWidget()) : nullptr;
        return b && box && box->standardButton(b) != QDialogButtonBox::NoButton;
    }

    void control(QWidget *w) {
        if (!textFromElsewhere(w)) {
            const std::optional<QString> cap = caption(w);
            QString translated;
            if (cap) {
                translated = tr(*cap);
                setCaption(w, translated);
            }
            // A tooltip of its own is translated; a captioned control without one shows its
            // translated caption there. Controls with neither stay without a tooltip.
            const QString tip = w->toolTip();
            if (!tip.isEmpty())
                w->setToolTip(tr(tip));
            else if (cap)
                w->setToolTip(translated);
        }
        background(w);
        entries(w);
    }

    void background(QWidget *w) {
        if (!keepBackground_)
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setAutoFillBackground(false);
        // Item views keep their palette; the recolouring below is for the other controls.
        if (qobject_cast<QAbstractItemView *>(w))
            return;
        const QColor buttonFace = QApplication::palette().color(QPalette::Button);
        // Only a control whose background equals the application's button colour is set to the
        // fixed grey, so one with a colour of its own keeps it. This happens whatever
        // keepBackground_ says, which governs just the fill of labels.
        if (w->palette().color(w->backgroundRole()) == buttonFace) {
            QPalette p = w->palette();
            p.setColor(w->backgroundRole(), QColor(240, 240, 240));
            w->setPalette(p);
        }
    }

    void entries(QWidget *w) {
        if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
            // Texts of a hidden header are not looked up, so they are not reported as missing
            // terms either.
            if (tree->isHeaderHidden())
                return;
            QTreeWidgetItem *header = tree->headerItem();
            for (int c = 0; c < header->columnCount(); ++c)
                header->setText(c, tr(header->text(c)));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setTabText(i, tr(tabs->tabText(i)));
                const QString tip = tabs->tabToolTip(i);
                if (!tip.isEmpty())
                    tabs->setTabToolTip(i, tr(tip));
            }
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                bar->setTabText(i, tr(bar->tabText(i)));
                const QString tip = bar->tabToolTip(i);
                if (!tip.isEmpty())
                    bar->setTabToolTip(i, tr(tip));
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Only the shown text changes, not an entry's user data, so later code must tell
            // entries apart by index or data and not by the source text.
            const int n = combo->count();
            for (int i = 0; i < n; ++i)
                combo->setItemText(i, tr(combo->itemText(i)));
        }
    }

    // Menu entries and toolbar buttons; each action once, however many
    // menus and bars show it.
    void translateActions(QWidget *w) {
        const bool onToolBar = qobject_cast<QToolBar *>(w) != nullptr;
        const QList<QAction *> actions = w->actions();
        for (QAction *a : actions)
            action(a, onToolBar);
    }

    void action(QAction *a, bool onToolBar) {
        if (a->isSeparator() || done_.contains(a))
            return;
        // Marked before the submenu is entered, so menus that lead back to each other cannot
        // recurse forever.
        done_.insert(a);
        const QString text = a->text();
        // Read before setText: without a tooltip of its own an action derives one from its text,
        // and after the change that would no longer match the old text and would pass for an own
        // tooltip.
        const QString tip = a->toolTip();
        const bool ownTip = tip != derivedToolTip(text);
        a->setText(tr(text));
        if (onToolBar && ownTip && !tip.isEmpty())
            a->setToolTip(tr(tip));
        if (QMenu *menu = a->menu()) {
            const QList<QAction *> inner = menu->actions();
            for (QAction *sub : inner)
                action(sub, false);
        }
    }

    ZTTranslator &t_;
    QWidget *form_;
    bool keepBackground_;
    QString context_;
    QSet<QAction *> done_;
};

} // namespace

ZTTranslator::MissingTermReporter ZTTranslator::setMissingTermReporter(MissingTermReporter r) {
    // After the swap r holds the former reporter, which the caller can install again later. An
    // empty reporter stops the gathering of new terms.
    std::swap(reporter(), r);
    return r;
}

ZTTranslator::~ZTTranslator() {
    // The entries are blanked, not erased, because this can happen while the reporter runs and its
    // answers are matched to the entries by position.
    for (auto &entry : missingTerms().waiting)
        if (entry.first == this)
            entry.first = nullptr;
}

Variant ZTTranslator::translate(const Variant &data, bool sanitizeString,
                                const std::optional<QString> &context) {
    // An unloaded translator hands the value back as it is, even when sanitizing was asked for.
    if (!loaded_)
        return data;
    const QString text = data.toString();
    if (text.isEmpty())
        return QString();
    // Only the lookup uses the trimmed key: " Name " finds the entry for "Name" and returns that
    // entry, while a miss returns the value with its blanks.
    const QString key = trimBlanks(text);
    Variant result = data;
    MissingTerms &m = missingTerms();
    if (termDictionary_.Exists({key})) {
        result = termDictionary_.Item({key});
    } else if (!session().serverHost.isEmpty() && reporter() && !m.reporting) {
        // The text shows as it is now; a translation the server sends back
        // is used from then on. A text shown while the report runs (an error
        // window) is not reported in turn.
        const QString reportedAs = reportedKey(language_, key);
        if (!m.reported.contains(reportedAs)) {
            // Marked when gathered, not when answered, so a term that gets no answer is not sent
            // again until forgetReportedTerms.
            m.reported.insert(reportedAs);
            m.waiting.push_back({this, {text, context}});
            scheduleReport();
        }
    }
    if (sanitizeString)
        return sanitize(result.toString());
    return result;
}

void ZTTranslator::reportMissingTerms() {
    MissingTerms &m = missingTerms();
    // Cleared before the early return: a timer that fires during a hold does nothing, and the end
    // of the hold must be able to start a new one.
    m.scheduled = false;
    if (m.reporting || m.holds > 0 || m.waiting.empty() || !reporter())
        return;
    std::vector<MissingTerm> terms;
    terms.reserve(m.waiting.size());
    for (const auto &entry : m.waiting)
        terms.push_back(entry.second);
    // The reporter may let events run; with this flag the list keeps its size and order until the
    // answers are matched to it.
    m.reporting = true;
    const std::vector<std::optional<Variant>> answers = reporter()(terms);
    m.reporting = false;
    // Entries still point to their translators: one that went meanwhile
    // (a new login) has cleared its own.
    const auto owners = std::exchange(m.waiting, {});
    // Entries beyond the last answer are dropped together with the list.
    for (size_t i = 0; i < owners.size() && i < answers.size(); ++i) {
        ZTTranslator *t = owners[i].first;
        if (!t || !answers[i])
            continue;
        // An empty answer maps the text to itself, as an empty row of the
        // dictionary does, so the text never vanishes from the screen.
        const QString term = owners[i].second.term;
        const Variant answer = answers[i]->toString().isEmpty() ? Variant(term) : *answers[i];
        // Stored under the same trimmed key that translate looks up.
        t->termDictionary_.setFieldValue({trimBlanks(term)}, answer);
    }
}

void ZTTranslator::forgetReportedTerms() {
    missingTerms().reported.clear();
}

ZTTranslator::HoldReports::HoldReports() {
    ++missingTerms().holds;
}

ZTTranslator::HoldReports::~HoldReports() {
    // Only the last hold to go starts the timer, and only if terms are waiting.
    if (--missingTerms().holds == 0)
        scheduleReport();
}

// Example: "Größe (cm)" becomes "Gr_e__cm_", since ß, the blank and the brackets turn into "_" and
// ö is dropped.
QString ZTTranslator::sanitize(const QString &text) {
    static const QString punctuation = QStringLiteral(".,:;#+ß'*?=)(/&%$§!~\\}][{");
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0xE1: // á
        case 0xE0: // à
            c = u'a';
            break;
        case 0xE9: // é
        case 0xE8: // è
            c = u'e';
            break;
        case 0xF2: // ò
        case 0xF3: // ó
            c = u'o';
            break;
        default:
            if (c == u' ' || punctuation.contains(c))
                c = u'_';
        }
        // Tested after the replacement, so whatever was not mapped, such as umlauts, hyphens and
        // line breaks, falls out here.
        const char16_t u = c.unicode();
        if (u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
            (u >= u'a' && u <= u'z'))
            out.append(c);
    }
    return out;
}

bool ZTTranslator::setTranslations(const std::vector<std::pair<Variant, Variant>> &rows) {
    // Set even for an empty row set, so from here on missing terms are gathered.
    loaded_ = true;
    termDictionary_.Clear(Variant(0));
    for (const auto &[source, trans] : rows)
        termDictionary_.setFieldValue({source}, trans.toString().isEmpty() ? source : trans);
    return !rows.empty();
}

void ZTTranslator::translateForm(QWidget *myForm, bool keepBackground) {
    if (!myForm)
        return;
    FormTranslation(*this, myForm, keepBackground).run();
}

qint16 ZTTranslator::sessionLanguage() {
    const auto &t = session().translator;
    return t ? t->language() : 0;
}

QString translateText(const QString &text) {
    const auto &t = session().translator;
    return t ? t->translate(text) : text;
}

QString trimBlanks(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    // The bound at begin matters for a text of blanks only: both ends meet and the result is
    // empty.
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}
