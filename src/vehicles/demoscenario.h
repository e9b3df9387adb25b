#pragma once

namespace vehicles {
// The end-to-end run's vehicle path; true when the saved vehicle was found.
bool runDemoScenario();
} // namespace vehicles
