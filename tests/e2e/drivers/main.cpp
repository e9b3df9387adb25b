#include "story.h"

#include "app/program.h"

// zantor-e2e: the program itself, with the steps of the way registered.
int main(int argc, char *argv[]) {
    return runProgram(argc, argv, [] {
        story::registerRecords();
        story::registerBookings();
        story::registerInvoice();
        story::registerVehicleEntry();
        story::registerInvoiceEdit();
    });
}
