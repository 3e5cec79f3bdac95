#include "skin/skin_assets.h"

#include <QtGlobal>

// The resource function rcc makes lives outside any namespace.
static void InitBuiltInSkin() {
    Q_INIT_RESOURCE(bd_skin);
}

void InitSkinAssets() {
    static const bool done = [] {
        InitBuiltInSkin();
        return true;
    }();
    (void)done;
}
