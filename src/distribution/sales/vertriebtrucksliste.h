#pragma once

// The edition's truck list: tenant, chassis number, the maker's order
// number, the delivery year and the planned uses; opens a truck in a window
// of its own. A fresh window per menu click ("new:VertriebTrucksListe").

#include "distribution/sales/vertriebliste.h"

class VertriebTrucksListe : public VertriebListe {
    Q_OBJECT
private:
    VertriebTrucksListe();
    friend class ZTWindow;
};
