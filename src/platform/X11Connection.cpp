/*
 * Returns Qt's own XCB connection when the application runs on the xcb platform, and null
 * otherwise or in builds without XCB.
 */
#include "platform/X11Connection.h"

#include <QGuiApplication>

#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace platform {

xcb_connection_t* x11Connection()
{
#if defined(PLATFORM_HAVE_XCB) && !defined(Q_OS_WIN)
    // No connection before the application exists.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
}

} // namespace platform
