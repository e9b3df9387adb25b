#include "loginautomation.h"
#include "story.h"

#include "app/program.h"

// zantor-e2e: the program itself, with the automatic login and the steps of
// the way registered.
int main(int argc, char *argv[]) {
    return runProgram(argc, argv, [] {
        LoginAutomation::install();
        story::registerRecords();
        story::registerBookings();
        story::registerInvoice();
        story::registerVehicleEntry();
        story::registerInvoiceEdit();
    });
}
