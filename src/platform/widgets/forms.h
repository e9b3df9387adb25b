#pragma once

// The form kit: one way for every window to make its named controls and
// give them the designs' looks. A record on screen is the set of named
// controls of its form (the binding walks them by objectName), so every
// builder here names what it makes.
//
//   forms_looks.h    colours given as BGR, the boxes' looks, locked boxes
//   forms_boxes.h    line and text boxes, check boxes, drop-downs, frames,
//                    labels, buttons, the id box, typing limits
//   forms_options.h  option groups name(i)
//   forms_rows.h     label/field rows in grid layouts
//   forms_toolbar.h  toolbar buttons by key with one dispatch
//   forms_lists.h    report lists and their column-click sorting
//   forms_grid.h     grids of text rows
//   forms_dates.h    dates as the server writes them
//   forms_clear.h    a form back to what a new record shows
//   forms_twips.h    the designs' twips on screen
//   formcontrols.h   the form's controls in order, control names, tags

#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms_boxes.h"
#include "platform/widgets/forms_clear.h"
#include "platform/widgets/forms_dates.h"
#include "platform/widgets/forms_grid.h"
#include "platform/widgets/forms_lists.h"
#include "platform/widgets/forms_looks.h"
#include "platform/widgets/forms_options.h"
#include "platform/widgets/forms_rows.h"
#include "platform/widgets/forms_toolbar.h"
#include "platform/widgets/forms_twips.h"
#include "platform/widgets/listsort.h"
