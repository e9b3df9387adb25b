#pragma once

class WebView;

namespace rentalcontracts {

// The contract-components page checks itself ("client_validate();", then
// its `validation_error`); false, with the message shown, when it refuses
// or cannot be asked.
bool componentsPageValid(WebView *page);

} // namespace rentalcontracts
