#pragma once

#include <QProcessEnvironment>

namespace mivo {

// The windows draw in software: they show small text pages, and the GL stack
// on a machine without a GPU driver (Mesa's llvmpipe) costs about 65 MiB of
// memory per run for nothing. MIVO_GPU=1, or a graphics choice of the user's
// own (QT_XCB_GL_INTEGRATION, QT_QUICK_BACKEND), keeps Qt's default.
bool WantsSoftwareDrawing(const QProcessEnvironment& environment);

// Before the QApplication: no GL integration on X, Qt Quick (the web views'
// surface) on its software renderer. Returns whether it changed anything.
bool PrepareSoftwareDrawing();

// After the QApplication: the GL switch is read at its start and must not
// reach the programs this one starts (a Qt Quick program fails without GL).
void ForgetSoftwareDrawingEnvironment();

} // namespace mivo
