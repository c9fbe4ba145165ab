/*
 * Builds the application icon from the bundled PNG sizes.
 */
#include "app_icon.h"

// Q_INIT_RESOURCE cannot be used inside a namespace.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace shell {

QIcon applicationIcon()
{
    initIconResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/torvi/icons/torvi-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace shell
