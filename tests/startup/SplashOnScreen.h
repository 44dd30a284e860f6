#pragma once

#include "startup/frmSplash.h"

#include <QApplication>

// The splash form as a person sees it: among the program's windows, whoever made it.

// The form while it exists, else nullptr.
inline startup::frmSplash* currentSplash()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<startup::frmSplash*>(window))
            return splash;
    }
    return nullptr;
}

inline bool splashShown()
{
    const startup::frmSplash* splash = currentSplash();
    return splash != nullptr && splash->isVisible();
}
