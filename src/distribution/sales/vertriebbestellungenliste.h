#pragma once

// The edition's list of incoming new-truck orders: status, ordering tenant
// and the numbers of the order and of the maker's offer and order; opens an
// order in a window of its own. One window ("VertriebBestellungenListe").

#include "distribution/sales/vertriebliste.h"

class VertriebBestellungenListe : public VertriebListe {
    Q_OBJECT
private:
    VertriebBestellungenListe();
    friend class ZTWindow;
};
