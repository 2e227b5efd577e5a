#pragma once

// The program's icon, from the PNGs carried as resources under :/icons/.

#include <QIcon>

namespace tarv {

// Offers every size the PNGs come in and reads a PNG only when a pixmap of its size is first
// asked for: the window system of a plain X11 desktop asks for all of them, others for one or
// none, and decoding all six at start-up costs as much as painting the whole window.
QIcon ProgramIcon();

} // namespace tarv
