#pragma once

// Where a window goes inside the main window's MDI area: centred in the
// visible area, shrunk to it when larger (a fixed frame keeps its size unless
// asked), never at a negative position that would put its title bar out of
// reach.
//
//   sub->resize(startSize);
//   childplacement::centreInArea(sub, childplacement::Shrink::UnlessFixed);

class QMdiSubWindow;

namespace childplacement {

enum class Shrink {
    Never,
    UnlessFixed, // a sizable frame is shrunk, a fixed one keeps its size
    Always       // also a fixed frame, which stays fixed at the smaller size
};

void centreInArea(QMdiSubWindow *sub, Shrink shrink);

} // namespace childplacement
