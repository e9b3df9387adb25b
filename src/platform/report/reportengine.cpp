/*
 * Passes the two define events on to their handlers; without a handler it reports the last record
 * at once, so that a pulling loop can end.
 */
#include "platform/report/reportengine.h"

ReportEngine::~ReportEngine() = default;

void ReportEngine::raiseDefineVariables(int userData, int progress, int &lastRec) {
    if (!defineVariables_) {
        lastRec = 1;
        return;
    }
    defineVariables_(userData, false, progress, lastRec);
}

void ReportEngine::raiseDefineFields(int userData, int progress, int &lastRec) {
    if (!defineFields_) {
        lastRec = 1;
        return;
    }
    defineFields_(userData, false, progress, lastRec);
}
