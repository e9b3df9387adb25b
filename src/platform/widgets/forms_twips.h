#pragma once

// The designs' sizes are twips (1440 to the inch); on screen they are the
// pixels of the primary screen's logical resolution (96 dpi without one).

namespace forms {

int twipsToPixelX(int twips);
int twipsToPixelY(int twips);
int pixelToTwipsX(int pixels);
int pixelToTwipsY(int pixels);

} // namespace forms
