#pragma once

// The insurers vehicles are insured with.

#include "masterdata/mastertablewindow.h"

class Versicherungen : public MasterTableWindow {
    Q_OBJECT
private:
    Versicherungen();
    friend class ZTWindow;
};
