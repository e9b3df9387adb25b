#pragma once

// The locations (branches) of the tenants, each with the tenant it belongs to.

#include "masterdata/mastertablewindow.h"

class StandortEdit : public MasterTableWindow {
    Q_OBJECT
public:
    void pickMandant();
    void dropMandant();

protected:
    void afterLoad() override;

private:
    StandortEdit();
    friend class ZTWindow;
};
