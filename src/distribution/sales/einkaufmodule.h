#pragma once

// The switch that shows the distribution edition's menu after each login:
// only for the tenant that runs the edition, its entries by the user's
// rights. Registered as ("EinkaufModule", "initMenus"); the start-up calls it
// right after loading the rights.

namespace EinkaufModule {

// Shows and hides entries only; an entry hidden once stays hidden until the
// program restarts.
void initMenus();

} // namespace EinkaufModule
