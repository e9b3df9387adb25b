/*
 * Keeps the print state and the program's one report engine in function-local statics.
 * reportEngine() builds the engine when the slot is empty and connects its status, translation,
 * mail and define handlers. An engine installed through setReportEngine gets only the two define
 * handlers. A reference from reportEngine() does not outlast the engine, so it should not be kept
 * across a swap.
 */
#include "print/printstate.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "platform/report/htmlreportengine.h"
#include "print/mailprint.h"
#include "print/reportvariables.h"

namespace {

std::unique_ptr<ReportEngine> &engineSlot() {
    static std::unique_ptr<ReportEngine> engine;
    return engine;
}

void connectEvents(ReportEngine &engine) {
    engine.setCmndDefineVariables(&ReportVariables::CmndDefineVariables);
    engine.setCmndDefineFields(&ReportVariables::CmndDefineFields);
}

std::unique_ptr<ReportEngine> makeEngine() {
    auto engine = std::make_unique<HtmlReportEngine>();
    // The main window is looked up for each text, so the engine can be made before there is one.
    engine->setStatusHandler([](const QString &text) {
        if (HauptInterface *main = mainWindow())
            main->setStatusPanel(2, text);
    });
    engine->setTranslator([](const QString &text) { return translateText(text); });
    engine->setMailHandler([](const QString &file, const QString &body, bool) {
        return MailPrint::sendMail(file, body);
    });
    // The location values and the report fields of every reply record set
    // would fill the default layout's lists without telling anything.
    engine->setDefaultLayoutHiddenNames({QStringLiteral("_*"), QStringLiteral("Bildpfad")});
    connectEvents(*engine);
    return engine;
}

} // namespace

PrintState &printState() {
    static PrintState state;
    return state;
}

ReportEngine &reportEngine() {
    if (!engineSlot())
        engineSlot() = makeEngine();
    return *engineSlot();
}

// Asking makes the engine if there is none yet.
HtmlReportEngine *htmlReportEngine() {
    return dynamic_cast<HtmlReportEngine *>(&reportEngine());
}

std::unique_ptr<ReportEngine> setReportEngine(std::unique_ptr<ReportEngine> engine) {
    if (engine)
        connectEvents(*engine);
    // The old engine is moved out first and passes to the caller. Installing null empties the
    // slot, and the next reportEngine() call makes a new one.
    std::unique_ptr<ReportEngine> old = std::move(engineSlot());
    engineSlot() = std::move(engine);
    return old;
}
