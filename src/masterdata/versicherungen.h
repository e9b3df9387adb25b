#pragma once

// The insurers vehicles are insured with.

#include "masterdata/mastertable.h"

class Versicherungen : public MasterTableWindow {
    Q_OBJECT
private:
    Versicherungen();
    friend class ZTWindow;
};
