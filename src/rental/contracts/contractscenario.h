#pragma once

namespace rentalcontracts {
// The end-to-end run's way through the contract form (scenario "mietvertrag").
void registerContractScenario();
} // namespace rentalcontracts
