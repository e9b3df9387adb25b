#pragma once

// The edition's list of new-truck offers to end customers: status, tenant,
// offer number, year and a free search; opens an offer in a window of its
// own. A fresh window per menu click ("new:VertriebAngeboteListe").

#include "distribution/sales/vertriebliste.h"

class VertriebAngeboteListe : public VertriebListe {
    Q_OBJECT
private:
    VertriebAngeboteListe();
    friend class ZTWindow;
};
