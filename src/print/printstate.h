#pragma once

#include <memory>

class HtmlReportEngine;
class Recordset;
class ReportEngine;

// The print state every print routine replaces just before it calls the
// report engine: the header record set (one record per card or document,
// columns become variables), the positions record set (rows become table
// rows) and whether the engine itself pulls those rows.
struct PrintState {
    std::shared_ptr<Recordset> printHeaderRecordset;
    std::shared_ptr<Recordset> printPositionsRecordset;
    bool printHasPositions = false;
};

PrintState &printState();

// The program's report engine, with the two define events answered by
// ReportVariables. Made on first use.
ReportEngine &reportEngine();
// The engine made on first use, or null when another one was installed.
HtmlReportEngine *htmlReportEngine();
// Installs another engine (tests record the calls) and gives back the old one.
std::unique_ptr<ReportEngine> setReportEngine(std::unique_ptr<ReportEngine> engine);
