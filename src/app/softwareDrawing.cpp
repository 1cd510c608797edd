/*
 * Decides from the environment, before the QApplication starts, whether to force software drawing,
 * and removes the variable afterwards only if it set it itself, with g_environmentSet as the
 * record.
 */
#include "softwareDrawing.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {
constexpr char kGlIntegration[] = "QT_XCB_GL_INTEGRATION";
bool g_environmentSet = false;
} // namespace

bool WantsSoftwareDrawing(const QProcessEnvironment& environment)
{
    if (environment.value(u"MIVO_GPU"_s) == u"1"_s)
        return false;
    // Presence alone counts as the user's choice, so an empty QT_QUICK_BACKEND also keeps Qt's
    // default.
    return !environment.contains(QString::fromLatin1(kGlIntegration)) &&
           !environment.contains(u"QT_QUICK_BACKEND"_s);
}

bool PrepareSoftwareDrawing()
{
    if (!WantsSoftwareDrawing(QProcessEnvironment::systemEnvironment()))
        return false;
    qputenv(kGlIntegration, "none");
    g_environmentSet = true;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

void ForgetSoftwareDrawingEnvironment()
{
    // A value the user set in advance is left in place, because only PrepareSoftwareDrawing raises
    // the flag.
    if (g_environmentSet)
        qunsetenv(kGlIntegration);
    g_environmentSet = false;
}

} // namespace mivo
