#pragma once

namespace invoice {
// The invoice part of the end-to-end run ("rechnung", shell/loginautomation.h).
void registerInvoiceScenario();
} // namespace invoice
