#pragma once

namespace masterdata {
// The end-to-end run's customer way ("ZANTOR_E2E_SCENARIO=kunde"): the menu
// opens the customer form, a new customer is entered and saved, and the
// customer picker finds it again by its town.
void registerCustomerScenario();
} // namespace masterdata
