#pragma once

class QWidget;

namespace forms {

// Every named control of the form back to what a new record shows: boxes
// empty (tags too), check boxes unticked, no option chosen, lists without a
// choice, dates without a value.
void clearControls(QWidget *form);

} // namespace forms
